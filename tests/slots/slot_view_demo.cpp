// Shows one slot view at 1010 x 683 for a look at it under Xvfb:
//   slot_view_demo PHOTO [--band]
// The photo is loaded and fitted; with --band a rubber band is being drawn
// (the left button held) from a quarter to three quarters of the picture.
#include "slots/slot_document.h"
#include "slots/widgets/slot_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

using namespace triptona;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        qWarning("usage: slot_view_demo PHOTO [--band]");
        return 2;
    }
    subimages::SlotDocuments documents;
    subimages::SlotView* view = subimages::createSlotView(documents[Slot::Middle]);
    view->move(0, 0);
    view->show();
    if (!documents[Slot::Middle].load(args[1])) {
        qWarning("cannot load %s", qPrintable(args[1]));
        return 1;
    }
    view->fitToView();
    if (args.contains(QStringLiteral("--band"))) {
        view->setControlMode(subimages::ControlMode::cmRubberBand);
        QTimer::singleShot(200, view, [view] {
            const QSize s = view->scaledSize();
            const QPointF a(s.width() / 4.0, s.height() / 5.0);
            const QPointF b(s.width() * 3 / 4.0, s.height() * 4 / 5.0);
            QWidget* port = view->viewport();
            QMouseEvent press(QEvent::MouseButtonPress, a, port->mapToGlobal(a), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &press);
            QMouseEvent move(QEvent::MouseMove, b, port->mapToGlobal(b), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(port, &move);
        });
    }
    return app.exec();
}
