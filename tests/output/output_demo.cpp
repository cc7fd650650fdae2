// Shows the file information dialog or the combined view with its menu open,
// for screenshots under Xvfb: output_demo dialog|menu [PICTURE.jpg]
// (not a test; nothing is written anywhere).

#include "output/combinedmenu.h"
#include "output/combinedview.h"
#include "output/fileinfodialog.h"
#include "output/outputcontroller.h"
#include "output/viewhost.h"

#include "core/frame.h"
#include "core/state.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace {

using namespace triptona;

class BoxMessages : public Messages {
public:
    void information(const QString& text) override {
        QMessageBox::information(nullptr, "Triptona", text);
    }
    void error(const QString& text) override { QMessageBox::critical(nullptr, "Triptona", text); }
    void generalError(const QString& text) override { error(withFinalStop(text)); }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override {
        return {};
    }

protected:
    bool askYesNo(const QString& text, DefaultButton defaultButton) override {
        return QMessageBox::question(nullptr, "Triptona", text, QMessageBox::Yes | QMessageBox::No,
                                     defaultButton == DefaultButton::No
                                         ? QMessageBox::No
                                         : QMessageBox::Yes) == QMessageBox::Yes;
    }
};

class NoFrame : public Frame {
public:
    void showSlotState(Slot, SlotState) override {}
    void activatePage(Page) override {}
    Page activePage() const override { return Page::Combined; }
    void setBusy(bool) override {}
    void processEvents() override {}
};

class NoStatus : public StatusPanels {
public:
    void setPanelText(Panel, const QString&) override {}
    QString panelText(Panel) const override { return {}; }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("dialog");
    BoxMessages messages;
    if (mode == QLatin1String("dialog")) {
        output::FileInfoDialog dialog(messages);
        dialog.setAlias(QStringLiteral("Mia"));
        dialog.genusField()->setText(QStringLiteral("Ammonit"));
        dialog.speciesField()->setText(QStringLiteral("Harpoceras-falciferum"));
        dialog.show();
        return app.exec();
    }

    SharedState state;
    state.settings.sizeLimitIndex = 1; // "< 120 kb"
    NoFrame frame;
    NoStatus status;
    output::CombinedView view;
    view.setObjectName(QStringLiteral("PMultiImage4"));
    view.resize(900, 600);
    if (argc > 2)
        (void)view.loadFile(QString::fromLocal8Bit(argv[2]));
    output::CombinedViewHost host(view);
    output::OutputController controller(
        {state, messages, status, frame}, host, [] { return 0; },
        [](const QString&) { return output::FileInfoAnswer{}; });
    output::CombinedViewMenu menu(controller, messages);
    menu.attachTo(&view);
    view.show();
    QTimer::singleShot(300, &view, [&] { menu.popup(view.mapToGlobal(QPoint(200, 150))); });
    return app.exec();
}
