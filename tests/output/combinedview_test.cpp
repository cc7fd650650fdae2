// The combined view "PMultiImage4": fit and own-size display, cached display copy.
#include "output/widgets/combinedview.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace triptona::output {
namespace {

const QRgb kRed = qRgb(255, 0, 0);

// A picture red on the left half and blue on the right half.
imaging::Picture halves(int w, int h) {
    imaging::Picture p = imaging::Picture::filled(w, h, kRed);
    QImage& img = p.mutableImage();
    for (int y = 0; y < h; ++y)
        for (int x = w / 2; x < w; ++x)
            img.setPixel(x, y, qRgb(0, 0, 255));
    return p;
}

class CombinedViewTest : public ::testing::Test {
protected:
    CombinedViewTest() {
        view.resize(402, 302); // 1 pixel frame on each side: viewport 400 x 300
        view.show();
    }
    QImage shot() { return view.viewport()->grab().toImage(); }
    CombinedView view;
};

TEST_F(CombinedViewTest, DesignNameHintAndStartInFitMode) {
    EXPECT_EQ(view.objectName(), "PMultiImage4");
    EXPECT_EQ(view.toolTip(), QStringLiteral("rechte Maustaste für Optionen"));
    EXPECT_TRUE(view.fitMode());
    EXPECT_TRUE(view.picture().isEmpty());
    ASSERT_EQ(view.viewport()->size(), QSize(400, 300));
}

TEST_F(CombinedViewTest, FitKeepsProportionsAndMayEnlarge) {
    struct Case {
        QSize picture;
        QRect drawn;
    };
    const Case cases[] = {
        {{800, 300}, {0, 75, 400, 150}},  // width decides: scale 0.5, centred
        {{300, 600}, {125, 0, 150, 300}}, // height decides
        {{100, 50}, {0, 50, 400, 200}},   // enlarged 4 times
        {{400, 300}, {0, 0, 400, 300}},
    };
    for (const Case& c : cases) {
        view.setPicture(halves(c.picture.width(), c.picture.height()));
        EXPECT_EQ(view.pictureRect(), c.drawn) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    }
    view.setPicture(halves(800, 300));
    const QImage img = shot();
    EXPECT_EQ(img.pixel(50, 150), kRed);
    EXPECT_EQ(img.pixel(350, 150), qRgb(0, 0, 255));
    // Above the picture: the button-face background.
    EXPECT_EQ(img.pixelColor(200, 20), view.palette().color(QPalette::Button));
}

TEST_F(CombinedViewTest, DisplayCopyIsMadeOnceNotOnEveryPaint) {
    view.setPicture(halves(1600, 600));
    shot();
    const qint64 key = view.displayCopyKey();
    EXPECT_NE(key, 0);
    shot();
    view.viewport()->repaint();
    EXPECT_EQ(view.displayCopyKey(), key);
    // A new size makes a new copy.
    view.resize(302, 302);
    shot();
    EXPECT_NE(view.displayCopyKey(), key);
}

TEST_F(CombinedViewTest, OwnSizeScrollsAndDrawsOneToOne) {
    view.setPicture(halves(1000, 500));
    view.setFitMode(false);
    EXPECT_FALSE(view.fitMode());
    EXPECT_DOUBLE_EQ(view.displayScale(), 1.0);
    const int vw = view.viewport()->width();
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 1000 - vw);
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view.pictureRect().size(), QSize(1000, 500));

    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    EXPECT_EQ(shot().pixel(vw - 1, 10), qRgb(0, 0, 255)); // the right end is in view

    view.setFitMode(true);
    EXPECT_EQ(view.horizontalScrollBar()->maximum(), 0);
    EXPECT_DOUBLE_EQ(view.displayScale(), 0.4);
}

TEST_F(CombinedViewTest, LoadFileAndClear) {
    test::TempDir tmp;
    const QString file = tmp.file("komplett.jpg");
    test::writeJpeg(file, 64, 48, kRed);
    ASSERT_TRUE(view.loadFile(file).ok());
    EXPECT_EQ(view.picture().width(), 64);

    // An unreadable file is an error and leaves the picture.
    EXPECT_FALSE(view.loadFile(tmp.file("missing.jpg")).ok());
    EXPECT_EQ(view.picture().width(), 64);

    view.clear();
    EXPECT_TRUE(view.picture().isEmpty());
    EXPECT_TRUE(view.pictureRect().isNull());
}

// Following a document, the view shows its picture, carries out its display
// requests and reports back how it shows the picture, a zoom of its own too.
TEST_F(CombinedViewTest, FollowsTheDocumentAndReportsItsDisplay) {
    combine::CombinedDocument document;
    int repaints = 0;
    view.follow(document);
    EXPECT_TRUE(document.fitMode());
    EXPECT_FALSE(document.atOwnSize());

    document.setComposition(halves(800, 600));
    EXPECT_EQ(view.picture().width(), 800);
    QObject::connect(&document, &combine::CombinedDocument::repaintRequested, [&] { ++repaints; });
    document.requestRepaint();
    EXPECT_EQ(repaints, 1);

    document.setFitMode(false);
    EXPECT_FALSE(view.fitMode());
    EXPECT_TRUE(view.atOwnSize());
    EXPECT_TRUE(document.atOwnSize());

    // Ctrl and the wheel zoom in: no longer the own size.
    const QPoint pos(200, 150);
    QWheelEvent wheel(QPointF(pos), QPointF(view.viewport()->mapToGlobal(pos)), QPoint(),
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    ASSERT_GT(view.displayScale(), 1.0);
    EXPECT_FALSE(document.fitMode());
    EXPECT_FALSE(document.atOwnSize());

    view.setFitMode(true);
    EXPECT_TRUE(document.fitMode());
    EXPECT_FALSE(document.atOwnSize());
    document.clear();
    EXPECT_TRUE(view.picture().isEmpty());
}

} // namespace
} // namespace triptona::output
