// The picture views' common base: fit rule, drawn size, scroll bars and the
// display copy made once per picture or size.
#include "ui/pictureview.h"

#include <QScrollBar>

#include <gtest/gtest.h>

namespace triptona::ui {
namespace {

TEST(PictureViewGeometry, FitKeepsProportionsAndRoundsTheDrawnSize) {
    struct Case {
        QSize area;
        QSize picture;
        double scale;
        QSize drawn;
    };
    const Case cases[] = {
        {{400, 300}, {800, 300}, 0.5, {400, 150}}, // width decides
        {{400, 300}, {300, 600}, 0.5, {150, 300}}, // height decides
        {{400, 300}, {100, 50}, 4.0, {400, 200}},  // small pictures are enlarged
        {{400, 300}, {400, 300}, 1.0, {400, 300}},
        {{10, 10}, {3000, 1}, 1.0 / 300, {10, 1}}, // never thinner than one pixel
    };
    for (const Case& c : cases) {
        const double scale = fitScale(c.area, c.picture);
        EXPECT_DOUBLE_EQ(scale, c.scale) << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(scaledPictureSize(c.picture, scale), c.drawn)
            << c.picture.width() << "x" << c.picture.height();
    }
}

// The size toggle's caption follows its state; the slot menus and the combined
// view's menu share it.
TEST(PictureViewGeometry, SizeToggleCaptions) {
    const struct {
        bool offersFit, accessMark;
        QString caption;
    } cases[] = {
        {true, true, QStringLiteral("&Größe anpassen")},
        {false, true, QStringLiteral("&Originalgröße")},
        {true, false, QStringLiteral("Größe anpassen")},
        {false, false, QStringLiteral("Originalgröße")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizeToggleCaption(c.offersFit, c.accessMark), c.caption)
            << c.offersFit << c.accessMark;
}

TEST(PictureViewGeometry, ZoomStepsAlongTheLadderFromTheFittedScaleTo400Percent) {
    const struct {
        double current, fitted;
        int steps;
        double expected;
    } cases[] = {
        {0.27, 0.27, 1, 1.0 / 3},    // from the fit to the next rung
        {0.27, 0.27, 3, 2.0 / 3},    // several notches at once
        {1.0 / 3, 0.27, -1, 0.27},   // back down to the fit itself
        {0.27, 0.27, -1, 0.27},      // never below it
        {1.0, 0.27, -2, 0.5},        // 100 -> 66.7 -> 50
        {3.0, 0.27, 5, 4.0},         // never above 400 percent
        {4.0, 0.27, 1, 4.0},         //
        {0.6, 0.27, 1, 2.0 / 3},     // off the ladder: to the next rung
        {0.6, 0.27, -1, 0.5},        //
        {0.5, 0.5, 1, 2.0 / 3},      // a fit on a rung counts once
        {1.0, 3.35, -1, 1.0},        // own size below the fit: no further out
        {1.0, 3.35, 1, 3.35},        //   but in to the fit
        {3.35, 3.35, 1, 4.0},        //
        {5.0, 5.0, 1, 5.0},          // fitted above 400 percent: no other stop
        {0.05, 0.05, 1, 0.1},        // a huge picture starts below the ladder
        {1.0 / 3, 0.27, 0, 1.0 / 3}, // no step
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(zoomedScale(c.current, c.fitted, c.steps), c.expected)
            << c.current << " " << c.fitted << " " << c.steps;
}

// A picture view whose scrolled size the test sets.
class TestView : public PictureView {
public:
    QSize content;
    using PictureView::contentChanged;
    using PictureView::currentDisplayCopy;
    using PictureView::displayCopy;
    using PictureView::paintsDirectly;

protected:
    QSize scrolledSize() const override { return content; }
};

TEST(PictureView, ScrollBarsCoverWhatDoesNotFitTheViewport) {
    TestView view;
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(200, 100);
    view.show();
    ASSERT_EQ(view.viewport()->size(), QSize(200, 100));
    struct Case {
        QSize content;
        int maxX, maxY;
    };
    const Case cases[] = {{{500, 130}, 300, 30}, {{150, 80}, 0, 0}, {{}, 0, 0}};
    for (const Case& c : cases) {
        view.content = c.content;
        view.contentChanged();
        EXPECT_EQ(view.horizontalScrollBar()->maximum(), c.maxX);
        EXPECT_EQ(view.verticalScrollBar()->maximum(), c.maxY);
        EXPECT_EQ(view.horizontalScrollBar()->pageStep(), 200);
        EXPECT_EQ(view.verticalScrollBar()->pageStep(), 100);
    }
}

TEST(PictureView, DisplayCopyIsMadeOncePerPictureAndSize) {
    TestView view;
    QImage source(80, 60, QImage::Format_RGB32);
    source.fill(Qt::red);

    const qint64 half = view.displayCopy(source, {40, 30}).cacheKey();
    EXPECT_EQ(view.displayCopy(source, {40, 30}).size(), QSize(40, 30));
    EXPECT_EQ(view.displayCopy(source, {40, 30}).cacheKey(), half); // kept
    EXPECT_NE(view.displayCopy(source, {20, 15}).cacheKey(), half); // a new size
    const qint64 quarter = view.displayCopy(source, {20, 15}).cacheKey();
    view.contentChanged(); // a new picture or scale
    EXPECT_TRUE(view.currentDisplayCopy().isNull());
    EXPECT_NE(view.displayCopy(source, {20, 15}).cacheKey(), quarter);

    // At its own size the picture itself is shown; nothing without a picture.
    EXPECT_EQ(view.displayCopy(source, source.size()).cacheKey(), source.cacheKey());
    EXPECT_TRUE(view.displayCopy(QImage(), {40, 30}).isNull());
    EXPECT_TRUE(view.displayCopy(source, {}).isNull());

    // Too large to keep: no copy, scaled while painting instead.
    EXPECT_FALSE(view.paintsDirectly());
    EXPECT_TRUE(view.displayCopy(source, {9000, 8000}).isNull());
    EXPECT_TRUE(view.paintsDirectly());
}

} // namespace
} // namespace triptona::ui
