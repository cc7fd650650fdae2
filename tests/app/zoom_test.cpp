// Zooming the slot views and the combined view like a photo program, through
// the real window: Ctrl and the wheel zoom around the pointer in steps between
// the fitted size and 400 percent, "Originalgröße" keeps the point under the
// pointer, a turn refits a fitted view, and a crop drawn after a zoom shows,
// asks about and takes the picture pixels under the rectangle.
#include "window_fixture.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

using namespace triptona;
using namespace triptona::test;
using Item = subimages::SlotController::MenuItem;

namespace {

// The zoom ladder's scales in percent.
const double kLadder[] = {10,        12.5, 100.0 / 6, 25,  100.0 / 3, 50,
                          200.0 / 3, 100,  150,       200, 300,       400};

// A turn of the mouse wheel over a view's viewport, as the window system
// delivers it: notches of 120 eighths of a degree (negative: towards the user).
void wheel(QWidget* viewport, QPoint pos, int eighths, Qt::KeyboardModifiers modifiers) {
    QWheelEvent event(QPointF(pos), QPointF(viewport->mapToGlobal(pos)), QPoint(),
                      QPoint(0, eighths), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}
void zoom(QWidget* viewport, QPoint pos, int notches) {
    wheel(viewport, pos, 120 * notches, Qt::ControlModifier);
}

// A right click on a viewport: the context menu opens there.
void rightClick(QWidget* viewport, QPoint pos) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
}

// Chooses an entry of an open menu with a click on it, as the user does.
void choose(QMenu& menu, QAction* entry) {
    ASSERT_TRUE(menu.isVisible());
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entry).center());
    ASSERT_FALSE(menu.isVisible());
}

// The picture point (in picture pixels) under a viewport position of a slot view.
QPointF underSlot(const subimages::SlotView& v, QPoint pos) {
    return QPointF(v.toViewPosition(pos)) / (double(v.scalePercent()) / 100.0);
}
// The same for the combined view.
QPointF underCombined(const output::CombinedView& v, QPoint pos) {
    return QPointF(pos - v.pictureRect().topLeft()) / v.displayScale();
}

// The same picture point, give or take the rounding of one screen pixel.
void expectSamePoint(QPointF before, QPointF after, double scale) {
    const double tolerance = 1.0 / scale;
    EXPECT_NEAR(after.x(), before.x(), tolerance);
    EXPECT_NEAR(after.y(), before.y(), tolerance);
}
// The combined view keeps the point along a side where the picture is larger
// than the view and centres the picture along a side where it is not.
void expectKeptOrCentred(const output::CombinedView& v, QPointF before, QPoint pointer) {
    const QRect drawn = v.pictureRect();
    const QSize port = v.viewport()->size();
    const QPointF after = underCombined(v, pointer);
    const double tolerance = 1.0 / v.displayScale();
    if (drawn.width() > port.width())
        EXPECT_NEAR(after.x(), before.x(), tolerance);
    else
        EXPECT_EQ(drawn.left(), (port.width() - drawn.width()) / 2);
    if (drawn.height() > port.height())
        EXPECT_NEAR(after.y(), before.y(), tolerance);
    else
        EXPECT_EQ(drawn.top(), (port.height() - drawn.height()) / 2);
}

// A started, shown and active window with a.jpg (2400 x 1800) in the original folder.
struct Started {
    ProgramDir dir;
    ScriptedMessages messages;
    std::unique_ptr<RecordingWindow> window;

