#include "slots/slot_geometry.h"

#include <gtest/gtest.h>

using namespace triptona::subimages;

TEST(SlotGeometry, FitUsesTheOuterSizeLessFourPixels) {
    struct Case {
        QSize view, picture;
        double percent;
    };
    const Case cases[] = {
        {{1010, 683}, {4000, 3000}, 100.0 * 679 / 3000},  // 22.6333...: height decides
        {{1010, 683}, {300, 200}, 100.0 * 1006 / 300},    // 335.33...: small pictures grow
        {{1010, 683}, {1006, 679}, 100.0},                // exactly full size
        {{1010, 683}, {4000, 1000}, 100.0 * 1006 / 4000}, // width decides
        {{1010, 683}, {200000, 100}, 1.0},                // never below 1 percent
    };
    for (const Case& c : cases) {
        const float s = fitScalePercent(c.view, c.picture);
        EXPECT_FLOAT_EQ(s, static_cast<float>(c.percent))
            << c.picture.width() << "x" << c.picture.height();
    }
    EXPECT_EQ(fitScalePercent({1010, 683}, {1006, 679}), 100.0f);
    EXPECT_NEAR(double(viewFactorOf(fitScalePercent({1010, 683}, {4000, 3000}))), 4.418, 0.001);
}

TEST(SlotGeometry, ScaleNeverBelowOnePercent) {
    EXPECT_EQ(clampScalePercent(0.5f), 1.0f);
    EXPECT_EQ(clampScalePercent(-3.0f), 1.0f);
    EXPECT_EQ(clampScalePercent(1.0f), 1.0f);
    EXPECT_EQ(clampScalePercent(250.0f), 250.0f);
}

TEST(SlotGeometry, PicturePixelsAreCutTowardsZero) {
    const long double f30 = viewFactorOf(30.0f);
    EXPECT_EQ(toPicturePixels(300, viewFactorOf(25.0f)), 1200);
    EXPECT_EQ(toPicturePixels(299, viewFactorOf(25.0f)), 1196);
    EXPECT_EQ(toPicturePixels(7, f30), 23);   // 23.33
    EXPECT_EQ(toPicturePixels(17, f30), 56);  // 56.67
    EXPECT_EQ(toPicturePixels(-7, f30), -23); // towards zero, not down
    EXPECT_EQ(toPicturePixels(-80, viewFactorOf(25.0f)), -320);
    EXPECT_EQ(toPicturePixels(5, 0.0L), 0);
}

