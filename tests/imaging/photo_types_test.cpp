// TIFF (focus stacking) and HEIF (phones) through probe and decode: the kinds
// collectors' files come in, their colours, and files that are damaged or
// announce more than they hold.
#include "imaging/imaging.h"
#include "imaging/photo_readers.h"
#include "jpeg_fixtures.h"
#include "tests/support/photo_fixtures.h"
#include "tests/support/temp_dir.h"

#include <QBuffer>
#include <QColorSpace>
#include <QColorTransform>
#include <QFile>
#include <QTransform>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cmath>
#include <functional>

using namespace triptona;
using namespace triptona::imaging;
using namespace triptona::test;

namespace {

// Decoded pixels may still carry an alpha byte, so it is forced to 0xff here and every comparison
// in this file sees only red, green and blue.
QRgb at(const Picture& p, int x, int y) { return p.image().pixel(x, y) | 0xff000000u; }

// Takes the largest of the three absolute channel differences and ignores alpha; for example, (10,
// 20, 30) against (12, 15, 30) gives max(2, 5, 0) = 5.
int channelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

::testing::AssertionResult near(QRgb found, QRgb wanted, int tolerance) {
    // A tolerance of 0 asks for an exact match; on failure the message lists both colours and the
    // difference so a failing case can be read without a debugger.
    const int d = channelDifference(found, wanted);
    if (d <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "found " << qRed(found) << "," << qGreen(found) << "," << qBlue(found) << " wanted "
           << qRed(wanted) << "," << qGreen(wanted) << "," << qBlue(wanted) << " (difference " << d
           << ")";
}

// The IFD entry of tag in a little-endian TIFF's first directory set to value.
void patchTag(QByteArray& tiff, int tag, uint32_t value) {
    // Both readers are little-endian; the uchar cast keeps bytes of 0x80 and above from
    // sign-extending into the higher bits.
    auto u16 = [&](qsizetype i) { return int(uchar(tiff[i])) | int(uchar(tiff[i + 1])) << 8; };
    auto u32 = [&](qsizetype i) { return qsizetype(u16(i)) | qsizetype(u16(i + 2)) << 16; };
    // As an ASSERT inside a void helper, a failure here ends only this helper; the calling test
    // goes on with the unpatched bytes.
    ASSERT_EQ(tiff.left(2), "II");
    // Bytes 4 to 7 of a classic TIFF hold the offset of the first directory.
    const qsizetype ifd = u32(4);
    // The directory starts with a 16-bit entry count; each entry follows as 12 bytes: tag, type,
    // count, then the value or its offset at +8.
    const int entries = u16(ifd);
    for (int e = 0; e < entries; ++e) {
        // Entry e lies at ifd + 2 + 12·e; the first entry is at ifd + 2, just after the count.
        const qsizetype entry = ifd + 2 + qsizetype(e) * 12;
        if (u16(entry) != tag)
            continue;
        // The value is written into the entry itself, so this only works for tags holding a single
        // value, such as StripOffsets of a one-strip file; a SHORT takes the low two bytes, a LONG
        // all four.
        const int type = u16(entry + 2);
        tiff[entry + 8] = char(value & 0xff);
        tiff[entry + 9] = char((value >> 8) & 0xff);
        if (type == TIFF_LONG) {
            tiff[entry + 10] = char((value >> 16) & 0xff);
            tiff[entry + 11] = char((value >> 24) & 0xff);
        }
        return;
    }
    // Reached only when the directory has no entry for the tag, so a misspelled or absent tag
    // fails the test instead of silently leaving the file unchanged.
    FAIL() << "no tag " << tag;
}

// The ICC bytes Qt builds for Display P3, embedded in the TIFF and HEIF test files as their colour
// profile.
QByteArray p3Profile() { return QColorSpace(QColorSpace::DisplayP3).iccProfile(); }

// What an sRGB program should show for a Display P3 colour.
QRgb p3InSrgb(QRgb p3) {
    // The expected colour comes from Qt's own P3-to-sRGB transform, so the decoder's conversion is
    // checked against it within a small tolerance instead of against fixed numbers.
    return QColorSpace(QColorSpace::DisplayP3)
        .transformationToColorSpace(QColorSpace::SRgb)
        .map(p3);
}

} // namespace

// ---------------------------------------------------------------------------
// TIFF

TEST(Tiff, KindsOfTheFirstPageDecodeToTheirPixels) {
    // 16-bit samples: 0xFF00 is 254.01 in 8 bits (cutting to the high byte
    // would give 255), 0x01C0 is 1.74 (2, not 1), 257 * v is exactly v.
    const auto sixteen = [](int x, int) {
        // Red 0xFF00 is 65280 / 257 = 254.01, so 254; green 0x01C0 is 448 / 257 = 1.74, so 2; blue
        // x·30·257 becomes exactly 30·x, so at x = 2 it is 60; alpha 0xFFFF is fully opaque.
        return std::array<uint32_t, 4>{0xFF00u, 0x01C0u, uint32_t(x * 30 * 257), 0xFFFFu};
    };
    // Each case names a layout, the size probe and decode must report, and sample points with
    // their expected colours; tolerance defaults to 0, an exact match.
    struct Case {
        const char* name;
        TiffLayout layout;
        QSize size;
        std::vector<std::pair<QPoint, QRgb>> pixels;
        int tolerance = 0;
    };
    // Starts from a default TiffLayout and applies one change, so each case states only what
    // differs; the expected colours of the default pattern follow red = 30·x, green = 40·y, blue =
    // 200, e.g. (3, 2) gives (90, 80, 200).
    const auto changed = [](auto change) {
        TiffLayout s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"8-bit RGB, uncompressed",
         {},
         {8, 6},
         {{{3, 2}, qRgb(90, 80, 200)}, {{0, 0}, qRgb(0, 0, 200)}}},
        {"8-bit RGB, LZW with predictor",
         changed([](TiffLayout& s) {
             // Predictor 2 stores horizontal differences, so the decoder must undo them after LZW
             // to get (7, 5) back as (210, 200, 200).
             s.compression = COMPRESSION_LZW;
             s.predictor = 2;
         }),
         {8, 6},
         {{{7, 5}, qRgb(210, 200, 200)}}},
        {"8-bit RGB, PackBits",
         changed([](TiffLayout& s) { s.compression = COMPRESSION_PACKBITS; }),
         {8, 6},
         {{{5, 1}, qRgb(150, 40, 200)}}},
        {"16-bit RGB, Deflate with predictor, rounded",
         changed([&](TiffLayout& s) {
             // With the sixteen pattern, point (2, 3) must come out as (254, 2, 60), which tells
             // rounding apart from taking the high byte.
             s.bits = 16;
             s.compression = COMPRESSION_ADOBE_DEFLATE;
             s.predictor = 2;
             s.pixel = sixteen;
         }),
         {8, 6},
         {{{2, 3}, qRgb(254, 2, 60)}}},
        {"16-bit RGB in 16 x 16 tiles, the last ones partly outside",
         changed([&](TiffLayout& s) {
             // 20 x 18 pixels in 16 x 16 tiles make a 2 x 2 grid whose right column and bottom row
             // hold only 4 and 2 pixels of picture; (19, 17) gives red 19·12 = 228, green 17·14 =
             // 238, blue 0xFF00 as 254.
             s.bits = 16;
             s.width = 20;
             s.height = 18;
             s.tile = 16;
             s.compression = COMPRESSION_LZW;
             s.pixel = [](int x, int y) {
                 return std::array<uint32_t, 4>{uint32_t(x * 12 * 257), uint32_t(y * 14 * 257),
                                                0xFF00u, 0u};
             };
         }),
         {20, 18},
         {{{19, 17}, qRgb(228, 238, 254)}, {{16, 3}, qRgb(192, 42, 254)}}},
        {"16-bit grey, LZW",
         changed([&](TiffLayout& s) {
             // One sample per pixel takes the first channel, 0xFF00, so every pixel is grey 254.
             s.bits = 16;
             s.samples = 1;
             s.photometric = PHOTOMETRIC_MINISBLACK;
             s.compression = COMPRESSION_LZW;
             s.pixel = sixteen;
         }),
         {8, 6},
         {{{1, 1}, qRgb(254, 254, 254)}}},
        {"8-bit grey, white is zero",
         changed([](TiffLayout& s) {
             // White-is-zero inverts the value: the first channel at x = 2 is 60, shown as 255 −
             // 60 = 195.
             s.samples = 1;
             s.photometric = PHOTOMETRIC_MINISWHITE;
         }),
         {8, 6},
         {{{2, 0}, qRgb(195, 195, 195)}}},
        {"8-bit RGB with alpha, laid onto white",
         changed([](TiffLayout& s) {
             // Columns below 4 are opaque and keep their colour; the rest have alpha 0 and become
             // plain white.
             s.samples = 4;
             s.pixel = [](int x, int) {
                 return std::array<uint32_t, 4>{200, 30, 30, x < 4 ? 255u : 0u};
             };
         }),
         {8, 6},
         {{{0, 0}, qRgb(200, 30, 30)}, {{6, 0}, qRgb(255, 255, 255)}}},
        {"8-bit RGB with premultiplied alpha, half covered",
         changed([](TiffLayout& s) {
             // Premultiplied samples are laid onto white as value + 255·(1 − 128/255): 100 + 127 =
             // 227 and 15 + 127 = 142, hence the tolerance of 1.
             s.samples = 4;
             s.extra = EXTRASAMPLE_ASSOCALPHA;
             s.pixel = [](int, int) { return std::array<uint32_t, 4>{100, 15, 15, 128}; };
         }),
         {8, 6},
         {{{3, 3}, qRgb(227, 142, 142)}},
         1},
        {"8-bit palette, through libtiff's RGBA reader",
         changed([](TiffLayout& s) {
             s.samples = 1;
             s.photometric = PHOTOMETRIC_PALETTE;
         }),
         {8, 6},
         {{{4, 0}, qRgb(120, 135, 128)}}},
        {"16-bit RGB with alpha in one Deflate strip of all rows",
         changed([&](TiffLayout& s) {
             // Alpha 0xFFFF keeps every pixel opaque, so the result must equal the 16-bit RGB case
             // at the same point; rowsPerStrip 6 puts all six rows in one strip.
             s.bits = 16;
             s.samples = 4;
             s.compression = COMPRESSION_ADOBE_DEFLATE;
             s.rowsPerStrip = 6;
             s.pixel = sixteen;
         }),
         {8, 6},
         {{{2, 3}, qRgb(254, 2, 60)}}},
        {"8-bit CMYK, through libtiff's RGBA reader",
         changed([](TiffLayout& s) {
             // Cyan 0, magenta 255, yellow 0: with no black (x < 4) that is magenta (255, 0, 255);
             // with full black (x ≥ 4) it is (0, 0, 0).
             s.samples = 4;
             s.photometric = PHOTOMETRIC_SEPARATED;
             s.pixel = [](int x, int) {
                 return std::array<uint32_t, 4>{0, 255, 0, x < 4 ? 0u : 255u};
             };
         }),
         {8, 6},
         {{{1, 1}, qRgb(255, 0, 255)}, {{5, 1}, qRgb(0, 0, 0)}}},
        // libtiff's RGBA reader multiplies an unassociated alpha in; laid onto
        // white, 200 at half cover is 227, not 177.
        {"8-bit RGB with alpha in planes of their own, through the RGBA reader, half covered",
         changed([](TiffLayout& s) {
             // 200, 100 and 50 at cover 128 become about 100, 50 and 25 after multiplying, plus
             // 127 of white: 227, 177, 152.
             s.samples = 4;
             s.planes = true;
             s.pixel = [](int, int) { return std::array<uint32_t, 4>{200, 100, 50, 128}; };
         }),
         {8, 6},
         {{{3, 3}, qRgb(227, 177, 152)}},
         1},
        {"two pages: the first",
         changed([](TiffLayout& s) { s.secondPage = true; }),
         {8, 6},
         {{{3, 2}, qRgb(90, 80, 200)}}},
        {"turned by its orientation tag (6: turn right to view)",
         changed([](TiffLayout& s) { s.orientation = ORIENTATION_RIGHTTOP; }),
         {6, 8},
         // Stored (x, 0) is shown at (5, x), stored (0, y) at (5 - y, 0).
         {{{5, 3}, qRgb(90, 0, 200)}, {{3, 0}, qRgb(0, 80, 200)}}},
        {"Display P3 profile, converted to sRGB",
         changed([](TiffLayout& s) {
             // Every pixel is the same P3 colour, so any sample point works; the tolerance of 2
             // leaves room for rounding in the conversion.
             s.icc = p3Profile();
             s.pixel = [](int, int) { return std::array<uint32_t, 4>{200, 30, 30, 255}; };
         }),
         {8, 6},
         {{{1, 1}, p3InSrgb(qRgb(200, 30, 30))}},
         2},
    };
    // For each layout the probe must already report the shown size, and the decode must give that
    // size and the listed colours.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray tiff = writeTiff(c.layout);
        const Result<ProbeInfo> info = probeMemory(tiff);
        ASSERT_TRUE(info.ok()) << info.message().toStdString();
        EXPECT_EQ(QSize(info->width, info->height), c.size);
        const Result<Picture> picture = decodeMemory(tiff);
        ASSERT_TRUE(picture.ok()) << picture.message().toStdString();
        ASSERT_EQ(QSize(picture->width(), picture->height()), c.size);
        for (const auto& [point, colour] : c.pixels)
            EXPECT_TRUE(near(at(*picture, point.x(), point.y()), colour, c.tolerance))
                << point.x() << "," << point.y();
    }
}

