/*
 * Checks the slot view widget against a live document: its name and defaults, the scaled copy it
 * draws and when that copy is remade, positions in picture coordinates under scrolling, the rubber
 * band, panning, the slot menu, and how the view follows changes to its document. Most tests build
 * a Shown, which shows the middle slot's view and waits until it is exposed. Mouse input is sent
 * to the viewport with QTest, and the signals it causes are counted with QSignalSpy. Colours are
 * read back by grabbing the viewport.
 */
#include "slot_fixture.h"

#include <QBuffer>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::subimages;
using triptona::test::positionColour;
using triptona::test::positionPicture;

namespace {
// The middle slot's view, shown.
struct Shown {
    // The order of these members matters: doc refers into documents and view is built on doc, so
    // they are set up in this order and torn down in reverse, which destroys the view before its
    // documents.
    SlotDocuments documents;
    SlotDocument& doc = documents[Slot::Middle];
    std::unique_ptr<SlotView> view{createSlotView(doc)};
    Shown() {
        view->show();
        // Grabs and mouse events only work on a window that has been painted. EXPECT rather than
        // ASSERT because a constructor cannot return a gtest failure.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
};
} // namespace

TEST(SlotView, CarriesItsDesignNameAndStartsAtFullSizeWithoutPicture) {
    SlotDocuments documents;
    std::unique_ptr<SlotView> left(createSlotView(documents[Slot::Left]));
    std::unique_ptr<SlotView> middle(createSlotView(documents[Slot::Middle]));
    std::unique_ptr<SlotView> right(createSlotView(documents[Slot::Right]));
    EXPECT_EQ(middle->document(), &documents[Slot::Middle]);
    // The left slot carries the name ending in 2 and the middle one the name ending in 1; the
    // names are checked exactly as they stand.
    EXPECT_EQ(left->objectName(), "ILDocumentImage2");
    EXPECT_EQ(middle->objectName(), "ILDocumentImage1");
    EXPECT_EQ(right->objectName(), "ILDocumentImage3");
    EXPECT_EQ(middle->scalePercent(), 100.0f);
    EXPECT_EQ(middle->controlMode(), ControlMode::cmNone);
    EXPECT_FALSE(middle->hasPicture());
    // This is the outer size that fitScalePercent measures from: 1010 x 683 less four pixels
    // leaves 1006 x 679 for the picture.
    EXPECT_EQ(middle->size(), QSize(1010, 683));
    middle->fitToView(); // nothing to fit
    EXPECT_EQ(middle->scalePercent(), 100.0f);
}

TEST(SlotView, DisplayCopyIsMadeAtTheScaleOncePerChange) {
    Shown s;
    const auto& view = s.view;
    s.doc.setPicture(positionPicture(4000, 3000));
    view->fitToView();
    // The height decides: 679 / 3000 gives 22.633 percent, while the width would allow 1006 /
    // 4000, which is 25.15.
    EXPECT_FLOAT_EQ(view->scalePercent(), 100.0f * 679 / 3000);
    const QImage& copy = view->ensureDisplayCopy();
    // The copy is 4000 x 0.22633 = 905.3 wide, cut to 905, and 679 high.
    EXPECT_EQ(copy.size(), QSize(905, 679));
    const qint64 key = copy.cacheKey();
    view->repaint();
    // An equal cacheKey means the very same QImage, so painting did not make a new copy.
    EXPECT_EQ(view->ensureDisplayCopy().cacheKey(), key); // a paint does not rescale
    view->setScale(100.0f);
    // At full size the picture itself is drawn; no copy of 12 megapixels.
    EXPECT_EQ(view->ensureDisplayCopy().cacheKey(), s.doc.picture().image().cacheKey());
    // 0.25 is raised to the 1 percent floor, so the copy is 40 x 30 from 4000 x 3000.
    view->setScale(0.25f);
    EXPECT_EQ(view->scalePercent(), 1.0f);
    EXPECT_EQ(view->ensureDisplayCopy().size(), QSize(40, 30));
}

TEST(SlotView, DisplayScalingAveragesLargeReductions) {
    // A fine checkerboard of black and white must turn a plain mid grey.
    QImage board(1200, 900, QImage::Format_RGB32);
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1200; ++x)
            board.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    // This is a twelvefold reduction. Picking single pixels would give pure black or pure white;
    // only averaging gives a grey near 128.
    const QImage small = scaledForDisplay(board, QSize(100, 75));
    ASSERT_EQ(small.size(), QSize(100, 75));
    for (QPoint p : {QPoint(0, 0), QPoint(50, 37), QPoint(99, 74)})
        EXPECT_NEAR(qGray(small.pixel(p)), 128, 3) << p.x() << "," << p.y();
}

