// Orientation, encode/probe round trips, file replacement and scaled decoding.

#include "imaging/imaging.h"
#include "jpeg_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_fault.h"

#include <QBuffer>
#include <QFile>
#include <QTransform>

#include <gtest/gtest.h>

#include <cerrno>

using namespace triptona;
using namespace triptona::imaging;

namespace {

// How a camera stores an upright picture U under each orientation tag, made
// with Qt's own transforms (QTransform turns clockwise for positive angles).
QImage storedFor(const QImage& upright, int orientation) {
    auto turned = [&](qreal degrees) { return upright.transformed(QTransform().rotate(degrees)); };
    switch (orientation) {
    case 2: return upright.mirrored(true, false);
    case 3: return turned(180);
    case 4: return upright.mirrored(false, true);
    case 5: return turned(90).mirrored(true, false);  // transpose
    case 6: return turned(-90);                       // shown after a clockwise turn
    case 7: return turned(-90).mirrored(true, false); // transverse
    case 8: return turned(90);                        // shown after an anticlockwise turn
    default: return upright;
    }
}

QByteArray encoded(const QImage& image, int quality = 100) {
    EncodeOptions options;
    options.quality = quality;
    Result<QByteArray> bytes = encode(Picture::fromImage(image), options);
    EXPECT_TRUE(bytes.ok()) << bytes.message().toStdString();
    return bytes.ok() ? bytes.value() : QByteArray();
}

} // namespace

TEST(ImagingOrientation, EveryTagProbesAndDecodesToTheSameUprightPicture) {
    const QImage upright = test::blockPicture(3, 2); // 24 x 16, every block its own colour
    test::TempDir dir;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QImage stored = storedFor(upright, orientation);
        const QByteArray bytes =
            test::withOrientation(encoded(stored), orientation, /*bigEndian=*/orientation % 2 == 1);
        const QString path = dir.file(QStringLiteral("o%1.jpg").arg(orientation));
        dir.write(QFileInfo(path).fileName(), bytes);

        const Result<ProbeInfo> info = probe(path);
        ASSERT_TRUE(info.ok()) << info.message().toStdString();
        EXPECT_EQ(QSize(info->width, info->height), upright.size());
        EXPECT_EQ(info->plainJpeg, orientation == 1);

        const Result<Picture> picture = decode(path);
        ASSERT_TRUE(picture.ok()) << picture.message().toStdString();
        const auto difference = test::maxChannelDifference(picture->image(), upright);
        ASSERT_TRUE(difference.has_value())
            << "size " << picture->width() << "x" << picture->height();
        EXPECT_LE(*difference, 8);
    }
}

TEST(ImagingOrientation, PicturesWithoutTheTagAndOurOwnFilesStayAsStored) {
    const QImage stored = storedFor(test::blockPicture(3, 2), 6); // 16 x 24
    const QByteArray ours = encoded(stored);
    EXPECT_EQ(test::findMarker(ours, 0xE1), -1) << "the encoder writes no EXIF";
    const Result<Picture> picture = decodeMemory(ours);
    ASSERT_TRUE(picture.ok());
    EXPECT_LE(test::maxChannelDifference(picture->image(), stored).value_or(999), 8);
}

