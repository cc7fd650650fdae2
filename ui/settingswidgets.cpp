/*
 * Two settings controls. DirectoryEdit places its line edit and browse button by hand in
 * resizeEvent. Editing finished, setText and a chosen folder all go through commit, which emits
 * textCommitted only on a change and keeps the text before it for undoCommit. SettingsComboBox can
 * show its first entry while no index is chosen.
 */
#include "settingswidgets.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QResizeEvent>

namespace {

// Gives code outside any QObject a tr() with the translation context "Settings", as the chooser
// lambda below needs.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Settings)
};

} // namespace

namespace triptona::ui {

namespace {
constexpr int kButtonWidth = 18;
} // namespace

DirectoryEdit::DirectoryEdit(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
    button_->setText(QStringLiteral("…"));
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    setFocusProxy(edit_);
    chooser_ = [](QWidget* p, const QString& current) {
        return QFileDialog::getExistingDirectory(p, Text::tr("Select Directory"), current);
    };
    // Enter and leaving the field; typing alone changes nothing yet.
    connect(edit_, &QLineEdit::editingFinished, this, &DirectoryEdit::commit);
    connect(button_, &QToolButton::clicked, this, &DirectoryEdit::browse);
    // The widget is as tall as the line edit; width is left to the layout.
    setFixedHeight(edit_->sizeHint().height());
}

void DirectoryEdit::setText(const QString& text) {
    edit_->setText(text);
    // A text set by the program raises no editingFinished, so it is committed here directly.
    commit();
}

void DirectoryEdit::browse() {
    const QString chosen = chooser_(this, edit_->text());
    if (!chosen.isEmpty())
        setText(chosen);
}

void DirectoryEdit::commit() {
    // Enter followed by leaving the field raises editingFinished twice; this check keeps the
    // second one from emitting textCommitted again.
    if (edit_->text() == committed_)
        return;
    previous_ = committed_;
    committed_ = edit_->text();
    emit textCommitted(committed_);
}

void DirectoryEdit::undoCommit() {
    // The restored text is committed_ again, so the next editingFinished on it finds no change and
    // emits nothing.
    committed_ = previous_;
    edit_->setText(committed_);
}

void DirectoryEdit::resizeEvent(QResizeEvent* event) {
    const int w = event->size().width();
    const int h = event->size().height();
    // The button gets the last 18 pixels and a 1-pixel gap lies before it: at w = 200 the edit is
    // 181 wide and the button starts at x = 182.
    edit_->setGeometry(0, 0, w - kButtonWidth - 1, h);
    button_->setGeometry(w - kButtonWidth, 0, kButtonWidth, h);
}

SettingsComboBox::SettingsComboBox(const QStringList& entries, QWidget* parent)
    : QComboBox(parent) {
    addItems(entries);
    if (!entries.isEmpty())
        setPlaceholderText(entries.first());
    // The first entry's text shows as if chosen, not greyed like a hint.
    QPalette pal = palette();
    // With the placeholder colour set to the text colour, a list with nothing chosen looks the
    // same as one with its first entry chosen.
    pal.setColor(QPalette::PlaceholderText, pal.color(QPalette::Text));
    setPalette(pal);
}

void SettingsComboBox::showNoSelection() { setCurrentIndex(-1); }

} // namespace triptona::ui
