// The combination's numbers as functions of probed sizes: preflight, scaling,
// equalising and the placement of every part. No picture is decoded here.
#include "combine/layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace triptona::combine {
namespace {

// A default SlotSize stands for a slot with no file.
constexpr SlotSize none{};
// A present slot with the given width and height.
SlotSize sz(int w, int h) { return {true, w, h}; }

// Each case holds the inputs to preflight and the values it must compute; heightDifference is
// checked as maxHeight minus minHeight rather than stored.
struct PreflightCase {
    const char* name;
    SlotSizes sizes;
    Arrangement arrangement;
    int maxEdge;
    int totalWidth, maxHeight, minHeight, targetHeight, leftPartWidth;
    bool widthRefused, asksHeight;
};

// Worked rows: 300 + 300 + 130 = 730 is below 640 + 100 and refuses. Stacked adds the middle's 900
// to the wider column part's 700, giving 1600. A height difference of 330 is exactly 0.33 of 1000
// and asks nothing, while 331 asks. Above a difference of 100 the target height is (1000 + 670) /
// 2 = 835, and (1001 + 800) / 2 floors to 900. leftPartWidth is the left part's width, or 0 when
// the left slot is missing.
TEST(Preflight, TableOfSizes) {
    const auto R = Arrangement::Row;
    const auto S = Arrangement::Stacked;
    // clang-format off
    const std::vector<PreflightCase> cases = {
        // Width check against maxEdge + 100; the message names maxEdge only.
        {"730 below 740", {sz(300, 500), sz(300, 500), sz(130, 500)}, R, 640, 730, 500, 500, 500, 300, true, false},
        {"740 passes", {sz(300, 500), sz(300, 500), sz(140, 500)}, R, 640, 740, 500, 500, 500, 300, false, false},
        {"maxEdge 0 refuses 99", {sz(49, 500), sz(50, 500), none}, R, 0, 99, 500, 500, 500, 49, true, false},
        {"maxEdge 0 passes 100", {sz(50, 500), sz(50, 500), none}, R, 0, 100, 500, 500, 500, 50, false, false},
        // Stacked: middle plus the wider column part; targetHeight is maxHeight.
        {"stacked 900 + 700", {sz(500, 1000), sz(900, 2000), sz(700, 400)}, S, 640, 1600, 2000, 400, 2000, 500, false, false},
        // The 0.33 boundary in extended precision.
        {"D 330 of 1000 asks nothing", {sz(1000, 1000), sz(1000, 670), none}, R, 640, 2000, 1000, 670, 835, 1000, false, false},
        {"D 331 of 1000 asks", {sz(1000, 1000), sz(1000, 669), none}, R, 640, 2000, 1000, 669, 834, 1000, false, true},
        {"D 396 of 1200 asks nothing", {sz(1000, 1200), sz(1000, 804), none}, R, 640, 2000, 1200, 804, 1002, 1000, false, false},
        {"D 397 of 1200 asks", {sz(1000, 1200), sz(1000, 803), none}, R, 640, 2000, 1200, 803, 1001, 1000, false, true},
        // targetHeight: maxHeight up to D 100, then the integer midpoint.
        {"1000 and 950", {sz(900, 1000), sz(900, 950), none}, R, 640, 1800, 1000, 950, 1000, 900, false, false},
        {"D 100 keeps maxHeight", {sz(900, 1000), sz(900, 900), none}, R, 640, 1800, 1000, 900, 1000, 900, false, false},
        {"1000 and 800", {sz(900, 1000), sz(900, 800), none}, R, 640, 1800, 1000, 800, 900, 900, false, false},
        {"1001 and 800 rounds down", {sz(900, 1001), sz(900, 800), none}, R, 640, 1800, 1001, 800, 900, 900, false, false},
        {"middle only", {none, sz(900, 700), none}, R, 640, 900, 700, 700, 700, 0, false, false},
        {"stacked never asks", {sz(900, 3000), sz(900, 500), none}, S, 640, 1800, 3000, 500, 3000, 900, false, false},
        // A missing slot counts 0 by 0 whatever size it carries.
        {"missing slot ignored", {SlotSize{false, 5000, 5000}, sz(900, 700), sz(100, 700)}, R, 640, 1000, 700, 700, 700, 0, false, false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each arrangement in the table goes through the same call; only the expected numbers
        // differ.
        const Preflight p = preflight(c.sizes, c.arrangement, c.maxEdge);
        EXPECT_EQ(p.totalWidth, c.totalWidth);
        EXPECT_EQ(p.maxHeight, c.maxHeight);
        EXPECT_EQ(p.minHeight, c.minHeight);
        EXPECT_EQ(p.heightDifference, c.maxHeight - c.minHeight);
        EXPECT_EQ(p.targetHeight, c.targetHeight);
        EXPECT_EQ(p.leftPartWidth, c.leftPartWidth);
        EXPECT_EQ(p.widthRefused, c.widthRefused);
        EXPECT_EQ(p.asksHeight, c.asksHeight);
    }
}

TEST(Preflight, MessageTexts) {
    // The width refusal names the summed width and maxEdge, not the 740 it was compared against.
    EXPECT_EQ(widthRefusalText(730, 640),
              QStringLiteral("Gesamtbildbreite (730 Pixel) geringer als eingestellte "
                             "Ausgabebreite (640)."));
    // The question names the height difference in pixels.
    EXPECT_EQ(heightQuestionText(331),
              QStringLiteral("Der Bildhöhenunterschied (331 Pixel; mehr als 30%) ist sehr "
                             "groß.\nBilder trotzdem kombinieren ?"));
}

// A part whose header size exceeds the cap refuses at once: the summed fields stay 0 and neither
// the width refusal nor the height question is set, so the sum of two int-range widths is never
// formed.
TEST(Preflight, PictureBeyondTheCapRefusesBeforeAnySum) {
    struct Case {
        const char* name;
        SlotSizes sizes;
        QString refusal;
    };
    const std::vector<Case> cases = {
        {"header claims 64000 x 64000",
         {sz(64000, 64000), sz(800, 1000), none},
         partTooLargeText(Slot::Left, 64000, 64000)},
        // Two such widths would overflow an int sum.
        {"widths of a PNG's range",
         {none, sz(2147483647, 1), sz(2147483647, 1)},
         partTooLargeText(Slot::Middle, 2147483647, 1)},
        {"the cap itself passes", {sz(16384, 16384), none, none}, QString()},
        {"a missing slot's size is not looked at",
         {SlotSize{false, 64000, 64000}, sz(900, 700), none},
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both arrangements must give the same size refusal.
        for (const Arrangement arrangement : {Arrangement::Row, Arrangement::Stacked}) {
            const Preflight p = preflight(c.sizes, arrangement, 640);
            // For two oversized parts the first present slot in slot order is named: the middle,
            // not the right.
            EXPECT_EQ(p.sizeRefusal, c.refusal);
            if (!c.refusal.isEmpty()) {
                EXPECT_EQ(p.totalWidth, 0);
                EXPECT_FALSE(p.asksHeight);
                EXPECT_FALSE(p.widthRefused);
            }
        }
    }
    // The cap in the messages is 268 megapixels; 16384 x 16384 = 268,435,456 still passes.
    EXPECT_EQ(partTooLargeText(Slot::Left, 64000, 64000),
              "Das linke Teilbild ist zu groß (64000 x 64000 Pixel; höchstens 268 Megapixel).");
    EXPECT_EQ(scaledPartTooLargeText(Slot::Right, 12000000, 500),
              "Das rechte Teilbild wäre skaliert zu groß (12000000 x 500 Pixel; höchstens 268 "
              "Megapixel).");
    EXPECT_EQ(canvasTooLargeText(21000, 13000),
              "Das kombinierte Bild wäre zu groß (21000 x 13000 Pixel; höchstens 268 Megapixel).");
}

// The width is w × target / h rounded half to even, and resample is false only when the height
// already equals the target: 800 × 900 / 1000 = 720 and 600 × 900 / 800 = 675.
TEST(Scaling, HeightRuleRoundsHalfToEven) {
    struct Case {
        int w, h, target, zeroAs;
        ScaledSize expected;
    };
    const std::vector<Case> cases = {
        {1601, 1200, 600, 600, {800, 600, true}}, // 800.5 -> 800
        {1603, 1200, 600, 600, {802, 600, true}}, // 801.5 -> 802
        {800, 1000, 900, 1200, {720, 900, true}},
        {600, 800, 900, 1200, {675, 900, true}},
        {1000, 1000, 1200, 1200, {1200, 1200, true}},  // enlarging uses the same rule
        {1500, 1200, 1200, 1200, {1500, 1200, false}}, // already there: untouched
        {1500, 600, 600, 600, {1500, 600, false}},
        {0, 1200, 600, 600, {800, 600, true}}, // width 0 counts as 1600
        {0, 0, 600, 600, {0, 0, false}},       // height 0 counts as 600: no change
        {800, 0, 900, 1200, {600, 900, true}}, // height 0 counts as 1200
        // Beyond the int range: the width in 64 bits, not a wrapped one.
        {64000, 1, 65000, 1200, {4160000000LL, 65000, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " -> " << c.target);
        // zeroAs replaces a height of 0: with 800 x 0 and zeroAs 1200, the width is 800 × 900 /
        // 1200 = 600.
        const ScaledSize s = scaleToHeight(c.w, c.h, c.target, c.zeroAs);
        // The last case, 64000 × 65000 / 1 = 4,160,000,000, only fits because ScaledSize::width
        // holds more than an int.
        EXPECT_EQ(s.width, c.expected.width);
        EXPECT_EQ(s.height, c.expected.height);
        EXPECT_EQ(s.resample, c.expected.resample);
    }
}

// decodeMinEdge returns the placed part's shorter edge, 600 for 1600 x 1200 reduced to 800 x 600,
// when both dimensions shrink. It returns 0 when either dimension stays or grows, as for 1000 x
// 700 placed at 1001 x 500.
TEST(Scaling, DctDecodeOnlyForReductions) {
    auto part = [](int w, int h) { return PartPlacement{true, w, h, true, 0, 0}; };
    EXPECT_EQ(decodeMinEdge(sz(2600, 2550), part(2651, 2600)), 0); // enlarged: full size, once
    EXPECT_EQ(decodeMinEdge(sz(1800, 2600), part(1800, 2600)), 0);
    EXPECT_EQ(decodeMinEdge(sz(1600, 1200), part(800, 600)), 600);
    EXPECT_EQ(decodeMinEdge(sz(1200, 1600), part(600, 800)), 600);
    EXPECT_EQ(decodeMinEdge(sz(1000, 700), part(1001, 500)), 0); // wider: no DCT scaling
}

// A difference of up to 10 pixels is kept either way; above that, the flag decides between asking
// and equalising.
TEST(Scaling, EqualiseStepAsksAboveTenPixels) {
    EXPECT_EQ(equaliseStep(10, false), EqualiseStep::Keep);
    EXPECT_EQ(equaliseStep(10, true), EqualiseStep::Keep);
    EXPECT_EQ(equaliseStep(11, false), EqualiseStep::Ask);
    EXPECT_EQ(equaliseStep(11, true), EqualiseStep::Equalise);
}

// The layout of a combination that the cap admits.
Layout ok(const Result<Layout>& layout) {
    // On failure the message is reported and an empty Layout is returned, so the remaining checks
    // still run.
    EXPECT_TRUE(layout.ok()) << layout.message().toStdString();
    return layout.ok() ? *layout : Layout{};
}

// The expected placement of one part: position, placed size and whether it is resampled.
struct Part {
    bool present;
    int w, h, x, y;
    bool resample;
};
struct LayoutCase {
    const char* name;
    Layout layout;
    std::array<Part, 3> parts;
    int canvasWidth, canvasHeight, leftPartWidth;
};

// Absent parts are compared only on their present flag; their other fields are not looked at.
void expectLayouts(const std::vector<LayoutCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "part " << i);
            const PartPlacement& got = c.layout.parts[i];
            const Part& want = c.parts[i];
            EXPECT_EQ(got.present, want.present);
            if (!want.present)
                continue;
            EXPECT_EQ(got.width, want.w);
            EXPECT_EQ(got.height, want.h);
            EXPECT_EQ(got.x, want.x);
            EXPECT_EQ(got.y, want.y);
            EXPECT_EQ(got.resample, want.resample);
        }
        EXPECT_EQ(c.layout.canvasWidth, c.canvasWidth);
        EXPECT_EQ(c.layout.canvasHeight, c.canvasHeight);
        EXPECT_EQ(c.layout.leftPartWidth, c.leftPartWidth);
    }
}

// No two present parts overlap and every part lies on the canvas in full
// (rows may be cut at the bottom only in the row arrangement without equalising).
void expectDisjointInside(const Layout& l) {
    for (std::size_t i = 0; i < 3; ++i) {
        const PartPlacement& a = l.parts[i];
        if (!a.present)
            continue;
        // Each present part must end within the canvas width and height.
        EXPECT_LE(a.x + a.width, l.canvasWidth) << "part " << i;
        EXPECT_LE(a.y + a.height, l.canvasHeight) << "part " << i;
        for (std::size_t j = i + 1; j < 3; ++j) {
            const PartPlacement& b = l.parts[j];
            if (!b.present)
                continue;
            // Two rectangles are apart when one lies wholly to the left of, right of, above or
            // below the other; edges that touch count as apart.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "parts " << i << " and " << j << " overlap";
        }
    }
}

// Equalised to 900: 800 x 1000 becomes 720 x 900 and 600 x 800 becomes 675 x 900, while the
// middle, already 900 high, is not resampled. The parts sit at x 0, 720 and 1920, giving a canvas
// 2595 wide. Unequalised, the parts keep their own sizes at x 0, 800 and 2000, and the 1000-high
// left part runs past the 900-high canvas.
TEST(RowLayout, PlacesEveryPresentPart) {
    // Only the equalised layout of these sizes is checked for containment, because the unequalised
    // one cuts the left part at the bottom.
    const SlotSizes three{sz(800, 1000), sz(1200, 900), sz(600, 800)};
    const Part no{false, 0, 0, 0, 0, false};
    // clang-format off
    expectLayouts({
        {"equalised to 900", ok(rowLayout(three, true, 900)),
         {Part{true, 720, 900, 0, 0, true}, Part{true, 1200, 900, 720, 0, false},
          Part{true, 675, 900, 1920, 0, true}},
         2595, 900, 720},
        {"own sizes, cut at 900", ok(rowLayout(three, false, 900)),
         {Part{true, 800, 1000, 0, 0, false}, Part{true, 1200, 900, 800, 0, false},
          Part{true, 600, 800, 2000, 0, false}},
         2600, 900, 800},
        {"left and middle", ok(rowLayout({sz(800, 900), sz(1200, 900), none}, true, 900)),
         {Part{true, 800, 900, 0, 0, false}, Part{true, 1200, 900, 800, 0, false}, no},
         2000, 900, 800},
        // The right part takes its place after whatever is present before it.
        {"left and right", ok(rowLayout({sz(800, 900), none, sz(600, 900)}, true, 900)),
         {Part{true, 800, 900, 0, 0, false}, no, Part{true, 600, 900, 800, 0, false}},
         1400, 900, 800},
        {"middle and right", ok(rowLayout({none, sz(1200, 900), sz(600, 900)}, false, 900)),
         {no, Part{true, 1200, 900, 0, 0, false}, Part{true, 600, 900, 1200, 0, false}},
         1800, 900, 0},
        {"right only", ok(rowLayout({none, none, sz(600, 900)}, true, 900)),
         {no, no, Part{true, 600, 900, 0, 0, false}},
         600, 900, 0},
    });
    // clang-format on
    expectDisjointInside(ok(rowLayout(three, true, 900)));
}

// The canvas is 1200 high in every case here. Two column parts are scaled to 600 each: 1600 x 1200
// to 800 x 600 and 1500 x 1200 to 750 x 600. The column is as wide as its wider part, 800, and the
// middle starts there, giving 1700. A lone column part takes the full 1200: 800 x 1000 becomes 960
// x 1200, and 1000 x 600 becomes 2000 x 1200 with the middle at x 2000.
TEST(StackedLayout, ColumnBesideTheMiddle) {
    const Part no{false, 0, 0, 0, 0, false};
    // clang-format off
    expectLayouts({
        {"all three", ok(stackedLayout({sz(1600, 1200), sz(900, 1200), sz(1500, 1200)})),
         {Part{true, 800, 600, 0, 0, true}, Part{true, 900, 1200, 800, 0, false},
          Part{true, 750, 600, 0, 600, true}},
         1700, 1200, 800},
        {"left and middle enlarged", ok(stackedLayout({sz(800, 1000), sz(1000, 1000), none})),
         {Part{true, 960, 1200, 0, 0, true}, Part{true, 1200, 1200, 960, 0, true}, no},
         2160, 1200, 960},
        {"half height already", ok(stackedLayout({sz(700, 600), sz(900, 1200), sz(800, 600)})),
         {Part{true, 700, 600, 0, 0, false}, Part{true, 900, 1200, 800, 0, false},
          Part{true, 800, 600, 0, 600, false}},
         1700, 1200, 800},
        // Without a middle part, left and right still share the column, one
        // above the other; nothing starts right of it.
        {"left and right, no middle", ok(stackedLayout({sz(1600, 1200), none, sz(1500, 1200)})),
         {Part{true, 800, 600, 0, 0, true}, no, Part{true, 750, 600, 0, 600, true}},
         800, 1200, 0},
        {"right and middle", ok(stackedLayout({none, sz(900, 1200), sz(1000, 600)})),
         {no, Part{true, 900, 1200, 2000, 0, false}, Part{true, 2000, 1200, 0, 0, true}},
         2900, 1200, 2000},
    });
    // clang-format on
    expectDisjointInside(ok(stackedLayout({sz(1600, 1200), none, sz(1500, 1200)})));
    expectDisjointInside(ok(stackedLayout({sz(1600, 1200), sz(900, 1200), sz(1500, 1200)})));
    // A narrow left part, 300 x 1200 scaled to 150 x 600, leaves the right part's 750 as the
    // column width, and the parts must still not overlap.
    expectDisjointInside(ok(stackedLayout({sz(300, 1200), sz(900, 1200), sz(1500, 1200)})));
}

// Every part as decoded, every part as scaled and the canvas, computed in 64
// bits from the probed sizes and checked against the cap before a layout
// exists: nothing is decoded or allocated for a refused combination.
TEST(LayoutSizes, PartsAndCanvasBeyondTheCapAreRefused) {
    // Worked refusals: 24000 x 1 at 500 high becomes 12,000,000 wide. Own sizes give 20000 + 1000
    // = 21000 by 13000, about 273 million pixels, over the cap. 8192 + 8193 = 16385 is one column
    // too many at 16384 high. A stacked lone middle of 60000 x 10 becomes 7,200,000 x 1200. 200000
    // x 1200 and 30000 x 1200 each pass alone, but 230000 x 1200 does not.
    struct Case {
        const char* name;
        Result<Layout> layout;
        QString refusal; // empty: admitted
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"header claims 64000 x 64000",
         rowLayout({sz(64000, 64000), sz(800, 1000), none}, true, 1000),
         partTooLargeText(Slot::Left, 64000, 64000)},
        {"decoded size is checked before the scaled one",
         stackedLayout({sz(64000, 64000), sz(800, 1000), none}),
         partTooLargeText(Slot::Left, 64000, 64000)},
        {"24000 x 1 scaled to 500 high",
         rowLayout({sz(24000, 1), sz(800, 1000), none}, true, 500),
         scaledPartTooLargeText(Slot::Left, 12000000, 500)},
        {"64000 x 1 scaled beyond the int range",
         rowLayout({none, sz(64000, 1), sz(800, 65000)}, true, 65000),
         scaledPartTooLargeText(Slot::Middle, 4160000000LL, 65000)},
        {"own sizes on a canvas beyond the cap",
         rowLayout({sz(20000, 13000), sz(1000, 13000), none}, false, 13000),
         canvasTooLargeText(21000, 13000)},
        {"canvas of exactly the cap",
         rowLayout({sz(8192, 16384), sz(8192, 16384), none}, false, 16384), QString()},
        {"canvas one column beyond the cap",
         rowLayout({sz(8192, 16384), sz(8193, 16384), none}, true, 16384),
         canvasTooLargeText(16385, 16384)},
        {"stacked: 60000 x 10 scaled to 1200 high",
         stackedLayout({none, sz(60000, 10), none}),
         scaledPartTooLargeText(Slot::Middle, 7200000, 1200)},
        {"stacked: column and middle together beyond the cap",
         stackedLayout({sz(200000, 1200), sz(30000, 1200), none}),
         canvasTooLargeText(230000, 1200)},
        {"a missing slot's size is not looked at",
         rowLayout({SlotSize{false, 64000, 64000}, sz(800, 1000), none}, true, 1000), QString()},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(c.layout.ok()) << c.layout.message().toStdString();
        } else {
            // Asserting first keeps the message from being read off an admitted layout.
            ASSERT_FALSE(c.layout.ok());
            EXPECT_EQ(c.layout.message(), c.refusal);
        }
    }
}

} // namespace
} // namespace triptona::combine