TEST(ImagingRoundTrip, EncodeThenProbeGivesTheSameSize) {
    test::TempDir dir;
    for (const QSize size :
         {QSize(1, 1), QSize(1, 10000), QSize(10000, 1), QSize(17, 9), QSize(640, 480)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        const Picture picture = Picture::filled(size.width(), size.height(), qRgb(10, 120, 200));
        for (int quality : {1, 50, 100}) {
            EncodeOptions options;
            options.quality = quality;
            options.smoothing = 5;
            const Result<QByteArray> bytes = encode(picture, options);
            ASSERT_TRUE(bytes.ok()) << bytes.message().toStdString();
            const Result<ProbeInfo> info = probeMemory(*bytes);
            ASSERT_TRUE(info.ok()) << info.message().toStdString();
            EXPECT_EQ(QSize(info->width, info->height), size);
        }
        const QString path = dir.file("round.jpg");
        ASSERT_TRUE(encodeToFile(picture, path).ok());
        const Result<ProbeInfo> info = probe(path);
        ASSERT_TRUE(info.ok());
        EXPECT_EQ(QSize(info->width, info->height), size);
        EXPECT_EQ(info->bytes, QFileInfo(path).size());
        const Result<Picture> back = decode(path);
        ASSERT_TRUE(back.ok());
        EXPECT_LE(test::maxChannelDifference(back->image(), picture.image()).value_or(999), 3);
    }
}

TEST(ImagingRoundTrip, EncodedFileIsBaselineWithQualityHonoured) {
    const QImage image = test::blockPicture(8, 8);
    const QByteArray high = encoded(image, 100);
    const QByteArray low = encoded(image, 10);
    EXPECT_GT(test::findMarker(high, 0xC0), 0) << "SOF0: baseline";
    EXPECT_EQ(test::findMarker(high, 0xC2), -1) << "not progressive";
    EXPECT_LT(low.size(), high.size());
}

// The save's mark is a JPEG comment: found by the probe only when it is the
// mark exactly, and no hindrance to decoding.
TEST(ImagingRoundTrip, TheSavesMarkIsFoundOnlyWhenItIsThere) {
    const Picture picture = Picture::filled(40, 30);
    const QByteArray mark(kExportMark);
    const struct {
        const char* name;
        QByteArray comment;
        bool marked;
    } cases[] = {
        {"the mark", mark, true},
        {"no comment", {}, false},
        {"another comment", "Kamera XY", false},
        {"the mark and more", mark + "!", false},
        {"the mark cut short", mark.chopped(1), false},
    };
    for (const auto& c : cases) {
        const auto jpeg = encode(picture, {.quality = 90, .comment = c.comment});
        ASSERT_TRUE(jpeg.ok()) << c.name;
        EXPECT_EQ(jpeg->contains(mark), c.marked || c.comment.startsWith(mark)) << c.name;
        const auto info = probeMemory(*jpeg);
        ASSERT_TRUE(info.ok()) << c.name;
        EXPECT_EQ(info->exportMark, c.marked) << c.name;
        const auto decoded = decodeMemory(*jpeg);
        ASSERT_TRUE(decoded.ok()) << c.name;
        EXPECT_EQ(decoded->width(), 40) << c.name;
    }
}

TEST(ImagingEncodeToFile, ReplacesTheWholeFileOrReportsWhyNot) {
    test::TempDir dir;
    const QString path = dir.file("komplett.jpg");
    dir.write("komplett.jpg", QByteArray(200000, 'x')); // longer than what follows
    ASSERT_TRUE(encodeToFile(Picture::filled(8, 8), path).ok());
    const QByteArray written = dir.read("komplett.jpg");
    EXPECT_LT(written.size(), 200000);
    EXPECT_TRUE(written.endsWith("\xFF\xD9")) << "no tail of the old file";

    // A folder that does not exist (its parent is a file): the system's reason.
    const Status failed = encodeToFile(Picture::filled(8, 8), dir.file("komplett.jpg") + "/x.jpg");
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.message().contains("x.jpg")) << failed.message().toStdString();

    // Empty picture: the library's message, nothing touched.
    const Status empty = encodeToFile(Picture(), path);
    EXPECT_EQ(empty.message(), kEmptyImageMessage);
    EXPECT_EQ(dir.read("komplett.jpg"), written);
}