TEST(SlotView, PositionsAreMeasuredFromThePictureWhateverTheScroll) {
    Shown s;
    const auto& view = s.view;
    s.doc.setPicture(positionPicture(2000, 2000));
    view->setScale(100.0f);
    view->verticalScrollBar()->setValue(500);
    view->horizontalScrollBar()->setValue(300);
    QSignalSpy pressed(view.get(), &SlotView::mousePressed);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(10, 20));
    ASSERT_EQ(pressed.size(), 1);
    // The second argument of the signal is the picture position: the viewport point (10,20) plus
    // the scroll offsets (300,500) at 100 percent.
    EXPECT_EQ(pressed[0][1].toPoint(), QPoint(310, 520));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(10, 20));
}

TEST(SlotView, RubberBandIsDrawnWhileHeldAndReportedOnceOnRelease) {
    Shown s;
    const auto& view = s.view;
    s.doc.setPicture(positionPicture(800, 600));
    view->setControlMode(ControlMode::cmRubberBand);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::CrossCursor);
    QSignalSpy done(view.get(), &SlotView::selectionCompleted);
    QSignalSpy moved(view.get(), &SlotView::mouseMoved);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(30, 40));
    QTest::mouseMove(view->viewport(), QPoint(100, 90));
    QTest::mouseMove(view->viewport(), QPoint(130, 140));
    // The band runs from the press point to the latest move, not to the first one.
    EXPECT_EQ(view->rubberBand(), QRect(QPoint(30, 40), QPoint(130, 140)));
    EXPECT_EQ(done.size(), 0);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(130, 140));
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0][0].toPoint(), QPoint(30, 40));
    EXPECT_EQ(done[0][1].toPoint(), QPoint(130, 140));
    // One mouseMoved for each of the two moves; the press and the release add none.
    EXPECT_EQ(moved.size(), 2);
    EXPECT_FALSE(view->rubberBand());
    // A right button never makes a selection.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(done.size(), 1);
}

TEST(SlotView, FinishedRubberBandStaysDrawnWhileItsReportIsHandled) {
    Shown s;
    const auto& view = s.view;
    s.doc.setPicture(imaging::Picture::filled(800, 600, qRgb(200, 200, 200)));
    view->setControlMode(ControlMode::cmRubberBand);
    // What a handler of the report (and a question it asks) sees.
    std::optional<QRect> band;
    int darkOnTheEdge = 0;
    // The handler runs inside the release, before the band is cleared, so it can still read the
    // band and see it on screen.
    QObject::connect(view.get(), &SlotView::selectionCompleted, view.get(), [&] {
        band = view->rubberBand();
        const QImage shown = view->viewport()->grab().toImage();
        for (int x = 30; x <= 130; ++x)
            darkOnTheEdge += qGray(shown.pixel(x, 40)) < 64;
    });
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(30, 40));
    QTest::mouseMove(view->viewport(), QPoint(130, 140));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(130, 140));
    EXPECT_EQ(band, QRect(QPoint(30, 40), QPoint(130, 140)));
    // The top edge at y = 40 spans 101 pixels from x = 30 to 130, on a grey of 200; more than 20
    // dark pixels means the dashes were painted.
    EXPECT_GT(darkOnTheEdge, 20); // the dashes of the band's top edge
    // Gone once the handlers have returned.
    EXPECT_FALSE(view->rubberBand());
    // Once the handler has returned, the corner shows the plain grey again.
    EXPECT_GT(qGray(view->viewport()->grab().toImage().pixel(30, 40)), 150);
}

