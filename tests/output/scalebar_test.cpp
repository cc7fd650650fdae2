// The scale bars in the stored picture: their places, lengths and labels,
// and the bars as drawn, measured in the stored file's pixels.

#include "fakes.h"

#include "output/export.h"
#include "output/scalebar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace triptona::output {
namespace {

// Labels 6 pixels a character wide and 13 high, as the stamp's font about is.
QSize fixedLabel(const QString& label) { return {int(label.size()) * 6, 13}; }

TEST(ScaleBars, PlacedAtThePartsBottomRightClearOfTheStamp) {
    const PartScale left{QRect(0, 0, 300, 200), 4.0};    // a fifth: 15 mm -> 2 cm = 80 px
    const PartScale right{QRect(300, 0, 340, 200), 2.5}; // 27.2 mm -> 2 cm = 50 px

    const auto bars = placeScaleBars({left, right}, QRect(), fixedLabel);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars[0].mm, 20);
    EXPECT_EQ(bars[0].lengthPx, 80);
    EXPECT_EQ(bars[0].shape.label, "2 cm");
    EXPECT_EQ(bars[0].shape.bar.width(), 80);
    EXPECT_EQ(bars[0].shape.box.right(), 300 - 1 - kBarMargin);
    EXPECT_EQ(bars[0].shape.box.bottom(), 200 - 1 - kBarMargin);
    EXPECT_TRUE(bars[0].shape.box.contains(bars[0].shape.bar));
    EXPECT_EQ(bars[1].lengthPx, 50);
    EXPECT_TRUE(right.rect.contains(bars[1].shape.box));
    EXPECT_EQ(scaleBarLine(bars[0]), QStringLiteral("Maßstab : 20 mm = 80 Pixel bei %1,%2")
                                         .arg(bars[0].shape.bar.left())
                                         .arg(bars[0].shape.bar.top()));

    // A stamp reaching into the corner: the bar moves up above it; one that
    // does not reach it leaves the bar where it was.
    const QRect stamp(200, 185, 200, 13);
    const auto moved = placeScaleBars({left}, stamp, fixedLabel);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_FALSE(moved[0].shape.box.intersects(stamp));
    EXPECT_EQ(moved[0].shape.box.bottom(), stamp.top() - kAboveStamp - 1);
    EXPECT_EQ(placeScaleBars({left}, QRect(10, 185, 100, 13), fixedLabel),
              placeScaleBars({left}, QRect(), fixedLabel));
}

TEST(ScaleBars, OneForPartsThatAgreeNoneWhereNothingFits) {
    const PartScale a{QRect(0, 0, 300, 400), 4.0};
    const PartScale b{QRect(300, 0, 300, 200), 4.06}; // within 2 %
    const PartScale c{QRect(300, 200, 300, 200), 4.05};
    const auto shared = placeScaleBars({a, b, c}, QRect(), fixedLabel);
    ASSERT_EQ(shared.size(), 1u);
    // The rightmost part, the lower of two that end alike.
    EXPECT_TRUE(c.rect.contains(shared[0].shape.box));

    // An uncalibrated part gets none; one too small for its box neither.
    EXPECT_TRUE(placeScaleBars({{QRect(0, 0, 300, 200), 0}}, QRect(), fixedLabel).empty());
    EXPECT_TRUE(placeScaleBars({{QRect(0, 0, 40, 20), 4}}, QRect(), fixedLabel).empty());
    // A stamp filling the part's whole height leaves no room above it.
    EXPECT_TRUE(placeScaleBars({a}, QRect(0, 0, 300, 400), fixedLabel).empty());
}

// Parts a forged or damaged file could describe: calibrated ones without
// pixels (which once took the agreement check past the end of the parts to
// draw), scales from a denormal to infinity. None draws a bar that is not
// true; the sound part beside them keeps its own.
TEST(ScaleBars, DegenerateScalesGiveNoBarAndNoCrash) {
    const PartScale sound{QRect(0, 0, 300, 200), 4.0};
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        PartScales parts;
        std::size_t bars;
    } cases[] = {
        {"two calibrated without pixels", {{QRect(0, 0, 0, 0), 10}, {QRect(0, 0, 0, 0), 10}}, 0},
        {"agreeing beside a sound part", {{QRect(), 4.0}, sound, {QRect(), 4.0}}, 1},
        {"a denormal", {{QRect(0, 0, 300, 200), std::numeric_limits<double>::denorm_min()}}, 0},
        {"1e-306", {{QRect(0, 0, 300, 200), 1e-306}}, 0},
        {"1e-12", {{QRect(0, 0, 300, 200), 1e-12}}, 0},
        {"1e300", {{QRect(0, 0, 300, 200), 1e300}}, 0},
        {"infinity", {{QRect(0, 0, 300, 200), inf}}, 0},
        {"not a number", {{QRect(0, 0, 300, 200), std::nan("")}}, 0},
        {"infinity beside a sound part", {{QRect(300, 0, 300, 200), inf}, sound}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto bars = placeScaleBars(c.parts, QRect(), fixedLabel);
        ASSERT_EQ(bars.size(), c.bars);
        for (const ScaleBar& bar : bars) {
            EXPECT_TRUE(sound.rect.contains(bar.shape.box));
            EXPECT_EQ(bar.lengthPx, 80);
        }
    }
}

// Through the export: the bar drawn into the reduced, stamped picture is
// dark over exactly its length in the stored file, within one pixel of the
// length the scale carried through the reduction gives.
TEST(ScaleBars, DrawnTrueToTheScaleInTheStoredPicture) {
    const imaging::Picture plain = imaging::Picture::filled(3000, 1000, qRgb(235, 230, 220));
    ExportParams params;
    params.edge = 640;
    params.copyright = "(c) Mia";
    params.anchorX = 1000;
    // Left part 1000 px at 25 px/mm (40 mm wide), right part uncalibrated.
    params.scales = {{QRect(0, 0, 1000, 1000), 25.0}, {QRect(1000, 0, 2000, 1000), 0}};
    const auto rendered = renderExport(plain, 3000, 1000, params);
    ASSERT_TRUE(rendered.ok()) << rendered.message().toStdString();
    ASSERT_EQ(rendered->outcome.bars.size(), 1u);
    const ScaleBar& bar = rendered->outcome.bars[0];
    const double stored = 25.0 * 640 / 3000;                   // px per mm in the stored picture
    EXPECT_DOUBLE_EQ(bar.mm, roundLength(213.0 / 5 / stored)); // a fifth of the 213 px part
    EXPECT_LE(std::abs(bar.lengthPx - bar.mm * stored), 1.0);
    EXPECT_LE(bar.shape.box.right(), 213);

    const auto picture = imaging::decodeMemory(rendered->jpeg);
    ASSERT_TRUE(picture.ok());
    const QImage& image = picture->image();
    const int y = bar.shape.bar.top() + kBarThickness / 2;
    int dark = 0, first = -1;
    for (int x = bar.shape.box.left(); x <= bar.shape.box.right(); ++x)
        if (qGray(image.pixel(x, y)) < 128) {
            ++dark;
            first = first < 0 ? x : first;
        }
    EXPECT_EQ(first, bar.shape.bar.left());
    EXPECT_LE(std::abs(dark - bar.mm * stored), 1.0);

    // Without scales the same export draws none and stores other bytes.
    params.scales.clear();
    const auto without = renderExport(plain, 3000, 1000, params);
    EXPECT_TRUE(without->outcome.bars.empty());
    EXPECT_NE(without->jpeg, rendered->jpeg);
}

} // namespace
} // namespace triptona::output