namespace {

// The stored picture as its orientation tag says it is shown, by Qt's own
// turns and mirrors.
QImage shownAs(const QImage& stored, int orientation) {
    // Qt's rotate(90) turns clockwise in image coordinates, with y pointing down; values 5 and 7
    // combine a turn with a mirror, and 1 or any unknown value returns the stored picture
    // unchanged.
    const QTransform clockwise = QTransform().rotate(90);
    switch (orientation) {
    case 2: return stored.mirrored(true, false);
    case 3: return stored.mirrored(true, true);
    case 4: return stored.mirrored(false, true);
    case 5: return stored.transformed(clockwise).mirrored(true, false);
    case 6: return stored.transformed(clockwise);
    case 7: return stored.transformed(clockwise).mirrored(false, true);
    case 8: return stored.transformed(QTransform().rotate(270));
    default: return stored;
    }
}

} // namespace

// The pixels are put where the orientation shows them as they are decoded,
// in bands of rows or tile by tile.
TEST(Tiff, EveryOrientationShowsThePictureAsQtTurnsIt) {
    // 1100 · 1000 pixels at 4 bytes each are 4,400,000 bytes, more than 4 MiB = 4,194,304, so the
    // strips are turned in at least two bands.
    TiffLayout strips; // 1100 x 1000: more than one band of 4 MiB of pixels
    strips.width = 1100;
    strips.height = 1000;
    strips.rowsPerStrip = 7;
    strips.compression = COMPRESSION_LZW;
    // Red and green repeat every 256 pixels, and blue tells the 256 x 256 blocks apart (x / 256 ·
    // 32 + y / 256), so a pixel placed in the wrong block shows a different colour.
    strips.pixel = [](int x, int y) {
        return std::array<uint32_t, 4>{uint32_t(x % 256), uint32_t(y % 256),
                                       uint32_t(x / 256 * 32 + y / 256), 255};
    };
    // 40 x 24 in 16-pixel tiles is 3 x 2 tiles, the last column and row half outside; alpha (x +
    // y)·1000 reaches at most 62,000, so some alpha varies in every tile.
    TiffLayout tiles; // tiles reaching past both edges, alpha laid onto white
    tiles.width = 40;
    tiles.height = 24;
    tiles.tile = 16;
    tiles.bits = 16;
    tiles.samples = 4;
    tiles.pixel = [](int x, int y) {
        return std::array<uint32_t, 4>{uint32_t(x * 1500), uint32_t(y * 2500), 0x8000u,
                                       uint32_t((x + y) * 1000)};
    };
    // The layout is copied per pass, so setting its orientation below leaves strips and tiles
    // untouched.
    for (TiffLayout layout : {strips, tiles}) {
        SCOPED_TRACE(layout.tile > 0 ? "tiles" : "strips");
        // The unturned decode is the reference: each orientation must show exactly what Qt's turn
        // of it shows.
        const Result<Picture> stored = decodeMemory(writeTiff(layout));
        ASSERT_TRUE(stored.ok()) << stored.message().toStdString();
        for (int orientation = 2; orientation <= 8; ++orientation) {
            SCOPED_TRACE(orientation);
            layout.orientation = orientation;
            const QByteArray tiff = writeTiff(layout);
            const QImage wanted =
                shownAs(stored->image(), orientation).convertToFormat(QImage::Format_RGB32);
            const Result<ProbeInfo> info = probeMemory(tiff);
            ASSERT_TRUE(info.ok()) << info.message().toStdString();
            EXPECT_EQ(QSize(info->width, info->height), wanted.size());
            const Result<Picture> shown = decodeMemory(tiff);
            ASSERT_TRUE(shown.ok()) << shown.message().toStdString();
            // QImage equality compares every pixel, so no tolerance is allowed; both sides are
            // brought to RGB32 first.
            EXPECT_TRUE(shown->image().convertToFormat(QImage::Format_RGB32) == wanted);
        }
    }
}

