/*
 * Builds the menu's entries in their fixed order. Each entry runs its controller handler through
 * runHandler, so failures reach Messages. Afterwards each entry re-reads the size toggle's
 * caption, because the controller's state decides that caption. The caption is also refreshed each
 * time the menu opens. addPreview inserts one more entry before the divider, and attachTo makes
 * the menu open on a view's context menu request.
 */
#include "combinedmenu.h"

#include "outputcontroller.h"

#include "core/messages.h"
#include <QCoreApplication>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Output)
};

} // namespace

namespace triptona::output {

CombinedViewMenu::CombinedViewMenu(OutputController& controller, Messages& messages,
                                   QWidget* parent)
    : QMenu(parent), controller_(controller), messages_(messages) {
    setObjectName(QStringLiteral("AdvPopupMenu5"));
    // Not a generic lambda, and the controller captured by pointer: g++ 12
    // resolves "this" in a lambda nested in a generic one to the wrong object.
    using Handler = void (OutputController::*)();
    OutputController* const ctl = &controller;
    // Each action gets an object name for lookup by name. Its handler lambda reads sizeToggle_
    // only when triggered, so the toggle must exist before any action can fire, which the order
    // below guarantees.
    auto add = [this, ctl, &messages](const char* name, const QString& caption, Handler handler) {
        QAction* action = addAction(caption);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, ctl, &messages, handler] {
            runHandler(messages, [ctl, handler] { (ctl->*handler)(); });
            sizeToggle_->setText(ctl->sizeToggleCaption());
        });
        return action;
    };
    sizeToggle_ =
        add("Originalgroesse1", controller.sizeToggleCaption(), &OutputController::toggleSize);
    sharpen_ = add("Bildschaerfen1", Text::tr("Bild schärfen"), &OutputController::sharpenCombined);
    reload_ = add("Bildneuladen1", Text::tr("Bild neu laden"), &OutputController::reloadCombined);
    // A divider line, not an entry the pointer or the keys can select.
    divider_ = addSeparator();
    divider_->setObjectName(QStringLiteral("Trennlinie1"));
    save_ = add("Bildspeichern1", Text::tr("Bild speichern"), &OutputController::saveCombined);

    // Runs before every opening, after the controller has had its onMenuAboutToShow.
    connect(this, &QMenu::aboutToShow, this, [this, &messages] {
        runHandler(messages, [this] { controller_.onMenuAboutToShow(); });
        sizeToggle_->setText(controller_.sizeToggleCaption());
    });
}

void CombinedViewMenu::addPreview(std::function<void()> show, std::function<bool()> available) {
    preview_ = new QAction(Text::tr("Vorschau (wie gespeichert)"), this);
    preview_->setObjectName(QStringLiteral("Vorschau1"));
    // insertAction places the entry before divider_, which the constructor always created.
    insertAction(divider_, preview_);
    connect(preview_, &QAction::triggered, this,
            [this, show = std::move(show)] { runHandler(messages_, show); });
    // A second aboutToShow connection; available() is asked anew each time the menu opens.
    connect(this, &QMenu::aboutToShow, this,
            [this, available = std::move(available)] { preview_->setEnabled(available()); });
}

void CombinedViewMenu::attachTo(QWidget* view) {
    // Passing windowFlags() keeps the popup window type; setParent with a parent alone would strip
    // it and turn the menu into a child widget.
    setParent(view, windowFlags());
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request's position is in view coordinates; popup needs screen coordinates.
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& pos) { popup(view->mapToGlobal(pos)); });
}

} // namespace triptona::output