    Started() {
        dir.writeSettings();
        writePhoto(dir.in() + "a.jpg", 2400, 1800);
        window = std::make_unique<RecordingWindow>(windowOptions(dir.app.path(), messages));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_TRUE(waitUntil([&] { return !window->state().starting; }));
    }
    subimages::SlotView& middle() { return window->slotView(Slot::Middle); }
    QAction* item(int position) {
        return window->slotController().menuItem(Slot::Middle, position);
    }
    // Composes a combined picture of 2000 x 1000 pixels by opening its page.
    void compose() {
        QDir().mkpath(dir.app.path() + "/temp");
        writePhoto(dir.workspace("links.jpg"), 800, 1000);
        writePhoto(dir.workspace("mitte.jpg"), 1200, 1000);
        // Combined although a loaded slot is not saved; the sub-images kept.
        if (window->slotController().unsavedSlots().empty())
            messages.answers = {false};
        else
            messages.answers = {true, false};
        window->activatePage(Page::Combined);
        ASSERT_EQ(window->combinedView().picture().width(), 2000);
        ASSERT_TRUE(window->combinedView().fitMode());
    }
    void loadMiddle() {
        auto& original = window->directoryViews().originalView();
        original.selectFirstPicture();
        window->directoryViews().originalViewMenu().loadMiddleEntry()->trigger();
        ASSERT_EQ(window->activePage(), Page::Middle);
        ASSERT_TRUE(middle().isFitted());
    }
    void key(const QKeySequence& keys) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keySequence(focus ? focus : window.get(), keys);
    }
    QString panel(Panel p) { return window->statusPanels()->panelText(p); }
};

} // namespace

TEST(ZoomInTheWindow, CtrlAndTheWheelZoomTheSlotViewAroundThePointerInSteps) {
    Started s;
    s.loadMiddle();
    subimages::SlotView& v = s.middle();
    const float fitted = v.scalePercent();
    QWidget* port = v.viewport();
    const QPoint pointer(300, 200);
    ASSERT_TRUE(port->rect().contains(pointer));

    // Up the ladder from the fitted scale, one notch a step, to 400 percent.
    std::vector<double> expected;
    for (double rung : kLadder)
        if (rung > fitted * 1.000001)
            expected.push_back(rung);
    ASSERT_GE(expected.size(), 6u);
    for (double rung : expected) {
        const QPointF before = underSlot(v, pointer);
        zoom(port, pointer, 1);
        EXPECT_NEAR(v.scalePercent(), rung, 1e-3);
        expectSamePoint(before, underSlot(v, pointer), v.scalePercent() / 100.0);
    }
    zoom(port, pointer, 1);
    EXPECT_EQ(v.scalePercent(), 400.0f); // no further

    // Half notches add up; down again, never below the fitted scale.
    wheel(port, pointer, -60, Qt::ControlModifier);
    EXPECT_EQ(v.scalePercent(), 400.0f);
    wheel(port, pointer, -60, Qt::ControlModifier);
    EXPECT_NEAR(v.scalePercent(), 300.0, 1e-3);
    zoom(port, pointer, -30);
    EXPECT_EQ(v.scalePercent(), fitted);
    EXPECT_TRUE(v.isFitted());
    EXPECT_EQ(v.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(v.verticalScrollBar()->value(), 0);

    // The wheel alone scrolls and keeps the scale.
    zoom(port, pointer, 4);
    const float zoomed = v.scalePercent();
    const int top = v.verticalScrollBar()->value();
    wheel(port, pointer, -120, Qt::NoModifier);
    EXPECT_EQ(v.scalePercent(), zoomed);
    EXPECT_GT(v.verticalScrollBar()->value(), top);
    EXPECT_EQ(s.window->activePage(), Page::Middle);
    EXPECT_TRUE(s.messages.shown.empty()) << s.messages.all().join('\n').toStdString();
}

TEST(ZoomInTheWindow, CtrlAndTheWheelZoomTheCombinedViewAroundThePointer) {
    Started s;
    s.compose();
    output::CombinedView& v = s.window->combinedView();
    const double fitted = v.displayScale();
    QWidget* port = v.viewport();
    const QPoint pointer = v.pictureRect().topLeft() + QPoint(200, 150);

    std::vector<double> expected;
    for (double rung : kLadder)
        if (rung / 100 > fitted * 1.000001)
            expected.push_back(rung / 100);
    for (double rung : expected) {
        const QPointF before = underCombined(v, pointer);
        zoom(port, pointer, 1);
        EXPECT_FALSE(v.fitMode());
        EXPECT_DOUBLE_EQ(v.displayScale(), rung);
        expectKeptOrCentred(v, before, pointer);
    }
    zoom(port, pointer, 1);
    EXPECT_DOUBLE_EQ(v.displayScale(), 4.0);

    // Zoomed, the menu offers the own size; the wheel alone scrolls.
    output::CombinedViewMenu& menu = s.window->combinedMenu();
    rightClick(port, pointer);
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.sizeToggle()->text(), "&Originalgröße");
    menu.hide();
    const int top = v.verticalScrollBar()->value();
    wheel(port, pointer, -120, Qt::NoModifier);
    EXPECT_GT(v.verticalScrollBar()->value(), top);
    EXPECT_DOUBLE_EQ(v.displayScale(), 4.0);

    // Down to the fitted size, which is fit mode again.
    zoom(port, pointer, -20);
    EXPECT_TRUE(v.fitMode());
    EXPECT_DOUBLE_EQ(v.displayScale(), fitted);
    EXPECT_EQ(v.pictureRect().width(), port->width());
}

