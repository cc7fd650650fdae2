// A view's scale through every scaling, the typed calibration, and the round
// lengths and labels of a scale bar.

#include "core/scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace triptona {
namespace {

TEST(Scale, TypedCalibration) {
    const struct {
        const char* text;
        double mm; // 0: refused
    } cases[] = {
        {"10", 10},       {"0,1", 0.1}, {" 12,5 ", 12.5}, {"12.5", 12.5}, {"1000", 1000},
        {"1000,0", 1000}, {",5", 0.5},  {"5,", 5},        {"0,09", 0},    {"1000,01", 0},
        {"0", 0},         {"", 0},      {"  ", 0},        {".", 0},       {"abc", 0},
        {"1e2", 0},       {"-5", 0},    {"+5", 0},        {"5 mm", 0},    {"1,2,3", 0},
        {"1.000,5", 0},   {"inf", 0},   {"nan", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto mm = parseCalibrationMm(QString::fromUtf8(c.text));
        if (c.mm == 0) {
            EXPECT_FALSE(mm.has_value()) << *mm;
        } else {
            ASSERT_TRUE(mm.has_value());
            EXPECT_DOUBLE_EQ(*mm, c.mm);
        }
    }
}

TEST(Scale, RoundLengthsAndLabels) {
    // The nearest of 1, 2, 5 x 10^k on a logarithmic scale: the borders lie at
    // the geometric means (0.1414, 0.3162, 0.7071 ...).
    const struct {
        double target, length;
        const char* label;
    } cases[] = {
        {0.01, 0.1, "0,1 mm"}, {0.14, 0.1, "0,1 mm"}, {0.15, 0.2, "0,2 mm"}, {0.31, 0.2, "0,2 mm"},
        {0.32, 0.5, "0,5 mm"}, {0.7, 0.5, "0,5 mm"},  {0.71, 1, "1 mm"},     {3.1, 2, "2 mm"},
        {3.2, 5, "5 mm"},      {7, 5, "5 mm"},        {7.1, 10, "1 cm"},     {14, 10, "1 cm"},
        {15, 20, "2 cm"},      {37, 50, "5 cm"},      {80, 100, "10 cm"},    {400, 500, "50 cm"},
        {800, 1000, "1 m"},    {1600, 2000, "2 m"},   {4000, 5000, "5 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_DOUBLE_EQ(roundLength(c.target), c.length);
        EXPECT_EQ(lengthLabel(c.length), QString::fromUtf8(c.label));
    }
    // Any number ends in a round length: within the two ends for the
    // extremes, the way to them bounded whatever the input.
    const double denormal = std::numeric_limits<double>::denorm_min();
    const struct {
        const char* name;
        double target, length;
    } extremes[] = {
        {"zero", 0, 0.1},
        {"a denormal", denormal, 0.1},
        {"1e-306", 1e-306, 0.1},
        {"negative", -5, 0.1},
        {"not a number", std::nan(""), 0.1},
        {"a trillion millimetres", 1e12, kLongestRoundLengthMm},
        {"1e300", 1e300, kLongestRoundLengthMm},
        {"the largest double", std::numeric_limits<double>::max(), kLongestRoundLengthMm},
        {"infinity", std::numeric_limits<double>::infinity(), kLongestRoundLengthMm},
        {"just below the longest", 4e11, 5e11},
    };
    for (const auto& e : extremes) {
        SCOPED_TRACE(e.name);
        EXPECT_DOUBLE_EQ(roundLength(e.target), e.length);
    }
    EXPECT_EQ(millimetreText(12.5), "12,5");
    EXPECT_EQ(millimetreText(0.125), "0,125");
    EXPECT_EQ(millimetreText(40), "40");
}

// A view calibrated at c pixels per mm keeps its scale through the
// composition's scaling and the export's reduction: the part's scale is c
// times the product of the horizontal factors, and its rectangle follows.
TEST(Scale, ThroughEqualisationStackingAndReduction) {
    const struct {
        const char* name;
        PartScales parts; // in the composition
        int fromW, fromH, toW, toH;
        PartScales expected;
    } cases[] = {
        {"row reduced to 640",
         {{QRect(0, 0, 1000, 800), 20}, {QRect(1000, 0, 1200, 800), 0}},
         2200,
         800,
         640,
         233,
         {{QRect(0, 0, 291, 233), 20 * 640.0 / 2200}, {QRect(291, 0, 349, 233), 0}}},
        {"stacked, odd sizes",
         {{QRect(0, 0, 901, 600), 12.5},
          {QRect(0, 600, 901, 600), 7},
          {QRect(901, 0, 1599, 1200), 9}},
         2500,
         1200,
         525,
         252,
         {{QRect(0, 0, 189, 126), 12.5 * 525 / 2500},
          {QRect(0, 126, 189, 126), 7.0 * 525 / 2500},
          {QRect(189, 0, 336, 252), 9.0 * 525 / 2500}}},
        {"not resized", {{QRect(0, 0, 10, 10), 3}}, 0, 0, 640, 480, {{QRect(0, 0, 10, 10), 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PartScales out = resizedScales(c.parts, c.fromW, c.fromH, c.toW, c.toH);
        ASSERT_EQ(out.size(), c.expected.size());
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].rect, c.expected[i].rect) << i;
            EXPECT_NEAR(out[i].pxPerMm, c.expected[i].pxPerMm, 1e-12) << i;
        }
    }
    // Two scalings in a row give the product of their factors: a part scaled
    // from 4000 to 1333 pixels wide in the composition, then reduced 3100 to 640.
    const double c = 31.7;
    const double composed = resizedScale(c, 4000, 1333);
    const double stored = resizedScale(composed, 3100, 640);
    EXPECT_NEAR(stored, c * 1333 / 4000 * 640 / 3100, 1e-12);
    // A 5 mm bar at that scale is this many pixels, true to the half pixel.
    EXPECT_LE(std::abs(std::round(5 * stored) - 5 * c * 1333 / 4000 * 640 / 3100), 0.5);
}

TEST(Scale, AgreementWithinTwoPercent) {
    const auto parts = [](double a, double b, double c = 0) {
        return PartScales{
            {QRect(0, 0, 10, 10), a}, {QRect(10, 0, 10, 10), b}, {QRect(20, 0, 10, 10), c}};
    };
    EXPECT_TRUE(scalesAgree(parts(10, 10.2)));
    EXPECT_FALSE(scalesAgree(parts(10, 10.21)));
    EXPECT_TRUE(scalesAgree(parts(10.2, 10, 10.1)));
    EXPECT_FALSE(scalesAgree(parts(10, 10, 10.3)));
    EXPECT_FALSE(scalesAgree(parts(10, 0)));       // one calibrated part
    EXPECT_TRUE(scalesAgree(parts(0, 10, 10.01))); // the uncalibrated one does not count
}

} // namespace
} // namespace triptona
