// Resample, rotate, copy a rectangle, place, draw text and sharpen.

#include "imaging/imaging.h"
#include "jpeg_fixtures.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include <limits>

using namespace triptona;
using namespace triptona::imaging;

namespace {

// The picture is wide * 8 by high * 8 pixels.
Picture blocks(int wide, int high) { return Picture::fromImage(test::blockPicture(wide, high)); }

// ORing in full alpha lets pixels compare equal to qRgb values whatever alpha the picture stores.
QRgb at(const Picture& p, int x, int y) { return p.image().pixel(x, y) | 0xff000000u; }

} // namespace

TEST(ImagingOperations, EmptyPictureFailsWithTheLibraryMessage) {
    const Picture empty;
    const Picture some = Picture::filled(4, 4);
    // Every operation, including place with either argument empty, must report this same message,
    // compared as exact text.
    const std::vector<std::pair<const char*, std::function<QString()>>> ops = {
        {"encode", [&] { return encode(empty).message(); }},
        {"encodeToFile", [&] { return encodeToFile(empty, "/nonexistent/x.jpg").message(); }},
        {"resample", [&] { return resample(empty, 2, 2).message(); }},
        {"rotate", [&] { return rotate(empty, 90).message(); }},
        {"rotate 12.5", [&] { return rotate(empty, 12.5).message(); }},
        {"copyRect", [&] { return copyRect(empty, 0, 0, 0, 0, 0, 0).message(); }},
        {"place onto empty", [&] { return place(empty, some, 0, 0).message(); }},
        {"place empty part", [&] { return place(some, empty, 0, 0).message(); }},
        {"drawText", [&] { return drawText(empty, 0, 0, "x").message(); }},
        {"sharpen", [&] { return sharpen(empty).message(); }},
    };
    for (const auto& [name, run] : ops)
        EXPECT_EQ(run(), QStringLiteral("Input image is empty")) << name;
}

TEST(ImagingOperations, QuarterTurnsAreExactAndUndoEachOther) {
    const Picture p = blocks(3, 2); // 24 x 16
    const Result<Picture> left = rotate(p, 90);
    ASSERT_TRUE(left.ok());
    // A quarter turn swaps width and height: 24 x 16 becomes 16 x 24.
    EXPECT_EQ(left->image().size(), QSize(16, 24));
    // Anticlockwise: the top-right corner comes to the top-left.
    EXPECT_EQ(at(*left, 0, 0), at(p, 23, 0));
    // The result's bottom-right is the source's bottom-left, which completes the anticlockwise
    // mapping.
    EXPECT_EQ(at(*left, 15, 23), at(p, 0, 15));

    const Result<Picture> back = rotate(*left, -90);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->image(), p.image());

    for (double degrees : {-270.0, 450.0, -630.0}) // all a quarter turn to the left
        EXPECT_EQ(rotate(p, degrees)->image(), left->image()) << degrees;
    // Two half turns and turns of 0 and -360 must give back the exact pixels, with no resampling.
    EXPECT_EQ(rotate(rotate(p, 180).value(), 180)->image(), p.image());
    EXPECT_EQ(rotate(p, 0)->image(), p.image());
    EXPECT_EQ(rotate(p, -360)->image(), p.image());
}