// libtiff's RGBA reader takes these kinds in TIFFRGBAImageOK but has no
// conversion for them; the probe refuses them as the decoding does.
TEST(Tiff, KindsThatAreNotReadAreRefusedByTheProbeAlready) {
    // The same helper as in the first TIFF test: a default layout with one change.
    const auto changed = [](auto change) {
        TiffLayout s;
        change(s);
        return s;
    };
    const struct {
        const char* name;
        TiffLayout layout;
    } cases[] = {
        {"16-bit CMYK", changed([](TiffLayout& s) {
             s.bits = 16;
             s.samples = 4;
             s.photometric = PHOTOMETRIC_SEPARATED;
         })},
        {"16-bit CMYK with alpha", changed([](TiffLayout& s) {
             s.bits = 16;
             s.samples = 5;
             s.photometric = PHOTOMETRIC_SEPARATED;
         })},
        {"16-bit palette", changed([](TiffLayout& s) {
             s.bits = 16;
             s.samples = 1;
             s.photometric = PHOTOMETRIC_PALETTE;
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray tiff = writeTiff(c.layout);
        const Result<ProbeInfo> info = probeMemory(tiff);
        ASSERT_FALSE(info.ok());
        // The probe must already refuse these kinds, with the same message the decode gives
        // afterwards.
        EXPECT_TRUE(info.message().startsWith("TIFF-Bild dieser Art wird nicht unterstützt ("))
            << info.message().toStdString();
        const Result<Picture> picture = decodeMemory(tiff);
        ASSERT_FALSE(picture.ok());
        EXPECT_EQ(picture.message(), info.message());
    }
}

// The file carries a P3 profile, so the probe must report it as converted, and its byte count must
// match the file's size.
TEST(Tiff, ThroughThePathAsThroughMemory) {
    TempDir dir;
    TiffLayout layout;
    layout.bits = 16;
    layout.compression = COMPRESSION_LZW;
    layout.icc = p3Profile();
    dir.write("stapel.tif", writeTiff(layout));
    const Result<ProbeInfo> info = probe(dir.file("stapel.tif"));
    ASSERT_TRUE(info.ok()) << info.message().toStdString();
    EXPECT_EQ(info->width, 8);
    EXPECT_EQ(info->bytes, dir.read("stapel.tif").size());
    EXPECT_EQ(info->profile.use, ProfileUse::Converted);
    const Result<Picture> byPath = decode(dir.file("stapel.tif"));
    const Result<Picture> byBytes = decodeMemory(dir.read("stapel.tif"));
    ASSERT_TRUE(byPath.ok() && byBytes.ok());
    EXPECT_EQ(byPath->image(), byBytes->image());
    // decodeInto fills an image made beforehand at the picture's size and format; its pixels must
    // equal the in-memory decode.
    QImage into(8, 6, QImage::Format_RGB32);
    ASSERT_TRUE(decodeInto(dir.file("stapel.tif"), into).ok());
    EXPECT_EQ(into, byBytes->image());
}

// A 16-bit PNG goes through Qt's reader and is rounded the same way; one
// with alpha is laid onto white after the rounding, as an 8-bit one is.
TEST(Tiff, SixteenBitPngIsRoundedAlike) {
    // 0x8000 is 32768 / 257 = 127.5, rounded to 128; alpha 0x8080 is 32896 / 257 = 128, about half
    // cover.
    const struct {
        const char* name;
        QImage::Format format;
        QRgba64 colour;
        QRgb expected;
        int tolerance;
    } cases[] = {
        {"RGB", QImage::Format_RGBX64, QRgba64::fromRgba64(0xFF00, 0x01C0, 0x8000, 0xFFFF),
         qRgb(254, 2, 128), 0},
        // 254 * 0.5 + 127.5, 2 * 0.5 + 127.5, 128 * 0.5 + 127.5
        {"RGBA, half covering", QImage::Format_RGBA64,
         QRgba64::fromRgba64(0xFF00, 0x01C0, 0x8000, 0x8080), qRgb(255, 128, 191), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole 4 x 4 image has one colour, so pixel (1, 1) stands for all of them.
        QImage wide(4, 4, c.format);
        wide.fill(QColor::fromRgba64(c.colour));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(wide.save(&buffer, "PNG"));
        const Result<Picture> picture = decodeMemory(png);
        ASSERT_TRUE(picture.ok()) << picture.message().toStdString();
        EXPECT_TRUE(near(at(*picture, 1, 1), c.expected, c.tolerance));
    }
}

TEST(Tiff, FilesThatCannotHoldWhatTheyAnnounceAreRefusedBeforeReading) {
    // plain is the default 8 x 6 layout.
    const QByteArray plain = writeTiff({});
    // 64 x 64 pixels in a single strip keep StripOffsets as one value inside its entry, where
    // patchTag can rewrite it.
    TiffLayout bigLayout;
    bigLayout.width = 64;
    bigLayout.height = 64;
    bigLayout.rowsPerStrip = 64;
    const QByteArray big = writeTiff(bigLayout);
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* message; // a part of the refusal
        qint64 maxPixels = kDefaultPixelCap;
    };
    // 60000 x 60000 is 3.6 billion pixels, far above the default cap, while the file holds only
    // the 8 x 6 pixels.
    QByteArray huge = plain;
    patchTag(huge, TIFFTAG_IMAGEWIDTH, 60000);
    patchTag(huge, TIFFTAG_IMAGELENGTH, 60000);
    // 4000 · 3000 = 12,000,000 pixels in one strip of 3000 rows, but the strip holds only 64 · 64
    // · 3 = 12,288 bytes.
    QByteArray hollow = big; // 12 megapixels announced, 12 kB of strips
    patchTag(hollow, TIFFTAG_IMAGEWIDTH, 4000);
    patchTag(hollow, TIFFTAG_IMAGELENGTH, 3000);
    patchTag(hollow, TIFFTAG_ROWSPERSTRIP, 3000);
    QByteArray beyond = big;
    // The strip now starts 100 bytes before the end of the file, while it needs 12,288 bytes.
    patchTag(beyond, TIFFTAG_STRIPOFFSETS, uint32_t(big.size() - 100));
    TiffLayout tiled;
    tiled.tile = 16;
    tiled.width = 20;
    tiled.height = 18;
    // A 4096 x 4096 tile holds about 16.7 million pixels for a picture of 360.
    QByteArray hugeTiles = writeTiff(tiled); // 4096 x 4096 tiles for 20 x 18 pixels
    patchTag(hugeTiles, TIFFTAG_TILEWIDTH, 4096);
    patchTag(hugeTiles, TIFFTAG_TILELENGTH, 4096);
    TiffLayout floats;
    floats.bits = 32;
    floats.floatSamples = true;
    // "beyond the cap" sets a cap of 40 pixels against 8 x 6 = 48; the other cases keep the
    // default cap.
    const Case cases[] = {
        {"beyond the cap", plain, "Bild zu groß: 8 x 6 Pixel", 40},
        {"60000 x 60000 announced", huge, "Bild zu groß: 60000 x 60000 Pixel"},
        {"strips too small for the pixels", hollow, "TIFF-Datei ist unvollständig"},
        {"the strip lies past the end", beyond, "TIFF-Datei ist unvollständig"},
        {"cut in the strips", big.left(big.size() / 2), "TIFF-Datei ist"},
        {"garbage after the signature", QByteArray("II*\0", 4) + QByteArray(60, '\x7f'),
         "TIFF-Datei ist fehlerhaft"},
        {"floating-point samples", writeTiff(floats), "TIFF"},
        {"tiles far larger than the picture", hugeTiles,
         "TIFF-Datei ist fehlerhaft (Kacheln von 4096 x 4096 Pixel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DecodeOptions options;
        options.maxPixels = c.maxPixels;
        const Result<Picture> picture = decodeMemory(c.bytes, options);
        ASSERT_FALSE(picture.ok());
        EXPECT_TRUE(picture.message().contains(QString::fromUtf8(c.message)))
            << picture.message().toStdString();
        // probeMemory gets no options here, so the probe is checked only where the default cap
        // applies.
        if (c.maxPixels == kDefaultPixelCap) {
            EXPECT_FALSE(probeMemory(c.bytes).ok());
        }
    }
}

// Every cut and every flipped byte gives a picture or a message.
// Found by the fuzzer: a TIFF of 514 bytes in old-style JPEG compression,
// whose codec reads its stored bytes itself; libtiff aborted the program when
// the decoder gave it a buffer for them. Now it is answered like any file.
TEST(Tiff, OldStyleJpegIsAnsweredWithoutAnAbort) {
    // The fixture directory comes from a build-time macro.
    QFile file(QStringLiteral(TRIPTONA_IMAGING_FIXTURES "/fuzz-tiff-old-style-jpeg.tif"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray tiff = file.readAll();
    const auto probed = probeMemory(tiff);
    const auto decoded = decodeMemory(tiff);
    // Either answer is allowed; a decoded picture must match the probed size, and a refusal must
    // be a TIFF message.
    if (decoded.ok()) {
        ASSERT_TRUE(probed.ok());
        EXPECT_EQ(QSize(decoded->width(), decoded->height()), QSize(probed->width, probed->height));
    } else {
        EXPECT_TRUE(decoded.message().startsWith("TIFF-")) << decoded.message().toStdString();
    }
}

TEST(Tiff, DamagedFilesNeverCrash) {
    TiffLayout layout;
    layout.bits = 16;
    layout.compression = COMPRESSION_LZW;
    layout.width = 40;
    layout.height = 30;
    const QByteArray tiff = writeTiff(layout);
    // The cuts start at 0, so an empty input is tried too; every seventh length follows up to the
    // full file.
    for (qsizetype cut = 0; cut < tiff.size(); cut += 7) {
        const Result<Picture> picture = decodeMemory(tiff.left(cut));
        EXPECT_TRUE(picture.ok() || !picture.message().isEmpty()) << cut;
    }
    // Every fifth byte is inverted in its own copy; a file that still decodes must stay within the
    // default pixel cap.
    for (qsizetype i = 0; i < tiff.size(); i += 5) {
        QByteArray flipped = tiff;
        flipped[i] = char(~flipped[i]);
        const Result<Picture> picture = decodeMemory(flipped);
        if (picture.ok()) {
            EXPECT_LE(picture->width() * qint64(picture->height()), kDefaultPixelCap);
        } else {
            EXPECT_FALSE(picture.message().isEmpty()) << i;
        }
    }
}

// ---------------------------------------------------------------------------
// HEIF

namespace {

// GTEST_SKIP returns from the test, so the macro must be the first statement of a test that needs
// to write HEIF files.
#define SKIP_WITHOUT_HEIF_ENCODER()                                                                \
    if (!canEncodeHeif())                                                                          \
    GTEST_SKIP() << "this libheif has no HEVC encoder to make test files"

// Four flat quadrants, so that the lossy codecs keep their centres.
QImage quadrants(int width, int height) {
    // The colour index is (y·2/height)·2 + x·2/width: top left red, top right green, bottom left
    // blue, bottom right yellow; in 64 x 32, (40, 10) gives 0·2 + 1 = 1, green.
    QImage image(width, height, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(220, 40, 40), qRgb(40, 180, 60), qRgb(40, 60, 210),
                            qRgb(230, 220, 60)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colours[(y * 2 / height) * 2 + x * 2 / width]);
    return image;
}

std::vector<QPoint> quadrantCentres(QSize size) {
    const int w = size.width(), h = size.height();
    // Centres of the four quadrants, the points farthest from their edges; for 64 x 32 they are
    // (16, 8), (48, 8), (16, 24) and (48, 24).
    return {{w / 4, h / 4}, {3 * w / 4, h / 4}, {w / 4, 3 * h / 4}, {3 * w / 4, 3 * h / 4}};
}

} // namespace

// libheif applies the stored turning and mirroring; the result is the
// picture a JPEG with the same EXIF orientation shows.
TEST(Heif, ThePrimaryImageIsShownAsAJpegWithTheSameOrientation) {
    // Orientation 1 is included as the unturned case; each orientation is compared against a JPEG
    // decoded from the same picture with the same EXIF orientation.
    SKIP_WITHOUT_HEIF_ENCODER();
    const QImage image = quadrants(64, 32);
    const QByteArray jpeg = writeJpeg(image, JpegKind::Baseline);
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        HeifOptions made;
        made.orientation = orientation;
        const QByteArray heic = writeHeif(image, made);
        const Result<ProbeInfo> info = probeMemory(heic);
        ASSERT_TRUE(info.ok()) << info.message().toStdString();
        const Result<Picture> fromHeif = decodeMemory(heic);
        const Result<Picture> fromJpeg = decodeMemory(withOrientation(jpeg, orientation, false));
        ASSERT_TRUE(fromHeif.ok()) << fromHeif.message().toStdString();
        ASSERT_TRUE(fromJpeg.ok());
        const QSize size(fromJpeg->width(), fromJpeg->height());
        EXPECT_EQ(QSize(info->width, info->height), size);
        ASSERT_EQ(QSize(fromHeif->width(), fromHeif->height()), size);
        // Both files are lossy, so only the quadrant centres are compared, within 10 per channel.
        for (const QPoint& p : quadrantCentres(size))
            EXPECT_TRUE(near(at(*fromHeif, p.x(), p.y()), at(*fromJpeg, p.x(), p.y()), 10));
    }
}

TEST(Heif, AlphaIsLaidOntoWhite) {
    SKIP_WITHOUT_HEIF_ENCODER();
    // The left half is opaque blue; the right half is fully transparent and must come out white.
    QImage image(64, 32, QImage::Format_ARGB32);
    image.fill(qRgba(40, 60, 210, 255));
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    HeifOptions made;
    made.alpha = true;
    const Result<Picture> picture = decodeMemory(writeHeif(image, made));
    ASSERT_TRUE(picture.ok()) << picture.message().toStdString();
    EXPECT_TRUE(near(at(*picture, 10, 16), qRgb(40, 60, 210), 10));
    // White allows only 3, as transparent pixels need no colour from the lossy data.
    EXPECT_TRUE(near(at(*picture, 50, 16), qRgb(255, 255, 255), 3));
}

// A phone's Display P3 photo, by ICC profile or by colour description,
// shows the colours of its sRGB original as closely as a P3 JPEG does.
TEST(Heif, DisplayP3ColoursMatchTheOriginalAsAP3JpegsDo) {
    SKIP_WITHOUT_HEIF_ENCODER();
    // The sRGB original is turned pixel by pixel into P3 values; the JPEG gets those values and a
    // P3 colour space, saved at quality 90.
    const QImage original = quadrants(64, 64);
    // The same colours in Display P3 values.
    QImage p3 = original;
    const QColorTransform toP3 =
        QColorSpace(QColorSpace::SRgb).transformationToColorSpace(QColorSpace::DisplayP3);
    for (int y = 0; y < p3.height(); ++y)
        for (int x = 0; x < p3.width(); ++x)
            p3.setPixel(x, y, toP3.map(p3.pixel(x, y)));
    QImage tagged = p3;
    tagged.setColorSpace(QColorSpace::DisplayP3);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(tagged.save(&buffer, "JPEG", 90));

    // Gives the largest channel difference at the four centres against the sRGB original; a failed
    // decode is recorded and gives 0.
    auto worst = [&](const QByteArray& bytes) {
        const Result<Picture> picture = decodeMemory(bytes);
        EXPECT_TRUE(picture.ok()) << picture.message().toStdString();
        int d = 0;
        if (picture.ok())
            for (const QPoint& p : quadrantCentres(original.size()))
                d = std::max(d, channelDifference(at(*picture, p.x(), p.y()), original.pixel(p)));
        return d;
    };
    const int fromJpeg = worst(jpeg);
    HeifOptions byProfile;
    byProfile.icc = p3Profile();
    HeifOptions byDescription;
    byDescription.nclx = std::pair{12, 13}; // P3 primaries (SMPTE EG 432-1), sRGB curve
    const int fromProfile = worst(writeHeif(p3, byProfile));
    const int fromDescription = worst(writeHeif(p3, byDescription));
    // Unconverted, the P3 values are far off.
    int unconverted = 0;
    // Read as sRGB without conversion, the P3 values differ from the original by more than 20, so
    // a decoder that skipped conversion would fail the checks below.
    for (const QPoint& p : quadrantCentres(original.size()))
        unconverted = std::max(unconverted, channelDifference(p3.pixel(p), original.pixel(p)));
    EXPECT_GT(unconverted, 20);
    // The HEIF decodes may be off by at most 3 more than the P3 JPEG, by profile and by colour
    // description alike.
    EXPECT_LE(fromJpeg, 6);
    EXPECT_LE(fromProfile, fromJpeg + 3);
    EXPECT_LE(fromDescription, fromJpeg + 3);
    const Result<ProbeInfo> info = probeMemory(writeHeif(p3, byDescription));
    ASSERT_TRUE(info.ok());
    // A colour description without an ICC profile is still reported as converted.
    EXPECT_EQ(info->profile.use, ProfileUse::Converted);
}

TEST(Heif, ThumbnailsComeFromTheEmbeddedOneWhenItIsLargeEnough) {
    SKIP_WITHOUT_HEIF_ENCODER();
    // The picture is red and the thumbnail blue, so the colour at (50, 50) tells which one was
    // decoded.
    QImage red(640, 480, QImage::Format_RGB32);
    red.fill(qRgb(220, 40, 40));
    QImage blue(640, 480, QImage::Format_RGB32);
    blue.fill(qRgb(40, 60, 210));
    HeifOptions made;
    made.thumbnail = blue; // told apart from the picture by its colour
    made.thumbnailBox = 160;
    const QByteArray heic = writeHeif(red, made);
    // With a 160 box the 640 x 480 thumbnail is 160 x 120; it is taken while minEdge is at most
    // its short edge of 120, so 121 and 0 give the full picture.
    struct Case {
        int minEdge;
        QSize size;
        QRgb colour;
    } cases[] = {{100, {160, 120}, qRgb(40, 60, 210)},
                 {120, {160, 120}, qRgb(40, 60, 210)},
                 {121, {640, 480}, qRgb(220, 40, 40)},
                 {0, {640, 480}, qRgb(220, 40, 40)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minEdge);
        DecodeOptions options;
        options.minEdge = c.minEdge;
        const Result<Picture> picture = decodeMemory(heic, options);
        ASSERT_TRUE(picture.ok()) << picture.message().toStdString();
        EXPECT_EQ(QSize(picture->width(), picture->height()), c.size);
        EXPECT_TRUE(near(at(*picture, 50, 50), c.colour, 8));
    }
}

TEST(Heif, ThroughThePathAsThroughMemory) {
    SKIP_WITHOUT_HEIF_ENCODER();
    TempDir dir;
    // The file is written with a phone-style name and upper-case extension.
    dir.write("IMG_0001.HEIC", writeHeif(quadrants(48, 32)));
    const Result<ProbeInfo> info = probe(dir.file("IMG_0001.HEIC"));
    ASSERT_TRUE(info.ok()) << info.message().toStdString();
    EXPECT_EQ(QSize(info->width, info->height), QSize(48, 32));
    const Result<Picture> byPath = decode(dir.file("IMG_0001.HEIC"));
    ASSERT_TRUE(byPath.ok()) << byPath.message().toStdString();
    EXPECT_EQ(byPath->image(), decodeMemory(dir.read("IMG_0001.HEIC"))->image());
    QImage into(48, 32, QImage::Format_RGB32);
    ASSERT_TRUE(decodeInto(dir.file("IMG_0001.HEIC"), into).ok());
    EXPECT_EQ(into, byPath->image());
}

TEST(Heif, SizesAreCheckedAgainstTheCapBeforeDecoding) {
    SKIP_WITHOUT_HEIF_ENCODER();
    // 64 · 32 = 2048 pixels, over the cap of 2000; the message gives the cap in whole megapixels,
    // so as 0.
    const QByteArray heic = writeHeif(quadrants(64, 32));
    DecodeOptions options;
    options.maxPixels = 2000;
    const Result<Picture> picture = decodeMemory(heic, options);
    ASSERT_FALSE(picture.ok());
    EXPECT_EQ(picture.message(), "Bild zu groß: 64 x 32 Pixel (höchstens 0 Megapixel)");
}

// Cut, flipped or lying files: a picture or a German message, never a crash
// or a picture of a size nobody announced.
TEST(Heif, DamagedFilesGiveAPictureOrAMessage) {
    SKIP_WITHOUT_HEIF_ENCODER();
    const QByteArray heic = writeHeif(quadrants(64, 48));
    // Cut anywhere in the picture data: refused as incomplete or damaged.
    for (const double part : {0.0, 0.05, 0.3, 0.6, 0.9, 0.99}) {
        SCOPED_TRACE(part);
        const QByteArray cut = heic.left(qsizetype(double(heic.size()) * part));
        const Result<Picture> picture = decodeMemory(cut);
        ASSERT_FALSE(picture.ok());
        EXPECT_FALSE(picture.message().isEmpty());
    }
    // Every third byte is changed by XOR 0x55; a picture that still decodes must have the probed
    // size, and a refusal must begin with one of the three prefixes.
    for (qsizetype i = 0; i < heic.size(); i += 3) {
        QByteArray flipped = heic;
        flipped[i] = char(flipped[i] ^ 0x55);
        const Result<ProbeInfo> info = probeMemory(flipped);
        const Result<Picture> picture = decodeMemory(flipped);
        if (picture.ok()) {
            ASSERT_TRUE(info.ok()) << i;
            EXPECT_EQ(QSize(picture->width(), picture->height()), QSize(info->width, info->height))
                << i;
        } else {
            EXPECT_TRUE(picture.message().startsWith("HEIF") ||
                        picture.message().startsWith("Bild") ||
                        picture.message().startsWith("Die Daten"))
                << i << ": " << picture.message().toStdString();
        }
    }
    // A box file of another kind (AVIF, an MP4 video) is not taken for HEIF.
    QByteArray avif = heic;
    // Bytes 8 to 11 are the major brand of the ftyp box, after its 4-byte size and the word
    // "ftyp".
    avif.replace(8, 4, "avif");
    EXPECT_FALSE(decodeMemory(avif).ok());
}

// Found by the fuzzer: 935 bytes whose boxes state 64 x 48 pixels and whose
// tile grid announces 8704 x 12288; libheif built that for seconds and over
// a gigabyte. Refused from the grid's data, before decoding.
TEST(Heif, AGridLargerThanItsBoxesIsRefusedBeforeDecoding) {
    // The fixture directory comes from a build-time macro.
    QFile file(QStringLiteral(TRIPTONA_IMAGING_FIXTURES "/fuzz-heic-grid-beyond-its-boxes.heic"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray heic = file.readAll();
    const QString refusal = QStringLiteral(
        "Bild passt nicht zu seinem Kopf (64 x 48 Pixel angegeben, 8704 x 12288 Pixel im "
        "Kachelraster)");
    const Result<ProbeInfo> info = probeMemory(heic);
    ASSERT_FALSE(info.ok());
    EXPECT_EQ(info.message(), refusal);
    // The same refusal must come whether or not a smallest edge is asked for.
    for (const int minEdge : {0, 16}) {
        DecodeOptions options;
        options.minEdge = minEdge;
        const Result<Picture> picture = decodeMemory(heic, options);
        ASSERT_FALSE(picture.ok());
        EXPECT_EQ(picture.message(), refusal);
    }
}

TEST(Heif, TheSignatureNeedsAHeifBrand) {
    const struct {
        QByteArray head;
        bool heif;
    } cases[] = {{QByteArray("\0\0\0\x18"
                             "ftypheic",
                             12),
                  true},
                 {QByteArray("\0\0\0\x18"
                             "ftypmif1",
                             12),
                  true},
                 {QByteArray("\0\0\0\x18"
                             "ftypavif",
                             12),
                  false},
                 {QByteArray("\0\0\0\x18"
                             "ftypisom",
                             12),
                  false},
                 {QByteArray("\0\0\0\x18"
                             "ftyphei",
                             11),
                  false}};
    for (const auto& c : cases) {
        const Result<ProbeInfo> info = probeMemory(c.head);
        ASSERT_FALSE(info.ok());
        // A HEIF head is read as such (and found short); anything else is no picture.
        EXPECT_EQ(info.message().startsWith("HEIF"), c.heif) << info.message().toStdString();
    }
}

// ---------------------------------------------------------------------------
// HEIF files put together box by box: tile grids as phones write them, and
// files that announce more than they hold or hold more boxes than any phone

namespace {

// A tile of gradients, which the encoder keeps apart from its neighbours.
QImage gradientTile(int side, QRgb base) {
    // Red rises by 1 every 8 columns and green every 8 rows, wrapping at 256; blue stays at the
    // base.
    QImage tile(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            tile.setPixel(
                x, y, qRgb((qRed(base) + x / 8) & 255, (qGreen(base) + y / 8) & 255, qBlue(base)));
    return tile;
}

// The grid is taken by value, so the base grid stays unchanged for the next case.
HeifGrid changed(HeifGrid grid, const std::function<void(HeifGrid&)>& change) {
    change(grid);
    return grid;
}

} // namespace

TEST(Heif, AGridOfTilesDecodesAsItsTilesSide) {
    SKIP_WITHOUT_HEIF_ENCODER();
    // Six coded tiles for six cells of 64 pixels make 192 x 128.
    HeifGrid made;
    made.tile = gradientTile(64, qRgb(200, 40, 40));
    made.columns = 3;
    made.rows = 2;
    made.codedTiles = 6;
    const QByteArray heic = writeHeifGrid(made);
    const Result<ProbeInfo> info = probeMemory(heic);
    ASSERT_TRUE(info.ok()) << info.message().toStdString();
    EXPECT_EQ(QSize(info->width, info->height), QSize(192, 128));
    const Result<Picture> picture = decodeMemory(heic);
    ASSERT_TRUE(picture.ok()) << picture.message().toStdString();
    ASSERT_EQ(QSize(picture->width(), picture->height()), QSize(192, 128));
    // Every cell shows the tile.
    for (const QPoint cell : {QPoint(0, 0), QPoint(2, 1)})
        EXPECT_TRUE(
            near(at(*picture, cell.x() * 64 + 40, cell.y() * 64 + 24), made.tile.pixel(40, 24), 8));
}

// A grid's cells each show coded data of their own, and together at least a
// byte per 16384 pixels of the picture; otherwise libheif decodes one small
// tile into a picture of any size (36 KB into 200 megapixels: 37 s, 1.4 GB).
// Refused from the boxes by the probe and the decode, before decoding.
TEST(Heif, GridsWhoseTilesCannotHoldThePictureAreRefusedBeforeDecoding) {
    SKIP_WITHOUT_HEIF_ENCODER();
    // 8 x 8 tiles of 510 are 4080 x 4080 = 16,646,400 pixels.
    HeifGrid photo; // 16 megapixels in 64 tiles
    photo.tile = gradientTile(510, qRgb(90, 140, 200));
    photo.columns = 8;
    photo.rows = 8;
    const char* shared =
        "HEIF-Datei ist fehlerhaft (die 64 Kacheln des Kachelrasters teilen sich ihre Bilddaten)";
    const struct {
        const char* name;
        HeifGrid grid;
        const char* refusal;
    } cases[] = {
        {"every cell names one coded tile", changed(photo, [](HeifGrid& g) { g.codedTiles = 1; }),
         shared},
        {"two cells name one coded tile", changed(photo, [](HeifGrid& g) { g.codedTiles = 63; }),
         shared},
        {"64 tiles whose data are the same bytes",
         changed(photo,
                 [](HeifGrid& g) {
                     g.codedTiles = 64;
                     g.sharedData = true;
                 }),
         shared},
        {"four tiles of 10 bytes for 1020 x 1020 pixels",
         changed(photo,
                 [](HeifGrid& g) {
                     g.columns = 2;
                     g.rows = 2;
                     g.codedTiles = 4;
                     g.tileBytes = 10;
                 }),
         "HEIF-Datei ist unvollständig (die Bilddaten reichen nicht für 1020 x 1020 Pixel)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray heic = writeHeifGrid(c.grid);
        // Probe and decode must refuse with the same text.
        EXPECT_EQ(probeMemory(heic).message(), QString::fromUtf8(c.refusal));
        EXPECT_EQ(decodeMemory(heic).message(), QString::fromUtf8(c.refusal));
    }
}

// Counted from the boxes before libheif reads them: libheif looks items up
// by walking all of them, and a file of 19,001 items took 20-52 s.
TEST(Heif, BoxesBeyondTheProgramsLimitsAreRefusedBeforeLibheifReadsThem) {
    SKIP_WITHOUT_HEIF_ENCODER();
    // A one-tile grid has two items, the grid and its tile, three top-level boxes and one
    // reference, which is why the counts below subtract 2, 3 and 1.
    HeifGrid small;
    small.tile = gradientTile(64, qRgb(40, 160, 90));
    small.columns = 1;
    small.rows = 1;
    small.codedTiles = 1;
    const QString beyond =
        QStringLiteral("HEIF-Datei überschreitet die Grenzen des Programms (%1)");
    // An empty expected message means the file is read, since the probe and decode results of an
    // accepted file carry no message.
    const struct {
        const char* name;
        HeifGrid grid;
        QString refusal; // empty: read
    } cases[] = {
        {"2048 items", changed(small, [](HeifGrid& g) { g.extraItems = 2048 - 2; }), {}},
        {"2049 items", changed(small, [](HeifGrid& g) { g.extraItems = 2049 - 2; }),
         beyond.arg("2049 Elemente, höchstens 2048")},
        {"64 boxes at the top",
         changed(small, [](HeifGrid& g) { g.extraTopLevelBoxes = 64 - 3; }),
         {}},
        {"65 boxes at the top", changed(small, [](HeifGrid& g) { g.extraTopLevelBoxes = 65 - 3; }),
         beyond.arg("mehr als 64 Boxen auf oberster Ebene")},
        {"4097 references", changed(small, [](HeifGrid& g) { g.extraReferences = 4097 - 1; }),
         beyond.arg("4097 Verweise zwischen Elementen, höchstens 4096")},
        {"4096 properties", changed(small, [](HeifGrid& g) { g.extraProperties = 4096; }),
         beyond.arg("mehr als 4096 Boxen in den Metadaten")},
        // The box's content: the grid's entry with its name, the tile's.
        {"an item name of 16 MiB", changed(small, [](HeifGrid& g) { g.nameBytes = 16 << 20; }),
         beyond.arg("Box \"iinf\" mit 16777264 Bytes, höchstens 16777216")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray heic = writeHeifGrid(c.grid);
        EXPECT_EQ(probeMemory(heic).message(), c.refusal);
        EXPECT_EQ(decodeMemory(heic).message(), c.refusal);
    }
}

namespace {

// A device over bytes that counts the reads that reach it.
class CountingDevice final : public QIODevice {
public:
    // Unbuffered, so every read reaches readData and is counted instead of being gathered by
    // QIODevice's own buffer.
    explicit CountingDevice(QByteArray bytes) : bytes_(std::move(bytes)) {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return bytes_.size(); }
    int reads = 0;

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        ++reads;
        // At most the bytes left after pos() are copied; at the end this gives 0, and QIODevice
        // advances pos() by the returned count.
        const qint64 n = std::min(maxSize, bytes_.size() - pos());
        std::memcpy(data, bytes_.constData() + pos(), size_t(n));
        return n;
    }
    // The device is read-only: every write is refused with -1.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes_;
};

} // namespace

// libheif reads a colour profile a byte at a time: a profile of 4 MB was 4
// million reads of the file (13-20 s). It reads from memory, the file in
// windows of 64 KiB.
TEST(Heif, AColourProfileIsNotReadAByteAtATime) {
    SKIP_WITHOUT_HEIF_ENCODER();
    HeifOptions made;
    // 4 << 20 is 4,194,304 bytes appended to the profile.
    made.icc = p3Profile() + QByteArray(4 << 20, 'p'); // a tail libheif reads but never uses
    const QByteArray heic = writeHeif(quadrants(64, 48), made);
    CountingDevice forProbe(heic);
    const Result<ProbeInfo> info = detail::probeHeif(forProbe);
    ASSERT_TRUE(info.ok()) << info.message().toStdString();
    EXPECT_EQ(QSize(info->width, info->height), QSize(64, 48));
    // A byte-at-a-time profile would take about four million reads; 200 leaves room for the box
    // headers.
    EXPECT_LE(forProbe.reads, 200);
    // Over 4 MB the profile is named as ignored, as a JPEG's or a TIFF's.
    EXPECT_EQ(info->profile.use, ProfileUse::TooLarge);
    CountingDevice forDecode(heic);
    // Decoded with default options, and counted the same way as the probe.
    const Result<Picture> picture = detail::decodeHeif(forDecode, {});
    ASSERT_TRUE(picture.ok()) << picture.message().toStdString();
    EXPECT_LE(forDecode.reads, 200);
}
