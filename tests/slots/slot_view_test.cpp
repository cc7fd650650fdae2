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
std::unique_ptr<SlotView> shownView() {
    std::unique_ptr<SlotView> v(createSlotView(Slot::Middle));
    v->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(v.get()));
    return v;
}
} // namespace

TEST(SlotView, CarriesItsDesignNameAndStartsAtFullSizeWithoutPicture) {
    std::unique_ptr<SlotView> left(createSlotView(Slot::Left));
    std::unique_ptr<SlotView> middle(createSlotView(Slot::Middle));
    std::unique_ptr<SlotView> right(createSlotView(Slot::Right));
    EXPECT_EQ(left->objectName(), "ILDocumentImage2");
    EXPECT_EQ(middle->objectName(), "ILDocumentImage1");
    EXPECT_EQ(right->objectName(), "ILDocumentImage3");
    EXPECT_EQ(middle->scalePercent(), 100.0f);
    EXPECT_EQ(middle->controlMode(), ControlMode::cmNone);
    EXPECT_FALSE(middle->hasPicture());
    EXPECT_EQ(middle->size(), QSize(1010, 683));
    middle->fitToView(); // nothing to fit
    EXPECT_EQ(middle->scalePercent(), 100.0f);
}

TEST(SlotView, LoadKeepsThePictureWhenTheFileIsMissingOrBroken) {
    test::TempDir dir;
    const QString good = dir.file("a.jpg");
    test::writeJpeg(good, 300, 200);
    const char broken[] = "\xff\xd8\xff\xe0 not really a jpeg";
    dir.write("broken.jpg", QByteArray(broken, sizeof broken - 1));
    dir.write("png-named.jpg", [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImage(40, 30, QImage::Format_RGB32).save(&buffer, "PNG");
        return bytes;
    }());

    SlotView view;
    EXPECT_TRUE(view.loadFile(good).ok());
    EXPECT_EQ(view.picture().width(), 300);
    // A failure says why and names the file; the picture stays.
    for (const char* name : {"missing.jpg", "broken.jpg"}) {
        const Status loaded = view.loadFile(dir.file(name));
        EXPECT_FALSE(loaded.ok()) << name;
        EXPECT_TRUE(loaded.message().contains(QDir::toNativeSeparators(dir.file(name))))
            << loaded.message().toStdString();
        EXPECT_EQ(view.picture().width(), 300) << name;
    }
    // Decoded by content, not by name.
    EXPECT_TRUE(view.loadFile(dir.file("png-named.jpg")).ok());
    EXPECT_EQ(view.picture().width(), 40);
}

TEST(SlotView, DisplayCopyIsMadeAtTheScaleOncePerChange) {
    auto view = shownView();
    view->replacePicture(positionPicture(4000, 3000));
    view->fitToView();
    EXPECT_FLOAT_EQ(view->scalePercent(), 100.0f * 679 / 3000);
    const QImage& copy = view->ensureDisplayCopy();
    EXPECT_EQ(copy.size(), QSize(905, 679));
    const qint64 key = copy.cacheKey();
    view->repaint();
    EXPECT_EQ(view->ensureDisplayCopy().cacheKey(), key); // a paint does not rescale
    view->setScale(100.0f);
    // At full size the picture itself is drawn; no copy of 12 megapixels.
    EXPECT_EQ(view->ensureDisplayCopy().cacheKey(), view->picture().image().cacheKey());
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
    const QImage small = scaledForDisplay(board, QSize(100, 75));
    ASSERT_EQ(small.size(), QSize(100, 75));
    for (QPoint p : {QPoint(0, 0), QPoint(50, 37), QPoint(99, 74)})
        EXPECT_NEAR(qGray(small.pixel(p)), 128, 3) << p.x() << "," << p.y();
}

