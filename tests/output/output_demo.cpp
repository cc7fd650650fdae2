// Shows the file information dialog or the combined view with its menu open,
// for screenshots under Xvfb: output_demo dialog|menu [PICTURE.jpg]
// (not a test; nothing is written anywhere).

#include "output/widgets/combinedmenu.h"
#include "output/widgets/combinedview.h"
#include "output/widgets/fileinfodialog.h"
#include "output/widgets/outputcontroller.h"

#include "core/state.h"
#include "tests/support/fake_frame.h"
#include "ui/messageboxes.h"
#include "ui/statusbar.h"

#include <QApplication>
#include <QTimer>

using namespace triptona;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // With no argument the mode is "dialog". Any other first argument, not only "menu", takes the
    // combined-view path below.
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("dialog");
    ui::MessageBoxes messages;
    if (mode == QLatin1String("dialog")) {
        output::FileInfoDialog dialog(messages);
        messages.setParent(&dialog);
        dialog.setAlias(QStringLiteral("Mia"));
        dialog.genusField()->setText(QStringLiteral("Ammonit"));
        dialog.speciesField()->setText(QStringLiteral("Harpoceras-falciferum"));
        dialog.show();
        return app.exec();
    }

    SharedState state;
    state.settings.sizeLimitIndex = 1; // "< 120 kb"
    test::FakeFrame frame(Page::Combined);
    ui::StatusBar status;
    output::CombinedView view;
    view.setObjectName(QStringLiteral("PMultiImage4"));
    view.resize(900, 600);
    messages.setParent(&view);
    combine::CombinedDocument document;
    view.follow(document);
    // The optional second argument is decoded as a picture and becomes the document's composition
    // only if decoding succeeds. If it fails or is absent, the view is shown without a picture and
    // no error is reported.
    if (argc > 2)
        if (auto picture = imaging::decode(QString::fromLocal8Bit(argv[2])); picture.ok())
            document.setComposition(*picture);
    // The controller gets two stub callbacks. One always returns 0, and the other answers every
    // file-information request with a default FileInfoAnswer, so no dialog is needed for the menu
    // to be built.
    output::OutputController controller(
        {state, messages, status, frame}, document, [] { return 0; },
        [](const QString&) { return output::FileInfoAnswer{}; });
    output::CombinedViewMenu menu(controller, messages);
    menu.attachTo(&view);
    view.show();
    // The timer fires once the event loop is running and the view has been shown. That way
    // mapToGlobal turns the view point (200, 150) into the view's real screen position for the
    // popup.
    QTimer::singleShot(300, &view, [&] { menu.popup(view.mapToGlobal(QPoint(200, 150))); });
    return app.exec();
}
