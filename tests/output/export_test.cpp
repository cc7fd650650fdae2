// The export's numbers (reduction, stamp position) and the export itself on
// pictures made here.

#include "fakes.h"
#include "tests/support/metadata.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_fault.h"

#include "core/settings.h"
#include "output/exportinput.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <cerrno>

namespace triptona::output {
namespace {

using test::TempDir;

TEST(ExportNumbers, RoundsHalfToEven) {
    EXPECT_EQ(roundHalfEven(500.5L), 500);
    EXPECT_EQ(roundHalfEven(501.5L), 502);
    EXPECT_EQ(roundHalfEven(2.5L), 2);
    EXPECT_EQ(roundHalfEven(213.3333L), 213);
    EXPECT_EQ(roundHalfEven(212.6L), 213);
    EXPECT_EQ(roundHalfEven(0.5L), 0);
}

TEST(ExportNumbers, ReductionTable) {
    const struct {
        int w, h, edge;
        bool reduce;
        int newW, newH;
    } cases[] = {
        {3000, 1000, 640, true, 640, 213},
        {1280, 1001, 640, true, 640, 500}, // 500.5 -> even 500
        {1280, 1003, 640, true, 640, 502}, // 501.5 -> even 502
        {1000, 2000, 640, true, 320, 640}, // higher than wide
        {700, 700, 640, true, 640, 640},   // square
        {640, 480, 640, false, 640, 480},  // within the limit
        {640, 640, 640, false, 640, 640},
        {641, 100, 640, true, 640, 100}, // strictly greater than E
        {100, 641, 640, true, 100, 640},
        {3000, 1000, 1600, true, 1600, 533}, // first-run fallback edge
        {0, 480, 640, false, 640, 480},      // a width of 0 counts as E
        {1000, 0, 640, true, 640, 410},      // a height of 0 counts as E (640)
        {20000, 3, 640, true, 640, 1},       // never less than one pixel
    };
    for (const auto& c : cases) {
        const Reduction r = reductionFor(c.w, c.h, c.edge);
        EXPECT_EQ(r.reduce, c.reduce) << c.w << "x" << c.h;
        EXPECT_EQ(r.width, c.newW) << c.w << "x" << c.h;
        EXPECT_EQ(r.height, c.newH) << c.w << "x" << c.h;
    }
}

TEST(ExportNumbers, StampPosition) {
    EXPECT_EQ(stampPosition(reductionFor(3000, 1000, 640).factor, 1000, 213), QPoint(223, 198));
    // Higher than wide: the anchor scales by E / H = 640 / 2000.
    EXPECT_EQ(stampPosition(reductionFor(1000, 2000, 640).factor, 500, 640), QPoint(170, 625));
    // No left column.
    EXPECT_EQ(stampPosition(reductionFor(3000, 1000, 640).factor, 0, 213), QPoint(10, 198));
}

TEST(ExportNumbers, StampIsMovedLeftOntoThePicture) {
    const struct {
        int x, textWidth, pictureWidth, expected;
    } cases[] = {
        {223, 100, 640, 223},  // fits where it is
        {540, 100, 640, 540},  // ends exactly at the right edge
        {541, 100, 640, 540},  // one pixel too far
        {1077, 100, 640, 540}, // starts beside the picture
        {10, 630, 640, 10},    {10, 631, 640, 9},
        {10, 700, 640, 0}, // wider than the picture: from the left edge
    };
    for (const auto& c : cases)
        EXPECT_EQ(stampXWithin(c.x, c.textWidth, c.pictureWidth), c.expected)
            << c.x << " " << c.textWidth << " " << c.pictureWidth;
}

struct Written {
    imaging::ProbeInfo info;
    QByteArray bytes;
};

Written readBack(const QString& path) {
    Written w;
    auto info = imaging::probe(path);
    EXPECT_TRUE(info.ok()) << info.message().toStdString();
    if (info.ok())
        w.info = *info;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    w.bytes = f.readAll();
    return w;
}

TEST(Export, SizesOfTheWrittenFile) {
    const struct {
        int w, h;
        int edge;
        int newW, newH;
    } cases[] = {
        {3000, 1000, 640, 640, 213},
        {1280, 1001, 640, 640, 500},
        {1000, 2000, 640, 320, 640},
        {641, 100, 640, 640, 100},
        {3000, 1000, kFallbackEdge, 1600, 533},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const QString target = dir.file(QStringLiteral("komplett.jpg"));
        const auto picture = test::gradientPicture(c.w, c.h);
        ExportParams params;
        params.edge = c.edge;
        params.copyright = QStringLiteral("(c) Mia");
        params.anchorX = c.w / 3;
        const auto exported = exportPicture({picture, c.w, c.h, params}, target);
        ASSERT_TRUE(exported.ok()) << exported.message().toStdString();
        EXPECT_EQ(exported->outcome.kind, ExportOutcome::Kind::Written);
        EXPECT_TRUE(exported->outcome.reduced);
        EXPECT_EQ(exported->outcome.quality, 90); // no limit: one write at 90
        const Written w = readBack(target);
        EXPECT_EQ(w.info.width, c.newW) << c.w << "x" << c.h;
        EXPECT_EQ(w.info.height, c.newH) << c.w << "x" << c.h;
        EXPECT_EQ(exported->outcome.bytes, w.bytes.size());
        EXPECT_EQ(exported->jpeg, w.bytes); // the bytes it wrote

        // The file is exactly the reduced, stamped picture encoded at 90
        // (optimised tables, the chroma of quality 90).
        const auto resampled = imaging::resample(picture, c.newW, c.newH);
        ASSERT_TRUE(resampled.ok());
        const QPoint at =
            stampPosition(reductionFor(c.w, c.h, c.edge).factor, params.anchorX, c.newH);
        const auto stamped = imaging::drawText(*resampled, at.x(), at.y(), params.copyright);
        ASSERT_TRUE(stamped.ok());
        const auto expected = imaging::encode(*stamped, exportEncodeOptions(90, chromaFor(90)));
        ASSERT_TRUE(expected.ok());
        EXPECT_EQ(w.bytes, *expected) << c.w << "x" << c.h;
    }
}

TEST(Export, SmallPictureIsWrittenOnceUntouched) {
    TempDir dir;
    const QString target = dir.file(QStringLiteral("komplett.jpg"));
    const auto picture = test::gradientPicture(640, 480);
    ExportParams params;
    params.edge = 640;
    params.copyright = QStringLiteral("must not appear");
    params.anchorX = 200;
    const auto exported = exportPicture({picture, 640, 480, params}, target);
    ASSERT_TRUE(exported.ok());
    EXPECT_FALSE(exported->outcome.reduced);
    EXPECT_EQ(exported->outcome.quality, 90);
    const auto expected = imaging::encode(picture, exportEncodeOptions(90, chromaFor(90)));
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(readBack(target).bytes, *expected); // not stamped, not resampled
}

int luminance(QRgb c) { return (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) / 100; }

TEST(Export, StampSitsAtTheScaledAnchorOnAWhiteBox) {
    TempDir dir;
    const QString target = dir.file(QStringLiteral("komplett.jpg"));
    const auto grey = imaging::Picture::filled(3000, 1000, qRgb(128, 128, 128));
    ExportParams params;
    params.edge = 640;
    params.copyright = QStringLiteral("(c) Mia Petrovia");
    params.anchorX = 1000;
    ASSERT_TRUE(exportPicture({grey, 3000, 1000, params}, target).ok());
    const auto back = imaging::decode(target);
    ASSERT_TRUE(back.ok());
    const QImage& img = back->image();
    ASSERT_EQ(img.size(), QSize(640, 213));

    int dark = 0, white = 0;
    for (int y = 199; y < 209; ++y)
        for (int x = 224; x < 260; ++x) {
            const int l = luminance(img.pixel(x, y));
            dark += l < 70;
            white += l > 235;
        }
    EXPECT_GT(dark, 10);  // letters
    EXPECT_GT(white, 60); // the opaque box around them
    // Left of the anchor and above the box the picture stays grey.
    for (const QPoint p : {QPoint(215, 203), QPoint(100, 203), QPoint(240, 190)})
        EXPECT_NEAR(luminance(img.pixel(p)), 128, 12) << p.x() << "," << p.y();
}

// An anchor near or beyond the right edge (one of another picture) still puts
// the whole copyright on the picture: its box ends at the right edge, measured
// in the stamp's own font.
TEST(Export, StampThatWouldRunOffThePictureEndsAtItsRightEdge) {
    const QString copyright = QStringLiteral("(c) Mia Petrovia, Sammlung");
    const Result<int> textWidth = imaging::textWidth(copyright);
    ASSERT_TRUE(textWidth.ok()) << textWidth.message().toStdString();
    ASSERT_GT(*textWidth, 60);
    ASSERT_LT(*textWidth, 400);
    for (const int anchor : {2900, 5000}) {
        SCOPED_TRACE(anchor);
        TempDir dir;
        const QString target = dir.file(QStringLiteral("komplett.jpg"));
        const auto grey = imaging::Picture::filled(3000, 1000, qRgb(128, 128, 128));
        ExportParams params;
        params.edge = 640;
        params.copyright = copyright;
        params.anchorX = anchor;
        ASSERT_TRUE(exportPicture({grey, 3000, 1000, params}, target).ok());
        const auto back = imaging::decode(target);
        ASSERT_TRUE(back.ok());
        const QImage& img = back->image();
        ASSERT_EQ(img.size(), QSize(640, 213));

        const int left = 640 - *textWidth;
        int dark = 0;
        int whiteAtTheEdge = 0;
        for (int y = 199; y < 209; ++y) {
            for (int x = left; x < left + *textWidth / 3; ++x)
                dark += luminance(img.pixel(x, y)) < 70;
            whiteAtTheEdge += luminance(img.pixel(639, y)) > 235;
        }
        EXPECT_GT(dark, 10);                                       // the first letters
        EXPECT_GT(whiteAtTheEdge, 2);                              // the box reaches the right edge
        EXPECT_NEAR(luminance(img.pixel(left - 4, 203)), 128, 12); // and starts where measured
    }
}

TEST(Export, EmptyCopyrightDrawsNothing) {
    TempDir dir;
    const QString target = dir.file(QStringLiteral("komplett.jpg"));
    const auto grey = imaging::Picture::filled(3000, 1000, qRgb(128, 128, 128));
    ExportParams params;
    params.edge = 640;
    params.anchorX = 1000;
    ASSERT_TRUE(exportPicture({grey, 3000, 1000, params}, target).ok());
    const auto back = imaging::decode(target);
    ASSERT_TRUE(back.ok());
    for (int x = 200; x < 300; x += 3)
        EXPECT_NEAR(luminance(back->image().pixel(x, 203)), 128, 6);
}

// The search as designed, when chosen: 90, 85, ... with the design's encoder
// settings until the file fits.
TEST(QualitySearch, StepsStopAtTheFirstQualityThatFits) {
    const auto picture = test::noisePicture(640, 300, 30);
    std::map<int, qint64> sizes;
    for (int q = 90; q >= 5; q -= 5)
        sizes[q] = imaging::encode(picture, exportEncodeOptions(q))->size();
    ASSERT_GT(sizes[90], sizes[60]);
    // A limit just above the size at 60: 90 .. 65 are too large.
    const int limitKb = int(sizes[60] / 1024) + 1;
    int expected = 0;
    for (int q = 90; q >= 5 && !expected; q -= 5)
        if (sizes[q] <= qint64(limitKb) * 1024)
            expected = q;
    ASSERT_LT(expected, 90);

    TempDir dir;
    const QString target = dir.file(QStringLiteral("komplett.jpg"));
    ExportParams params;
    params.edge = 640;
    params.limitKb = limitKb;
    params.search = QualitySearch::Steps;
    const auto exported = exportPicture({picture, 640, 300, params}, target);
    ASSERT_TRUE(exported.ok());
    EXPECT_EQ(exported->outcome.kind, ExportOutcome::Kind::Written);
    EXPECT_EQ(exported->outcome.quality, expected);
    const QByteArray written = readBack(target).bytes;
    EXPECT_LE(written.size(), qint64(limitKb) * 1024);
    // What the encoder gives for the same picture at that quality, not a
    // re-encoding of an earlier JPEG.
    EXPECT_EQ(written, *imaging::encode(picture, exportEncodeOptions(expected)));
}

TEST(QualitySearch, ExactLimitFitsAndNoLimitEncodesOnce) {
    const auto picture = test::gradientPicture(400, 300);
    for (const QualitySearch search : {QualitySearch::Best, QualitySearch::Steps}) {
        const auto at90 = imaging::encode(picture, search == QualitySearch::Steps
                                                       ? exportEncodeOptions(90)
                                                       : exportEncodeOptions(90, chromaFor(90)));
        ASSERT_TRUE(at90.ok());
        auto none = chooseQuality(picture, 0, search);
        ASSERT_TRUE(none.ok());
        EXPECT_TRUE(none->fits);
        EXPECT_EQ(none->quality, 90);
        EXPECT_EQ(none->jpeg, *at90);
    }
}

// A file of exactly the limit fits; one byte more does not. The picture is
// found by trying grains and seeds until its first encoding is a whole
// number of kB.
TEST(QualitySearch, AFileOfExactlyTheLimitFits) {
    std::optional<imaging::Picture> exact;
    qsizetype size = 0;
    for (int tries = 0; tries < 40000 && !exact; ++tries) {
        auto picture = test::noisePicture(64, 48, 1 + tries % 127, quint32(tries / 127));
        const auto bytes = imaging::encode(picture, exportEncodeOptions(kFirstQuality));
        ASSERT_TRUE(bytes.ok());
        if (bytes->size() % 1024 == 0 && bytes->size() > 1024) { // 0 kB means no limit
            exact = std::move(picture);
            size = bytes->size();
        }
    }
    ASSERT_TRUE(exact) << "no picture of a whole number of kB";
    const int limitKb = int(size / 1024);
    const auto at = chooseQuality(*exact, limitKb, QualitySearch::Steps);
    ASSERT_TRUE(at.ok());
    EXPECT_TRUE(at->fits);
    EXPECT_EQ(at->quality, kFirstQuality);
    EXPECT_EQ(at->jpeg.size(), size);
    // One kB less: the next quality is tried.
    const auto below = chooseQuality(*exact, limitKb - 1, QualitySearch::Steps);
    ASSERT_TRUE(below.ok());
    EXPECT_LT(below->quality, kFirstQuality);
    EXPECT_LE(below->jpeg.size(), qsizetype(limitKb - 1) * 1024);
}

TEST(QualitySearch, UnreachableLimitWritesNothing) {
    const auto noise = test::noisePicture(1400, 1400, 127);
    TempDir dir;
    const QString target = dir.file(QStringLiteral("komplett.jpg"));
    dir.write(QStringLiteral("komplett.jpg"), "previous content");
    for (const auto& [search, lowest] :
         {std::pair{QualitySearch::Best, 1}, std::pair{QualitySearch::Steps, 5}}) {
        ExportParams params;
        params.edge = 1600;
        params.limitKb = 20;
        params.search = search;
        const auto exported = exportPicture({noise, 1400, 1400, params}, target);
        ASSERT_TRUE(exported.ok());
        EXPECT_EQ(exported->outcome.kind, ExportOutcome::Kind::LimitUnreachable);
        EXPECT_EQ(exported->outcome.quality, lowest); // the search ran to its end
        EXPECT_GT(exported->outcome.bytes, 20 * 1024);
        EXPECT_TRUE(exported->jpeg.isEmpty());
        EXPECT_EQ(dir.read(QStringLiteral("komplett.jpg")), QByteArray("previous content"));
        const QString message = limitUnreachableMessage(20, exported->outcome);
        EXPECT_TRUE(message.contains(QStringLiteral("20 kB")));
        EXPECT_TRUE(message.contains(QString::number((exported->outcome.bytes + 1023) / 1024) +
                                     QStringLiteral(" kB bei Qualität ") +
                                     QString::number(lowest)));
    }
}

// The best search stores the highest quality that fits: the next higher
// quality with the same chroma would not fit (or the quality is 100), over
// pictures of several kinds and the forum's limits.
TEST(QualitySearch, BestStoresTheHighestQualityThatFits) {
    const struct {
        const char* name;
        imaging::Picture picture;
    } pictures[] = {
        {"noise", test::noisePicture(640, 213, 40)},
        {"fine noise", test::noisePicture(640, 480, 12, 7)},
        {"gradient", test::gradientPicture(640, 427)},
    };
    for (const auto& p : pictures) {
        for (const int limitKb : {20, 40, 80, 120, 200}) {
            const auto choice = chooseQuality(p.picture, limitKb);
            ASSERT_TRUE(choice.ok());
            SCOPED_TRACE(std::string(p.name) + " " + std::to_string(limitKb) + " kB");
            ASSERT_TRUE(choice->fits);
            EXPECT_LE(choice->jpeg.size(), qint64(limitKb) * 1024);
            const imaging::Chroma chroma = choice->chroma;
            EXPECT_EQ(choice->jpeg,
                      *imaging::encode(p.picture, exportEncodeOptions(choice->quality, chroma)));
            if (choice->quality < 100) {
                const auto higher =
                    imaging::encode(p.picture, exportEncodeOptions(choice->quality + 1, chroma));
                EXPECT_GT(higher->size(), qint64(limitKb) * 1024);
            }
            // Full colour resolution only where it reaches the rule's quality.
            if (chroma == imaging::Chroma::Full) {
                EXPECT_GE(choice->quality, kFullChromaFrom);
            }
        }
    }
}

// File sizes need not grow with the quality. Over sizes with a dip, the
// stored quality still fits and the next higher one was seen not to fit;
// a file of exactly the bound fits.
TEST(QualitySearch, BisectionHoldsWhereSizesAreNotMonotonic) {
    const auto sizeAt = [](int q) -> qint64 {
        if (q >= 60 && q <= 75)
            return 900; // a dip: these fit a bound of 1000 although 50 .. 59 do not
        return 500 + q * 10;
    };
    std::vector<int> asked;
    const EncodeAt encodeAt = [&](int q) -> Result<QByteArray> {
        asked.push_back(q);
        return QByteArray(sizeAt(q), 'x');
    };
    for (const qint64 bound : {qint64(1000), qint64(990), qint64(560), qint64(400)}) {
        asked.clear();
        const auto choice = highestFittingWith(encodeAt, bound);
        ASSERT_TRUE(choice.ok());
        SCOPED_TRACE(bound);
        EXPECT_LE(asked.size(), 9u); // 95, 85, then a bisection over 1..84
        if (!choice->fits) {
            EXPECT_GT(sizeAt(1), bound);
            EXPECT_EQ(choice->smallestBytes, sizeAt(1));
            continue;
        }
        EXPECT_LE(sizeAt(choice->quality), bound);
        EXPECT_EQ(choice->jpeg.size(), sizeAt(choice->quality));
        if (choice->quality < 100) {
            EXPECT_GT(sizeAt(choice->quality + 1), bound);
        }
        EXPECT_TRUE(std::find(asked.begin(), asked.end(), choice->quality + 1) != asked.end() ||
                    choice->quality == 100);
    }
    // Exactly the bound: 500 + 50 * 10 = 1000 at 50 fits.
    EXPECT_EQ(highestFittingWith(
                  [](int q) -> Result<QByteArray> { return QByteArray(500 + q * 10, 'x'); }, 1000)
                  ->quality,
              50);
}

// The owner's data counts into the limit: a file that still fits with it
// keeps its quality; one that would not is searched again, with the data in
// every file tried; a limit the data alone fills stores nothing.
TEST(OwnerDataInTheExport, TheDataCountsIntoTheLimit) {
    const imaging::Picture noise = test::noisePicture(640, 480, 30);
    const imaging::OwnerData small{"© Jürgen Müller", "Jürgen", "Ammonit, Holzmaden"};
    // Far more than a rendered file leaves below its limit.
    const imaging::OwnerData large{"© Jürgen Müller", "Jürgen", QString(8000, QChar(u'ü'))};
    for (const QualitySearch search : {QualitySearch::Best, QualitySearch::Steps}) {
        ExportParams params;
        params.edge = 640;
        params.limitKb = 80;
        params.search = search;
        const auto rendered = renderExport(noise, 640, 480, params);
        ASSERT_TRUE(rendered.ok());
        ASSERT_EQ(rendered->outcome.kind, ExportOutcome::Kind::Written);
        const qint64 bound = qint64(params.limitKb) * 1024;

        const auto withSmall = withOwnerData(*rendered, small, params);
        ASSERT_TRUE(withSmall.ok());
        const auto tagged = imaging::withOwnerData(rendered->jpeg, small);
        if (tagged->size() <= bound) {
            EXPECT_EQ(withSmall->jpeg, *tagged);
            EXPECT_EQ(withSmall->outcome.quality, rendered->outcome.quality);
        }
        EXPECT_LE(withSmall->jpeg.size(), bound);

        const auto withLarge = withOwnerData(*rendered, large, params);
        ASSERT_TRUE(withLarge.ok());
        ASSERT_EQ(withLarge->outcome.kind, ExportOutcome::Kind::Written);
        EXPECT_EQ(withLarge->outcome.bytes, withLarge->jpeg.size());
        EXPECT_LE(withLarge->jpeg.size(), bound);
        EXPECT_LT(withLarge->outcome.quality, rendered->outcome.quality);
        EXPECT_EQ(test::metadataOf(withLarge->jpeg)["Exif.Image.Artist"], "Jürgen");
        if (search == QualitySearch::Best) {
            // The next higher quality, with the data, would not have fitted.
            const imaging::Chroma chroma = chromaFor(withLarge->outcome.quality);
            const auto higher = imaging::withOwnerData(
                *imaging::encode(noise,
                                 exportEncodeOptions(withLarge->outcome.quality + 1, chroma)),
                large);
            EXPECT_GT(higher->size(), bound);
        } else {
            EXPECT_EQ(withLarge->outcome.quality % kQualityStep, 0);
        }

        // Without a limit the data is simply added.
        params.limitKb = 0;
        const auto free = withOwnerData(*renderExport(noise, 640, 480, params), large, params);
        EXPECT_EQ(free->outcome.quality, kFirstQuality);
        EXPECT_GT(free->jpeg.size(), 16000);

        // 16 kB of data in a 5 kB limit: nothing fits.
        params.limitKb = 5;
        const auto tiny = renderExport(test::gradientPicture(64, 48), 64, 48, params);
        ASSERT_EQ(tiny->outcome.kind, ExportOutcome::Kind::Written);
        const auto none = withOwnerData(*tiny, large, params);
        ASSERT_TRUE(none.ok());
        EXPECT_EQ(none->outcome.kind, ExportOutcome::Kind::LimitUnreachable);
        EXPECT_TRUE(none->jpeg.isEmpty());
        EXPECT_GT(none->outcome.bytes, 5 * 1024);
    }
}

TEST(Export, FailedWriteLeavesTheTargetWhole) {
    // The disk fills up half way through writing the new file.
    TempDir dir;
    const test::WriteFault full(WriteStep::Write, ENOSPC);
    const QString name = QString(251, QLatin1Char('k')) + QStringLiteral(".jpg");
    const QString target = dir.file(name);
    const auto old = imaging::encode(test::gradientPicture(800, 600), {.quality = 100});
    ASSERT_TRUE(old.ok());
    dir.write(name, *old);
    ExportParams params;
    params.edge = 640;
    const auto exported =
        exportPicture({test::gradientPicture(800, 600), 800, 600, params}, target);
    ASSERT_FALSE(exported.ok());
    EXPECT_FALSE(exported.message().isEmpty());
    EXPECT_EQ(dir.read(name), *old);
}

// An edge limit above 16384 can ask for a reduced picture beyond the pixel
// cap: refused before the resampling, and the target stays as it was.
TEST(Export, ReducedSizeBeyondTheCapIsRefusedBeforeAnything) {
    TempDir dir;
    const QString target = dir.file(QStringLiteral("komplett.jpg"));
    dir.write(QStringLiteral("komplett.jpg"), "kept");
    ExportParams params;
    params.edge = 20000;
    const auto exported =
        exportPicture({test::gradientPicture(80, 60), 20001, 19999, params}, target);
    ASSERT_FALSE(exported.ok());
    EXPECT_EQ(exported.message(),
              "Das Ausgabebild wäre zu groß (20000 x 19998 Pixel; höchstens 268 Megapixel).");
    EXPECT_EQ(dir.read(QStringLiteral("komplett.jpg")), QByteArray("kept"));
}

TEST(Export, NoPictureWritesNothing) {
    TempDir dir;
    const QString target = dir.file(QStringLiteral("komplett.jpg"));
    dir.write(QStringLiteral("komplett.jpg"), "kept");
    const auto exported = exportPicture({imaging::Picture(), 3000, 1000, {}}, target);
    ASSERT_TRUE(exported.ok());
    EXPECT_EQ(exported->outcome.kind, ExportOutcome::Kind::NoPicture);
    EXPECT_EQ(dir.read(QStringLiteral("komplett.jpg")), QByteArray("kept"));
}

} // namespace
} // namespace triptona::output