TEST(ImagingEncodeToFile, FailedWriteLeavesThePreviousFileIntact) {
    test::TempDir dir;
    // The new content goes to a temporary name beside the target first; the
    // disk fills up half way through writing it.
    const QString name = QString(250, QLatin1Char('k')) + QStringLiteral(".jpg");
    dir.write(name, QByteArray("old contents"));
    ASSERT_EQ(dir.read(name), QByteArray("old contents"));
    const test::WriteFault full(WriteStep::Write, ENOSPC);
    const Status failed = encodeToFile(Picture::filled(8, 8), dir.file(name));
    ASSERT_FALSE(failed.ok());
    EXPECT_FALSE(failed.message().isEmpty());
    EXPECT_EQ(dir.read(name), QByteArray("old contents"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no leftovers
}

TEST(ImagingDecode, ThumbnailScaleIsTheSmallestThatCoversTheEdge) {
    const QByteArray bytes = encoded(Picture::filled(800, 600).image(), 90);
    struct Case {
        int minEdge;
        QSize expected;
    } cases[] = {
        {0, {800, 600}},   {75, {100, 75}},   {76, {200, 150}},   {150, {200, 150}},
        {151, {300, 225}}, {600, {800, 600}}, {5000, {800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minEdge);
        DecodeOptions options;
        options.minEdge = c.minEdge;
        const Result<Picture> picture = decodeMemory(bytes, options);
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture->image().size(), c.expected);
    }
}

TEST(ImagingProbe, ReadsOnlyTheHeaderOfALargeFile) {
    // A valid header followed by a megabyte that is never looked at: the probe
    // still answers, and from the header alone (the data are garbage).
    test::TempDir dir;
    QByteArray bytes = encoded(test::blockPicture(4, 4));
    bytes.insert(test::findMarker(bytes, 0xDA) + 200, QByteArray(1 << 20, char(0x55)));
    dir.write("big.jpg", bytes);
    const Result<ProbeInfo> info = probe(dir.file("big.jpg"));
    ASSERT_TRUE(info.ok()) << info.message().toStdString();
    EXPECT_EQ(info->width, 32);
    EXPECT_EQ(info->bytes, bytes.size());

    // Some photos carry megabytes of XMP in APP1 segments before the frame
    // header (and EXIF before those): passed over by seeking, not read.
    QByteArray xmp = test::withOrientation(bytes, 6, false);
    const qsizetype afterExif = 2 + 2 + ((uchar(xmp[4]) << 8) | uchar(xmp[5]));
    QByteArray segments;
    for (int i = 0; i < 20; ++i) {
        segments += QByteArray("\xFF\xE1\xEA\x62", 4); // APP1, length 60002
        segments += QByteArray("http://ns.adobe.com/xmp/extension/").leftJustified(60000, 'x');
    }
    xmp.insert(afterExif, segments);
    dir.write("xmp.jpg", xmp);
    const Result<ProbeInfo> skipped = probe(dir.file("xmp.jpg"));
    ASSERT_TRUE(skipped.ok()) << skipped.message().toStdString();
    EXPECT_EQ(QSize(skipped->width, skipped->height), QSize(32, 32));
    EXPECT_EQ(skipped->bytes, xmp.size());
    const Result<Picture> decoded = decode(dir.file("xmp.jpg"));
    ASSERT_TRUE(decoded.ok()) << decoded.message().toStdString();

    // A header that does not end within the first 64 KiB (here an endless run
    // of fill bytes, which libjpeg reads one by one) is refused, not read on.
    const QByteArray padded = bytes.left(2) + QByteArray(70 * 1024, char(0xFF)) + bytes.mid(2);
    dir.write("padded.jpg", padded);
    const Result<ProbeInfo> refused = probe(dir.file("padded.jpg"));
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains("64 KiB")) << refused.message().toStdString();
}

TEST(ImagingDecode, LargePictureOwnsItsPixelsAndCopiesOnWrite) {
    // Large enough for the decoder's huge-page buffer and its page provider
    // running beside it (over 16 MB of pixels): every pixel arrives intact.
    QImage blocks = test::blockPicture(300, 225); // 2400 x 1800
    const Picture source = Picture::fromImage(blocks);
    const Result<Picture> decoded = decodeMemory(encoded(source.image(), 100));
    ASSERT_TRUE(decoded.ok());
    Picture copy = *decoded;
    copy.mutableImage().setPixel(0, 0, qRgb(255, 0, 0));
    EXPECT_NE(copy.image().pixel(0, 0), decoded->image().pixel(0, 0));
    EXPECT_LE(test::maxChannelDifference(decoded->image(), source.image()).value_or(999), 12);
    const Result<Picture> turned = rotate(*decoded, 90);
    ASSERT_TRUE(turned.ok());
    EXPECT_EQ(turned->image().size(), QSize(1800, 2400));
}

TEST(ImagingDecodeInto, FillsExactlyItsRectangleOfALargerPictureAsDecodeWould) {
    const QImage upright = test::blockPicture(5, 3); // 40 x 24
    test::TempDir dir;
    dir.write("plain.jpg", encoded(upright));
    dir.write("turned.jpg", test::withOrientation(encoded(storedFor(upright, 6)), 6, false));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(upright.save(&buffer, "PNG"));
    }
    dir.write("plain.png", png);
    const QRgb outside = qRgb(1, 2, 3);
    for (const char* name : {"plain.jpg", "turned.jpg", "plain.png"}) {
        SCOPED_TRACE(name);
        const QString path = dir.file(QString::fromLatin1(name));
        const Result<Picture> reference = decode(path);
        ASSERT_TRUE(reference.ok()) << reference.message().toStdString();
        // A view of the rectangle (7, 5, 40, 24) of a 60 x 40 picture, over its memory.
        Picture canvas = Picture::filled(60, 40, outside);
        QImage& pixels = canvas.mutableImage();
        QImage view(pixels.bits() + 5 * pixels.bytesPerLine() + 7 * 4, 40, 24,
                    pixels.bytesPerLine(), QImage::Format_RGB32);
        EXPECT_EQ(probe(path).value().plainJpeg, QByteArray(name) == "plain.jpg");
        const Status decoded = decodeInto(path, view);
        ASSERT_TRUE(decoded.ok()) << decoded.message().toStdString();
        EXPECT_TRUE(pixels.copy(7, 5, 40, 24) == reference->image());
        int touchedOutside = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 60; ++x)
                if (!QRect(7, 5, 40, 24).contains(x, y) && pixels.pixel(x, y) != outside)
                    ++touchedOutside;
        EXPECT_EQ(touchedOutside, 0);
    }

    // A file that is not of the expected size (changed since it was probed),
    // or not there, is an error naming it.
    QImage tooSmall(41, 24, QImage::Format_RGB32);
    const Status mismatch = decodeInto(dir.file("plain.jpg"), tooSmall);
    ASSERT_FALSE(mismatch.ok());
    EXPECT_TRUE(mismatch.message().contains("41 x 24") && mismatch.message().contains("40 x 24") &&
                mismatch.message().contains("plain.jpg"))
        << mismatch.message().toStdString();
    const Status missing = decodeInto(dir.file("missing.jpg"), tooSmall);
    EXPECT_EQ(missing.message(), decode(dir.file("missing.jpg")).message());
}