TEST(ImagingOperations, OtherAnglesGrowIntoTheBoundingBoxOnWhite) {
    const Picture p = Picture::filled(100, 50, qRgb(0, 0, 0));
    const Result<Picture> turned = rotate(p, 45);
    ASSERT_TRUE(turned.ok());
    // 100 x 50 turned by 45 degrees needs about 106 x 106.
    EXPECT_NEAR(turned->width(), 106, 2);
    EXPECT_NEAR(turned->height(), 106, 2);
    // The corners of the bounding box lie outside the turned rectangle, so they show the white
    // background while the centre stays black.
    EXPECT_EQ(at(*turned, 0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(at(*turned, turned->width() - 1, turned->height() - 1), qRgb(255, 255, 255));
    EXPECT_EQ(at(*turned, turned->width() / 2, turned->height() / 2), qRgb(0, 0, 0));

    // Direction: turned anticlockwise, a square's top-right corner becomes
    // its highest point, so the topmost dark pixels lie right of the middle.
    const Result<Picture> small = rotate(Picture::filled(60, 60, qRgb(0, 0, 0)), 10);
    ASSERT_TRUE(small.ok());
    int topRow = -1;
    double sumX = 0;
    int count = 0;
    // The loop stops after the first row holding any dark pixel; sumX / count is then the mean x
    // of that row's dark pixels, which must lie more than 10 pixels right of the centre.
    for (int y = 0; y < small->height() && topRow < 0; ++y)
        for (int x = 0; x < small->width(); ++x)
            if (qGray(at(*small, x, y)) < 128)
                topRow = y, sumX += x, ++count;
    ASSERT_GT(count, 0);
    EXPECT_GT(sumX / count, small->width() / 2.0 + 10);

    // A NaN angle must fail instead of giving a picture.
    EXPECT_FALSE(rotate(p, std::nan("")).ok());
}

TEST(ImagingOperations, RotatedSizeIsTheSizeRotateGives) {
    for (const QSize size : {QSize(100, 50), QSize(1, 1), QSize(1, 300), QSize(37, 91)}) {
        const Picture p = Picture::filled(size.width(), size.height());
        for (const double degrees : {45.0, -45.0, 10.0, 33.0, 1.5, 89.0, 91.0, 135.0, 270.5,
                                     -200.25, 90.0, -90.0, 180.0, 270.0, 360.0, -450.0}) {
            SCOPED_TRACE(testing::Message()
                         << size.width() << "x" << size.height() << " by " << degrees);
            // rotatedSize only computes a size; each case checks that it predicts the picture
            // rotate really makes, including multiples of 90 and sides of one pixel.
            const PixelSize computed = rotatedSize(size.width(), size.height(), degrees);
            const Result<Picture> turned = rotate(p, degrees);
            ASSERT_TRUE(turned.ok()) << turned.message().toStdString();
            EXPECT_EQ(QSize(int(computed.width), int(computed.height)), turned->image().size());
        }
    }
}

TEST(ImagingOperations, RotationBeyondTheCapIsRefusedBeforeAllocating) {
    struct Case {
        int width, height;
        double degrees;
        qint64 boxWidth, boxHeight;
        bool fits;
    };
    const std::vector<Case> cases = {
        {16384, 16384, 90, 16384, 16384, true}, // exactly the cap
        {16384, 16383, -90, 16383, 16384, true},
        // Just below the cap, turned by a thousandth of a degree: the box
        // widened to whole pixels passes the cap, its unrounded area does not.
        {16384, 16383, 0.001, 16385, 16384, false},
        {65535, 65535, 45, 92681, 92682, false},
        // Beyond the int range: the 64-bit size, not a wrapped one.
        {2147483647, 2, 45, 1518500251, 1518500252, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " by " << c.degrees);
        // At 45 degrees both sides of the box are about (w + h) * 0.7071: 65535 x 65535 gives
        // about 92680.6, and the expected sides are 92681 and 92682.
        const PixelSize box = rotatedSize(c.width, c.height, c.degrees);
        EXPECT_EQ(box.width, c.boxWidth);
        EXPECT_EQ(box.height, c.boxHeight);
        EXPECT_EQ(fitsPixelCap(box.width, box.height), c.fits);
    }

    // A thin picture of a megabyte whose turn would need 180 gigabytes.
    const Picture thin = Picture::filled(300000, 1);
    const Result<Picture> turned = rotate(thin, 45);
    ASSERT_FALSE(turned.ok());
    EXPECT_EQ(turned.message(),
              "Das gedrehte Bild wäre zu groß (212133 x 212134 Pixel; höchstens 268 Megapixel).");
}

TEST(ImagingOperations, PixelCapFitsWithoutOverflow) {
    EXPECT_TRUE(fitsPixelCap(16384, 16384));
    EXPECT_FALSE(fitsPixelCap(16385, 16384));
    EXPECT_TRUE(fitsPixelCap(kDefaultPixelCap, 1));
    EXPECT_FALSE(fitsPixelCap(kDefaultPixelCap + 1, 1));
    // A zero side fits whatever the other side is, and a negative side never fits.
    EXPECT_TRUE(fitsPixelCap(0, std::numeric_limits<qint64>::max()));
    EXPECT_FALSE(fitsPixelCap(qint64(1) << 40, qint64(1) << 40)); // the product would wrap
    EXPECT_FALSE(fitsPixelCap(-1, 1));
    // The third argument replaces the default cap: 10 x 10 = 100 fits a cap of 100, but 10 x 11 =
    // 110 does not.
    EXPECT_TRUE(fitsPixelCap(10, 10, 100));
    EXPECT_FALSE(fitsPixelCap(10, 11, 100));
}

TEST(ImagingOperations, CopyRectHoldsTheSourcePixels) {
    const Picture p = blocks(6, 4); // 48 x 32
    // w and h give the result size when nonzero, and left/top and right/bottom are the two corners
    // of the source rectangle in either order; from is the source pixel expected at the result's
    // (0, 0), and the result's (3, 4) is checked against from + (3, 4).
    struct Case {
        const char* name;
        int w, h, left, top, right, bottom;
        QSize size;
        QPoint from; // source pixel that lands at (0, 0)
    } cases[] = {
        {"plain", 16, 8, 8, 16, 24, 24, {16, 8}, {8, 16}},
        {"dragged up and left", 16, 8, 24, 24, 8, 16, {16, 8}, {8, 16}},
        {"zero size means the full size", 0, 0, 8, 16, 24, 24, {48, 32}, {8, 16}},
        {"all zero means the whole picture", 0, 0, 0, 0, 0, 0, {48, 32}, {0, 0}},
        {"beyond the picture is clipped", 40, 40, 40, 24, 80, 64, {40, 40}, {40, 24}},
        {"negative corner is clipped", 10, 10, -5, -5, 5, 5, {10, 10}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<Picture> r = copyRect(p, c.w, c.h, c.left, c.top, c.right, c.bottom);
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_EQ(r->image().size(), c.size);
        EXPECT_EQ(at(*r, 0, 0), at(p, c.from.x(), c.from.y()));
        EXPECT_EQ(at(*r, 3, 4), at(p, c.from.x() + 3, c.from.y() + 4));
    }
    // The clipped part that has no source pixels is white.
    const Result<Picture> clipped = copyRect(p, 40, 40, 40, 24, 80, 64);
    EXPECT_EQ(at(*clipped, 8, 0), qRgb(255, 255, 255));
    EXPECT_EQ(at(*clipped, 0, 8), qRgb(255, 255, 255));
    // A rectangle without pixels leaves the caller's picture as it is.
    EXPECT_FALSE(copyRect(p, 0, 0, 5, 5, 5, 9).ok());
    EXPECT_FALSE(copyRect(p, 10, 10, 100, 100, 120, 120).ok());
}

TEST(ImagingOperations, ResampleHitsTheExactSizeAndAveragesOnReduction) {
    // A one-pixel checkerboard defeats point sampling: picking single pixels would give black or
    // white, so greys near 128 show that source pixels were averaged.
    QImage checker(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
    const Result<Picture> small = resample(Picture::fromImage(checker), 37, 23);
    ASSERT_TRUE(small.ok());
    EXPECT_EQ(small->image().size(), QSize(37, 23));
    EXPECT_EQ(small->image().format(), QImage::Format_RGB32);
    // A one-pixel checkerboard reduced by 10 is an even grey, not a pattern.
    for (int y = 1; y < 22; ++y)
        for (int x = 1; x < 36; ++x)
            EXPECT_NEAR(qGray(at(*small, x, y)), 128, 20) << x << "," << y;

    // Going from 16 x 16 to 801 x 3 stretches one axis and shrinks the other in one call.
    const Result<Picture> big = resample(blocks(2, 2), 801, 3);
    ASSERT_TRUE(big.ok());
    EXPECT_EQ(big->image().size(), QSize(801, 3));
    EXPECT_FALSE(resample(blocks(1, 1), 0, 5).ok());
}

TEST(ImagingOperations, PlaceCopiesPixelForPixelAndCutsAtTheEdges) {
    // Picture::filled without a colour gives white here, as the check at (14, 5) relies on.
    const Picture canvas = Picture::filled(20, 10);
    const Picture part = Picture::filled(8, 8, qRgb(0, 100, 0));
    // At (15, 5) the 8 x 8 part would reach (22, 12); on the 20 x 10 canvas it is cut to columns
    // 15 to 19 and rows 5 to 9.
    const Result<Picture> r = place(canvas, part, 15, 5);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->image().size(), QSize(20, 10));
    EXPECT_EQ(at(*r, 15, 5), qRgb(0, 100, 0));
    EXPECT_EQ(at(*r, 19, 9), qRgb(0, 100, 0));
    EXPECT_EQ(at(*r, 14, 5), qRgb(255, 255, 255));
    EXPECT_EQ(at(canvas, 15, 5), qRgb(255, 255, 255)) << "the input canvas is unchanged";
    // At (-4, -4) only the part's lower-right 4 x 4 lands, covering (0, 0) to (3, 3).
    const Result<Picture> left = place(canvas, part, -4, -4);
    EXPECT_EQ(at(*left, 3, 3), qRgb(0, 100, 0));
    EXPECT_EQ(at(*left, 4, 4), qRgb(255, 255, 255));
}

TEST(ImagingOperations, DrawTextIsBlackOnAnOpaqueWhiteBoxClippedAtTheEdge) {
    const Picture grey = Picture::filled(200, 40, qRgb(128, 128, 128));
    const Result<Picture> r = drawText(grey, 10, 20, QStringLiteral("© Sammler 2024"));
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    int black = 0, white = 0;
    // touched grows to the bounding box of every pixel that is no longer the background grey, so
    // its top-left shows that (x, y) is the box's top-left corner.
    QRect touched;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb c = at(*r, x, y);
            if (c == qRgb(128, 128, 128))
                continue;
            touched |= QRect(x, y, 1, 1);
            // Counting both kinds shows dark glyphs drawn on an opaque white box, not text laid
            // over the grey.
            black += qGray(c) < 60;
            white += c == qRgb(255, 255, 255);
        }
    EXPECT_GT(black, 10);
    EXPECT_GT(white, 10);
    EXPECT_EQ(touched.topLeft(), QPoint(10, 20));
    EXPECT_GE(touched.height(), 11);
    EXPECT_LE(touched.height(), 16);
    // At the edge: cut, same size, nothing outside changes.
    const Result<Picture> edge = drawText(grey, 190, 35, QStringLiteral("abgeschnitten"));
    ASSERT_TRUE(edge.ok());
    EXPECT_EQ(edge->image().size(), QSize(200, 40));
    // (189, 39) lies left of a box that starts at (190, 35), so it must keep the grey.
    EXPECT_EQ(at(*edge, 189, 39), qRgb(128, 128, 128));
    // Empty text leaves the picture unchanged.
    EXPECT_EQ(drawText(grey, 0, 0, QString())->image(), grey.image());
}

TEST(ImagingOperations, SharpenRaisesEdgeContrastAndKeepsFlatAreas) {
    // A vertical step from 100 to 150 between columns 9 and 10, the same in every row.
    QImage step(20, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            step.setPixel(x, y, x < 10 ? qRgb(100, 100, 100) : qRgb(150, 150, 150));
    const Result<Picture> r = sharpen(Picture::fromImage(step));
    ASSERT_TRUE(r.ok());
    // Beside the step the dark side must drop below 100 and the bright side rise above 150.
    EXPECT_LT(qRed(at(*r, 9, 5)), 100);
    EXPECT_GT(qRed(at(*r, 10, 5)), 150);
    // Columns 3 and 16 lie far enough from the step to keep exactly their flat values.
    EXPECT_EQ(at(*r, 3, 5), qRgb(100, 100, 100));
    EXPECT_EQ(at(*r, 16, 5), qRgb(150, 150, 150));
    // Sharpening again sharpens on top.
    const Result<Picture> again = sharpen(*r);
    // A second pass pushes the dark side lower still.
    EXPECT_LT(qRed(at(*again, 9, 5)), qRed(at(*r, 9, 5)));
}

// The column is one pixel wide and spans many JPEG block rows; a taller one
// would only make the 33-degree turn's bounding box, and the test, slower.
TEST(ImagingOperations, OnePixelAndOneColumnPicturesGoThroughEveryOperation) {
    for (const QSize size : {QSize(1, 1), QSize(1, 1000)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        // A 1 x 1 picture and a 1 x 1000 column, so every operation meets a side of a single
        // pixel.
        const Picture p = Picture::filled(size.width(), size.height(), qRgb(200, 10, 10));
        const Result<QByteArray> bytes = encode(p);
        ASSERT_TRUE(bytes.ok());
        EXPECT_EQ(decodeMemory(*bytes)->image().size(), size);
        EXPECT_EQ(resample(p, 3, 3)->image().size(), QSize(3, 3));
        EXPECT_EQ(resample(p, 1, 1)->image().size(), QSize(1, 1));
        EXPECT_EQ(rotate(p, 90)->image().size(), size.transposed());
        // Turning the picture left and back gives back the exact pixels.
        EXPECT_EQ(rotate(rotate(p, 90).value(), -90)->image(), p.image());
        EXPECT_TRUE(rotate(p, 33).ok());
        // All-zero arguments copy the whole picture; a 1 x 1 rectangle at the corner keeps one
        // pixel.
        EXPECT_EQ(copyRect(p, 0, 0, 0, 0, 0, 0)->image(), p.image());
        EXPECT_EQ(copyRect(p, 1, 1, 0, 0, 1, 1)->image().size(), QSize(1, 1));
        EXPECT_EQ(place(p, p, 0, 0)->image(), p.image());
        // Text on a picture smaller than one glyph is clipped, and the picture keeps its size.
        EXPECT_EQ(drawText(p, 0, 0, "x")->image().size(), size);
        EXPECT_EQ(sharpen(p)->image(), p.image()) << "a flat picture has no edges";
    }
}