TEST(SlotView, PositionsAreMeasuredFromThePictureWhateverTheScroll) {
    auto view = shownView();
    view->replacePicture(positionPicture(2000, 2000));
    view->setScale(100.0f);
    view->verticalScrollBar()->setValue(500);
    view->horizontalScrollBar()->setValue(300);
    QSignalSpy pressed(view.get(), &SlotView::mousePressed);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(10, 20));
    ASSERT_EQ(pressed.size(), 1);
    EXPECT_EQ(pressed[0][1].toPoint(), QPoint(310, 520));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(10, 20));
}

TEST(SlotView, RubberBandIsDrawnWhileHeldAndReportedOnceOnRelease) {
    auto view = shownView();
    view->replacePicture(positionPicture(800, 600));
    view->setControlMode(ControlMode::cmRubberBand);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::CrossCursor);
    QSignalSpy done(view.get(), &SlotView::selectionCompleted);
    QSignalSpy moved(view.get(), &SlotView::mouseMoved);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(30, 40));
    QTest::mouseMove(view->viewport(), QPoint(100, 90));
    QTest::mouseMove(view->viewport(), QPoint(130, 140));
    EXPECT_EQ(view->rubberBand(), QRect(QPoint(30, 40), QPoint(130, 140)));
    EXPECT_EQ(done.size(), 0);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(130, 140));
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done[0][0].toPoint(), QPoint(30, 40));
    EXPECT_EQ(done[0][1].toPoint(), QPoint(130, 140));
    EXPECT_EQ(moved.size(), 2);
    EXPECT_FALSE(view->rubberBand());
    // A right button never makes a selection.
    QTest::mousePress(view->viewport(), Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(view->viewport(), Qt::RightButton, {}, QPoint(50, 50));
    EXPECT_EQ(done.size(), 1);
}

TEST(SlotView, FinishedRubberBandStaysDrawnWhileItsReportIsHandled) {
    auto view = shownView();
    view->replacePicture(imaging::Picture::filled(800, 600, qRgb(200, 200, 200)));
    view->setControlMode(ControlMode::cmRubberBand);
    // What a handler of the report (and a question it asks) sees.
    std::optional<QRect> band;
    int darkOnTheEdge = 0;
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
    EXPECT_GT(darkOnTheEdge, 20); // the dashes of the band's top edge
    // Gone once the handlers have returned.
    EXPECT_FALSE(view->rubberBand());
    EXPECT_GT(qGray(view->viewport()->grab().toImage().pixel(30, 40)), 150);
}

TEST(SlotView, PanningScrollsWithTheGrabHand) {
    auto view = shownView();
    view->replacePicture(positionPicture(3000, 2000));
    view->setControlMode(ControlMode::cmPanning);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::OpenHandCursor);
    QSignalSpy done(view.get(), &SlotView::selectionCompleted);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, QPoint(500, 400));
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ClosedHandCursor);
    QTest::mouseMove(view->viewport(), QPoint(400, 250));
    EXPECT_EQ(view->horizontalScrollBar()->value(), 100);
    EXPECT_EQ(view->verticalScrollBar()->value(), 150);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(400, 250));
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::OpenHandCursor);
    EXPECT_EQ(done.size(), 0);
    view->setControlMode(ControlMode::cmNone);
    EXPECT_EQ(view->viewport()->cursor().shape(), Qt::ArrowCursor);
}

TEST(SlotView, RightButtonOpensTheSlotMenu) {
    auto view = shownView();
    QMenu menu;
    menu.addAction(QStringLiteral("x"));
    view->setPopupMenu(&menu);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            view->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(view->viewport(), &event);
    EXPECT_TRUE(menu.isVisible());
    menu.hide();
}

TEST(SlotView, OperationsOnAnEmptyViewSayInputImageIsEmpty) {
    test::TempDir dir;
    SlotView view;
    EXPECT_EQ(view.rotate(90).message(), "Input image is empty");
    EXPECT_EQ(view.writeJpeg(dir.file("x.jpg")).message(), "Input image is empty");
    EXPECT_FALSE(QFileInfo::exists(dir.file("x.jpg")));
    view.replacePicture(positionPicture(10, 10));
    view.clearPicture();
    EXPECT_FALSE(view.hasPicture());
}