TEST(ZoomInTheWindow, OriginalSizeKeepsThePointWhereTheMenuWasOpenedOrTheCentre) {
    Started s;
    s.loadMiddle();
    subimages::SlotView& v = s.middle();
    QWidget* port = v.viewport();
    const QKeySequence toggle(Qt::Key_F);

    // By key with the pointer away from the view: its centre stays put.
    QCursor::setPos(s.window->mapToGlobal(QPoint(-50, -50)));
    QTest::qWait(0);
    const QPoint centre = port->rect().center();
    const QPointF middle = underSlot(v, centre);
    s.key(toggle);
    EXPECT_EQ(v.scalePercent(), 100.0f);
    EXPECT_GT(v.horizontalScrollBar()->value(), 0);
    expectSamePoint(middle, underSlot(v, centre), 1.0);
    s.key(toggle);
    ASSERT_TRUE(v.isFitted());

    // By key with the pointer over the view: the point under it stays put.
    const QPoint pointer(150, 420);
    QCursor::setPos(port->mapToGlobal(pointer));
    QTest::qWait(0);
    const QPointF pointed = underSlot(v, pointer);
    s.key(toggle);
    EXPECT_EQ(v.scalePercent(), 100.0f);
    expectSamePoint(pointed, underSlot(v, pointer), 1.0);
    s.key(toggle);
    ASSERT_TRUE(v.isFitted());

    // By the menu opened with a right click: the clicked point stays put,
    // wherever the pointer goes to choose the entry.
    const QPoint clicked(500, 300);
    const QPointF before = underSlot(v, clicked);
    rightClick(port, clicked);
    QMenu* menu = s.window->slotController().menu(Slot::Middle);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(s.item(Item::kToggle)->text(), "&Originalgröße");
    QCursor::setPos(s.window->mapToGlobal(QPoint(-50, -50)));
    choose(*menu, s.item(Item::kToggle));
    EXPECT_EQ(v.scalePercent(), 100.0f);
    EXPECT_GT(v.horizontalScrollBar()->value(), 0);
    expectSamePoint(before, underSlot(v, clicked), 1.0);
    EXPECT_EQ(v.controlMode(), subimages::ControlMode::cmPanning);
    // Once the chosen entry has run the clicked point counts no more.
    QTest::qWait(0);
    EXPECT_EQ(v.zoomAnchor(), port->rect().center());

    // The combined view's menu does the same.
    s.compose();
    output::CombinedView& combined = s.window->combinedView();
    const QPoint there = combined.pictureRect().topLeft() + QPoint(400, 250);
    const QPointF underThere = underCombined(combined, there);
    rightClick(combined.viewport(), there);
    output::CombinedViewMenu& combinedMenu = s.window->combinedMenu();
    ASSERT_TRUE(combinedMenu.isVisible());
    ASSERT_EQ(combinedMenu.sizeToggle()->text(), "&Originalgröße");
    choose(combinedMenu, combinedMenu.sizeToggle());
    EXPECT_TRUE(combined.atOwnSize());
    expectSamePoint(underThere, underCombined(combined, there), 1.0);
    EXPECT_GT(combined.horizontalScrollBar()->value(), 0);
}