TEST(SlotGeometry, SelectionRectangleCutsCornersAndSizesSeparately) {
    struct Case {
        QPoint press, release;
        float scale;
        CropRect rect;
    };
    const Case cases[] = {
        // 25 %: (10,20)-(310,320) is (40,80)-(1240,1280), 1200 x 1200.
        {{10, 20}, {310, 320}, 25.0f, {40, 80, 1240, 1280, 1200, 1200}},
        // 30 %: 7 -> 23.33 -> 23, 17 -> 56.67 -> 56, width trunc(33.33) = 33 = right - left.
        {{7, 7}, {17, 17}, 30.0f, {23, 23, 56, 56, 33, 33}},
        // 30 %: 8 -> 26.67 -> 26, 18 -> 60 -> 60, width 33 while right - left is 34.
        {{8, 8}, {18, 18}, 30.0f, {26, 26, 60, 60, 33, 33}},
        // Dragged to the left and upwards: negative sizes, corners as given.
        {{310, 320}, {10, 20}, 25.0f, {1240, 1280, 40, 80, -1200, -1200}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectionRect(c.press, c.release, c.scale), c.rect)
            << c.press.x() << "," << c.press.y() << " @" << c.scale;
}

TEST(SlotGeometry, RectangleIsOrderedAndClippedToThePicture) {
    const QSize picture(1000, 800);
    struct Case {
        CropRect in;
        std::optional<CropRect> out;
    };
    const Case cases[] = {
        {{40, 80, 240, 280, 200, 200}, CropRect{40, 80, 240, 280, 200, 200}},
        // Size one less than right - left stays as computed.
        {{26, 26, 60, 60, 33, 33}, CropRect{26, 26, 60, 60, 33, 33}},
        // Dragged up and left: turned round.
        {{240, 280, 40, 80, -200, -200}, CropRect{40, 80, 240, 280, 200, 200}},
        // Beyond the right and bottom edges: clipped, size from the clipped corners.
        {{900, 700, 1300, 1100, 400, 400}, CropRect{900, 700, 1000, 800, 100, 100}},
        // Pointer left the view on the upper left: clipped at 0.
        {{-50, -20, 100, 100, 150, 120}, CropRect{0, 0, 100, 100, 100, 100}},
        // A click without movement covers no pixel.
        {{100, 100, 100, 100, 0, 0}, std::nullopt},
        // Beside the picture.
        {{1100, 10, 1200, 50, 100, 40}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalisedToPicture(c.in, picture), c.out) << c.in.left << "," << c.in.top;
}

TEST(SlotGeometry, SelectionSizeIsThatOfTheClippedCrop) {
    struct Case {
        QPoint start, end;
        long double factor;
        QSize extent, size;
    };
    const Case cases[] = {
        // Inside: the view distance times the factor, cut towards zero.
        {{10, 20}, {310, 320}, 4.0L, {2000, 2716}, {1200, 1200}},
        {{10, 20}, {310, 319}, 4.0L, {2000, 2716}, {1200, 1196}},
        {{7, 7}, {17, 17}, viewFactorOf(30.0f), {500, 500}, {33, 33}},
        // Up and to the left: the same sizes, never negative.
        {{310, 320}, {10, 20}, 4.0L, {2000, 2716}, {1200, 1200}},
        {{100, 200}, {220, 120}, 1.0L, {500, 679}, {120, 80}},
        // Beyond the picture on either side: clipped to it.
        {{100, 100}, {700, 800}, 4.0L, {2000, 2716}, {1600, 2316}},
        {{100, 100}, {700, 800}, 1.0L, {500, 679}, {400, 579}},
        {{300, 300}, {-40, -10}, 4.0L, {2000, 2716}, {1200, 1200}},
        // The issue's picture of 1622 pixels: a wider drag is 1622 at most.
        {{604, 10}, {0, 400}, 4.0L, {1622, 2000}, {1622, 1560}},
        // A click, a drag beside the picture, no picture at all.
        {{50, 50}, {50, 50}, 4.0L, {2000, 2716}, {0, 0}},
        {{600, 10}, {700, 50}, 4.0L, {2000, 2716}, {0, 160}},
        {{10, 10}, {300, 300}, 4.0L, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(clippedSelectionSize(c.start, c.end, c.factor, c.extent), c.size)
            << c.start.x() << "," << c.start.y() << " -> " << c.end.x() << "," << c.end.y();
}

TEST(SlotGeometry, RectangleText) {
    EXPECT_EQ(parseRectText(QStringLiteral("40,80,1240,1280")),
              (CropRect{40, 80, 1240, 1280, 1200, 1200}));
    EXPECT_EQ(parseRectText(QStringLiteral("1, 2, 3, 4")), (CropRect{1, 2, 3, 4, 2, 2}));
    EXPECT_FALSE(parseRectText(QStringLiteral("1,2,3")));
    EXPECT_FALSE(parseRectText(QStringLiteral("1,2,3,x")));
    EXPECT_FALSE(parseRectText(QString()));
    // Corners that are ints whose differences are not.
    EXPECT_FALSE(parseRectText(QStringLiteral("-2147483648,0,2147483647,10")));
    EXPECT_FALSE(parseRectText(QStringLiteral("0,2147483647,10,-2147483648")));
    EXPECT_EQ(parseRectText(QStringLiteral("-1073741824,0,1073741823,10")),
              (CropRect{-1073741824, 0, 1073741823, 10, 2147483647, 10}));
}

TEST(SlotGeometry, AngleTakesADecimalCommaOrPoint) {
    // The test main sets the German locale as the program does.
    EXPECT_EQ(parseAngle(QStringLiteral("-12,5")), -12.5);
    EXPECT_EQ(parseAngle(QStringLiteral("0,00")), 0.0);
    EXPECT_EQ(parseAngle(QStringLiteral("400")), 400.0);
    EXPECT_EQ(parseAngle(QStringLiteral("12.5")), 12.5); // full stop instead of comma
    EXPECT_EQ(parseAngle(QStringLiteral("-0.25")), -0.25);
    EXPECT_EQ(parseAngle(QStringLiteral(" 7,5 ")), 7.5);
    EXPECT_FALSE(parseAngle(QStringLiteral("1.000,5"))); // no thousands separators
    EXPECT_FALSE(parseAngle(QStringLiteral("1,000.5")));
    EXPECT_FALSE(parseAngle(QStringLiteral("1.2.3")));
    EXPECT_FALSE(parseAngle(QString()));
    EXPECT_FALSE(parseAngle(QStringLiteral("zehn")));
    EXPECT_FALSE(parseAngle(QStringLiteral("1e400"))); // beyond double
}