TEST(SlotView, PanningScrollsWithTheGrabHand) {
    Shown s;
    const auto& view = s.view;
    s.doc.setPicture(positionPicture(3000, 2000));
    view->setControlMode(ControlMode::cmPanning);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::OpenHandCursor);
    QSignalSpy done(view.get(), &SlotView::selectionCompleted);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(500, 400));
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(view->viewport(), QPoint(400, 250));
    // The pointer moved by (-100,-150) and the scroll bars by (+100,+150), so the picture moves
    // with the hand.
    EXPECT_EQ(view->horizontalScrollBar()->value(), 100);
    EXPECT_EQ(view->verticalScrollBar()->value(), 150);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(400, 250));
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(done.size(), 0);
    view->setControlMode(ControlMode::cmNone);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST(SlotView, RightButtonOpensTheSlotMenu) {
    Shown s;
    const auto& view = s.view;
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    view->setPopupMenu(&menu);
    // The event goes straight to the viewport, so the menu given to setPopupMenu must open. It is
    // hidden again before the test ends.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            view->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view->viewport(), &event);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

// The view shows its document's picture as it is now: every change repaints
// it, a turn of a fitted picture fits it again, anything else keeps the scale.
TEST(SlotView, FollowsItsDocument) {
    Shown s;
    const auto& view = s.view;
    QSignalSpy zoomed(view.get(), &SlotView::zoomed);
    const auto shownColour = [&] { return view->viewport()->grab().toImage().pixel(20, 20); };

    s.doc.setPicture(imaging::Picture::filled(400, 300, qRgb(200, 0, 0)));
    EXPECT_TRUE(view->hasPicture());
    // A new picture keeps the current scale of 100 percent, so it is shown at 400 x 300.
    EXPECT_EQ(view->scaledSize(), QSize(400, 300));
    EXPECT_EQ(shownColour(), qRgb(200, 0, 0));

    // Fitted, turned: fitted to the turned picture, and said so.
    view->fitToView();
    const float fittedWide = view->scalePercent();
    ASSERT_TRUE(s.doc.turn(90).value());
    EXPECT_TRUE(view->isFitted());
    EXPECT_NE(view->scalePercent(), fittedWide);
    // zoomed fires once, for the refit after the turn.
    EXPECT_EQ(zoomed.size(), 1);
    // Undone, it is a turn again.
    ASSERT_TRUE(s.doc.undo().ok());
    // Undoing the turn is itself a turn of a fitted picture, so the view fits again and emits
    // zoomed a second time.
    EXPECT_EQ(view->scalePercent(), fittedWide);
    EXPECT_EQ(zoomed.size(), 2);

    // At a scale of its own the view keeps it, for a turn and for a crop.
    view->setScale(50.0f);
    ASSERT_TRUE(s.doc.turn(-90).value());
    ASSERT_TRUE(s.doc.crop({0, 0, 150, 200, 150, 200}).value());
    EXPECT_EQ(view->scalePercent(), 50.0f);
    // Turning by -90 makes the picture 300 x 400 and the crop makes it 150 x 200; at 50 percent
    // that is 75 x 100.
    EXPECT_EQ(view->scaledSize(), QSize(75, 100));
    // setScale ended the fitted state, so neither step refits and zoomed stays at 2.
    EXPECT_EQ(zoomed.size(), 2);

    // A picture of another colour, then none: white.
    s.doc.setPicture(imaging::Picture::filled(400, 300, qRgb(0, 0, 200)));
    EXPECT_EQ(shownColour(), qRgb(0, 0, 200));
    s.doc.clear();
    EXPECT_FALSE(view->hasPicture());
    EXPECT_EQ(shownColour(), qRgb(255, 255, 255));
    EXPECT_TRUE(view->scaledSize().isEmpty());

    // Another document, or none.
    SlotDocument& left = s.documents[Slot::Left];
    left.setPicture(imaging::Picture::filled(80, 60, qRgb(0, 160, 0)));
    view->setDocument(&left);
    EXPECT_EQ(shownColour(), qRgb(0, 160, 0));
    s.doc.setPicture(imaging::Picture::filled(400, 300, qRgb(200, 0, 0)));
    // After setDocument the view follows only the left document, so changes to the middle one do
    // not reach it.
    EXPECT_EQ(shownColour(), qRgb(0, 160, 0)); // no longer its document
    view->setDocument(nullptr);
    EXPECT_FALSE(view->hasPicture());
    EXPECT_EQ(shownColour(), qRgb(255, 255, 255));
}