TEST(ZoomInTheWindow, ATurnRefitsAFittedViewAndKeepsAZoomedOne) {
    Started s;
    s.loadMiddle();
    subimages::SlotView& v = s.middle();

    // "x Grad drehen" by a quarter, then by a slant angle: fitted each time.
    s.messages.texts = {QStringLiteral("90"), QStringLiteral("-12,5")};
    s.item(Item::kTurnByAngle)->trigger();
    ASSERT_EQ(v.pictureSize(), QSize(1800, 2400));
    EXPECT_TRUE(v.isFitted());
    s.item(Item::kTurnByAngle)->trigger();
    ASSERT_GT(v.pictureSize().width(), 1800);
    EXPECT_TRUE(v.isFitted());
    // A quarter turn by key and its undo as well.
    s.key(QKeySequence(Qt::CTRL | Qt::Key_L));
    EXPECT_TRUE(v.isFitted());
    s.key(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_TRUE(v.isFitted());

    // Zoomed in, a turn keeps the scale.
    zoom(v.viewport(), QPoint(200, 200), 2);
    const float zoomed = v.scalePercent();
    ASSERT_FALSE(v.isFitted());
    s.key(QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(v.scalePercent(), zoomed);
    EXPECT_TRUE(s.messages.texts_of("general").isEmpty())
        << s.messages.all().join('\n').toStdString();
}

TEST(ZoomInTheWindow, ACropDrawnAfterAZoomShowsAsksAndTakesThePicturePixelsUnderIt) {
    Started s;
    s.loadMiddle();
    subimages::SlotView& v = s.middle();
    QWidget* port = v.viewport();
    s.key(QKeySequence(Qt::Key_C));
    ASSERT_TRUE(s.window->slotController().cropSelection().armed);
    const float fitted = v.scalePercent();

    // One step in, then a rectangle just under 1200 picture pixels high at
    // the new scale (the scale of the arming would make it higher).
    zoom(port, QPoint(300, 250), 1);
    const float scale = v.scalePercent();
    ASSERT_GT(scale, fitted);
    ASSERT_GT(v.horizontalScrollBar()->value(), 0);
    const long double factor = subimages::viewFactorOf(scale);
    const int high = int(1199 / factor);
    ASSERT_GE(subimages::toPicturePixels(high, subimages::viewFactorOf(fitted)), 1200);
    const QPoint from(40, 30);
    const QPoint to(540, 30 + high);
    ASSERT_LT(to.y(), port->height());
    const QPoint press = v.toViewPosition(from);
    const QPoint release = v.toViewPosition(to);
    QTest::mousePress(port, Qt::LeftButton, {}, from);
    QTest::mouseMove(port, to);
    const QSize inPicture =
        subimages::clippedSelectionSize(press, release, factor, v.pictureSize());
    ASSERT_EQ(inPicture.height(), subimages::toPicturePixels(high, factor));
    ASSERT_LT(inPicture.height(), 1200);
    EXPECT_EQ(s.panel(Panel::SelectionRelative),
              sizeText(Panel::SelectionRelative, inPicture.width(), inPicture.height()));
    EXPECT_EQ(s.panel(Panel::Selection), sizeText(Panel::Selection, 500, high));

    s.messages.answers = {true};
    const QImage photo = v.document()->picture().image();
    QTest::mouseRelease(port, Qt::LeftButton, {}, to);
    EXPECT_EQ(s.messages.texts_of("confirm"),
              QStringList{"relative Ausschnittshöhe < 1200 Pixel, trotzdem übernehmen ?"});
    const subimages::CropRect rect = subimages::selectionRect(press, release, scale);
    ASSERT_EQ(v.pictureSize(), QSize(rect.width, rect.height));
    const QImage crop = v.document()->picture().image();
    for (QPoint p : {QPoint(0, 0), QPoint(rect.width - 1, rect.height - 1),
                     QPoint(rect.width / 2, rect.height / 3)})
        EXPECT_EQ(crop.pixel(p), photo.pixel(p + QPoint(rect.left, rect.top)))
            << p.x() << "," << p.y();
    EXPECT_NE(v.scalePercent(), fitted); // fitted to the crop now
    EXPECT_TRUE(v.isFitted());
}
