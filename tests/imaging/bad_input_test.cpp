// What the layer makes of troublesome files: each one either decodes to the
// right picture or fails with a readable message; none crashes, hangs or
// allocates without bound.

#include "imaging/imaging.h"
#include "jpeg_fixtures.h"
#include "png_fixtures.h"
#include "tests/support/fifo.h"
#include "tests/support/temp_dir.h"

#include <QBuffer>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::imaging;
using triptona::test::JpegKind;

namespace {

QByteArray encodedWithQt(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes;
}

// A valid PNG whose header (with its checksum) is changed to width x height.
QByteArray pngAnnouncing(const QByteArray& png, quint32 width, quint32 height) {
    QByteArray p = png;
    auto be32 = [&](qsizetype at, quint32 v) {
        for (int i = 0; i < 4; ++i)
            p[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
    };
    be32(16, width);
    be32(20, height);
    be32(29, test::pngCrc(QByteArrayView(p).sliced(12, 17))); // over "IHDR" and its fields
    return p;
}

QImage redAndBlue(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    for (int y = height / 2; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

QByteArray plainJpeg() { return test::writeJpeg(test::blockPicture(6, 4), JpegKind::Baseline); }

// SOF0 payload: length(2) precision(1) height(2) width(2).
QByteArray patchedSof(QByteArray jpeg, int precision, int width, int height) {
    const qsizetype sof = test::findMarker(jpeg, 0xC0);
    EXPECT_GT(sof, 0);
    if (precision)
        jpeg[sof + 4] = char(precision);
    if (width) {
        jpeg[sof + 5] = char(height >> 8);
        jpeg[sof + 6] = char(height & 0xFF);
        jpeg[sof + 7] = char(width >> 8);
        jpeg[sof + 8] = char(width & 0xFF);
    }
    return jpeg;
}

enum class Outcome { Picture, Error };

struct BadInput {
    const char* name;
    std::function<QByteArray()> make;
    Outcome outcome;
    // Picture: its size and the colours expected at the top-left and
    // bottom-left corners. Error: part of the message.
    QSize size;
    QRgb top = 0, bottom = 0;
    const char* messagePart = "";
    bool probeFails = false; // the header alone already shows the fault
};

const QImage kRedBlue = redAndBlue(32, 16);

// Pictures of the kinds Qt reads besides those the program lists: never
// handed to a Qt reader, whatever their name (an icon's reader, for one,
// decodes an embedded PNG past the program's checks).
std::vector<BadInput> otherKinds() {
    std::vector<std::pair<const char*, std::function<QByteArray()>>> kinds = {
        // The smallest GIF, one white pixel (Qt reads GIF but cannot write it).
        {"GIF",
         [] {
             return QByteArray("GIF89a\x01\0\x01\0\x80\0\0\xff\xff\xff\0\0\0,\0\0\0\0\x01\0\x01\0\0"
                               "\x02\x02\x44\x01\0;",
                               35);
         }},
        {"icon holding a PNG", [] { return test::iconHolding(encodedWithQt(kRedBlue, "PNG")); }},
    };
    // Written by the writers built into Qt (the Windows build has no plugins).
    for (const char* format : {"BMP", "PPM", "PGM", "PBM", "XBM", "XPM"})
        kinds.emplace_back(format, [format] { return encodedWithQt(kRedBlue, format); });
    std::vector<BadInput> rows;
    for (const auto& [name, make] : kinds)
        rows.push_back({name, make, Outcome::Error, {}, 0, 0, "kein lesbares Bild", true});
    return rows;
}

std::vector<BadInput> badInputs() {
    std::vector<BadInput> inputs = {
        {"zero bytes", [] { return QByteArray(); }, Outcome::Error, {}, 0, 0, "leer", true},
        {"PNG named .jpg", [] { return encodedWithQt(kRedBlue, "PNG"); }, Outcome::Picture,
         QSize(32, 16), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"text named .jpg",
         [] { return QByteArray("just some words\n"); },
         Outcome::Error,
         {},
         0,
         0,
         "kein lesbares Bild",
         true},
        {"cut before the image data",
         [] {
             const QByteArray j = plainJpeg();
             return j.left(test::findMarker(j, 0xDA));
         },
         Outcome::Error,
         {},
         0,
         0,
         "unvollständig",
         true},
        {"cut halfway through the image data",
         [] {
             const QByteArray j = plainJpeg();
             const qsizetype start = test::firstScanData(j);
             return j.left(start + (j.size() - start) / 2);
         },
         Outcome::Error,
         {},
         0,
         0,
         "unvollständig"},
        {"progressive cut halfway",
         [] {
             const QByteArray j = test::writeJpeg(kRedBlue, JpegKind::Progressive);
             return j.left(j.size() / 2);
         },
         Outcome::Error,
         {},
         0,
         0,
         "unvollständig"},
        {"garbage in the entropy-coded data",
         [] {
             QByteArray j = plainJpeg();
             const qsizetype start = test::firstScanData(j);
             for (qsizetype i = start + 4; i < j.size() - 8; i += 7)
                 j[i] = char(0xFF), j[i + 1] = char(0xD3 + (i % 3));
             return j;
         },
         Outcome::Error,
         {},
         0,
         0,
         "fehlerhaft"},
        {"header claims 65500 x 65500",
         [] { return patchedSof(plainJpeg(), 0, 65500, 65500); },
         Outcome::Error,
         {},
         0,
         0,
         "zu groß"},
        // Admitted by the cap (so a 100-megapixel photo loads); this one
        // carries the data of a small picture, far too little for its header,
        // and is refused on the header, by the probe too.
        {"header claims 100 megapixels",
         [] { return patchedSof(plainJpeg(), 0, 10000, 10000); },
         Outcome::Error,
         {},
         0,
         0,
         "JPEG-Datei ist unvollständig (die Bilddaten reichen nicht für 10000 x 10000 Pixel)",
         true},
        // The first scan needs at least two bits per 8 x 8 block in a
        // sequential file and one in a progressive DC scan; the flat files
        // here use exactly that. A byte less is refused on the header.
        {"flat baseline, two bits per block", [] { return test::flatGreyJpeg(64, 64); },
         Outcome::Picture, QSize(64, 64), qRgb(128, 128, 128), qRgb(128, 128, 128)},
        {"flat baseline ending with its last block",
         [] {
             const QByteArray j = test::flatGreyJpeg(64, 64);
             return j.left(test::firstScanData(j) + 64 * 2 / 8);
         },
         Outcome::Error,
         {},
         0,
         0,
         "JPEG-Datei ist unvollständig"},
        {"flat baseline a byte short of its blocks",
         [] {
             const QByteArray j = test::flatGreyJpeg(64, 64);
             return j.left(test::firstScanData(j) + 64 * 2 / 8 - 1);
         },
         Outcome::Error,
         {},
         0,
         0,
         "JPEG-Datei ist unvollständig (die Bilddaten reichen nicht für 64 x 64 Pixel)",
         true},
        {"flat progressive", [] { return test::flatGreyJpeg(64, 64, 10); }, Outcome::Picture,
         QSize(64, 64), qRgb(128, 128, 128), qRgb(128, 128, 128)},
        {"flat progressive ending with its DC scan",
         [] {
             const QByteArray j = test::flatGreyJpeg(64, 64, 10);
             return j.left(test::firstScanData(j) + 64 / 8);
         },
         Outcome::Error,
         {},
         0,
         0,
         "JPEG-Datei ist unvollständig"},
        {"flat progressive a byte short of its DC scan",
         [] {
             const QByteArray j = test::flatGreyJpeg(64, 64, 10);
             return j.left(test::firstScanData(j) + 64 / 8 - 1);
         },
         Outcome::Error,
         {},
         0,
         0,
         "JPEG-Datei ist unvollständig (die Bilddaten reichen nicht für 64 x 64 Pixel)",
         true},
        {"progressive starting with an AC scan",
         [] { return test::flatGreyJpeg(64, 64, 10, true); },
         Outcome::Error,
         {},
         0,
         0,
         "JPEG-Datei ist fehlerhaft (Inconsistent progression sequence for component 0 "
         "coefficient 0)",
         true},
        {"progressive", [] { return test::writeJpeg(kRedBlue, JpegKind::Progressive); },
         Outcome::Picture, QSize(32, 16), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"progressive with 2112 scans",
         [] { return test::writeJpeg(kRedBlue, JpegKind::ThousandsOfScans); },
         Outcome::Error,
         {},
         0,
         0,
         "zu viele Scans"},
        // At most 100 scans, counted before any is decoded: a file cut after
        // the header of its 101st scan is refused for its scans, not for the
        // missing data.
        {"flat progressive of 100 scans", [] { return test::flatGreyJpeg(64, 64, 100); },
         Outcome::Picture, QSize(64, 64), qRgb(128, 128, 128), qRgb(128, 128, 128)},
        {"flat progressive of 101 scans",
         [] { return test::flatGreyJpeg(64, 64, 101); },
         Outcome::Error,
         {},
         0,
         0,
         "JPEG-Datei hat zu viele Scans (mehr als 100)"},
        {"flat progressive of 101 scans cut after its last scan header",
         [] {
             const QByteArray j = test::flatGreyJpeg(64, 64, 101);
             return j.left(j.lastIndexOf("\xFF\xDA") + 2 + 8); // marker, 8-byte header
         },
         Outcome::Error,
         {},
         0,
         0,
         "JPEG-Datei hat zu viele Scans (mehr als 100)"},
        {"arithmetic-coded", [] { return test::writeJpeg(kRedBlue, JpegKind::Arithmetic); },
         Outcome::Picture, QSize(32, 16), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"CMYK", [] { return test::writeJpeg(kRedBlue, JpegKind::Cmyk); }, Outcome::Picture,
         QSize(32, 16), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"inverted CMYK (Adobe)", [] { return test::writeJpeg(kRedBlue, JpegKind::InvertedCmyk); },
         Outcome::Picture, QSize(32, 16), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"YCCK (Adobe)", [] { return test::writeJpeg(kRedBlue, JpegKind::Ycck); }, Outcome::Picture,
         QSize(32, 16), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"12-bit",
         [] { return patchedSof(plainJpeg(), 12, 0, 0); },
         Outcome::Error,
         {},
         0,
         0,
         "12 Bit",
         true},
        {"PNG announcing 16000 x 16000",
         [] { return pngAnnouncing(encodedWithQt(kRedBlue, "PNG"), 16000, 16000); },
         Outcome::Error,
         {},
         0,
         0,
         "unvollständig",
         true},
        // A PNG's chunks are walked before Qt reads any: Qt's reader takes
        // only the chunks that make the pixels, from a file whose every chunk
        // lies within it, up to IEND. Text and other ancillary chunks are
        // passed over unread, however long, in the probe as in the decode.
        {"PNG with 100 KB of text before its pixels",
         [] {
             return test::insertedAt(
                 encodedWithQt(kRedBlue, "PNG"), test::kPngAfterHeader,
                 test::pngChunk("tEXt", QByteArray("Comment") + '\0' + QByteArray(100000, 'x')));
         },
         Outcome::Picture, QSize(32, 16), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"PNG whose text chunk reaches past its end",
         [] {
             const QByteArray png = encodedWithQt(kRedBlue, "PNG");
             return png.left(test::kPngAfterHeader) + test::pngChunkHeader("tEXt", 5000) +
                    QByteArray("Comment\0", 8);
         },
         Outcome::Error,
         {},
         0,
         0,
         "PNG-Datei ist unvollständig (Block \"tEXt\" mit 5000 Bytes reicht über das Dateiende "
         "hinaus)",
         true},
        {"PNG without its end chunk",
         [] {
             const QByteArray png = encodedWithQt(kRedBlue, "PNG");
             return png.left(png.size() - 12);
         },
         Outcome::Error,
         {},
         0,
         0,
         "PNG-Datei ist unvollständig (sie endet vor ihrem Endblock \"IEND\")",
         true},
        {"PNG with a chunk type that is no word",
         [] {
             return test::insertedAt(encodedWithQt(kRedBlue, "PNG"), test::kPngAfterHeader,
                                     test::pngChunk("t3Xt", "x"));
         },
         Outcome::Error,
         {},
         0,
         0,
         "PNG-Datei ist fehlerhaft (kein gültiger Block an Byte 33)",
         true},
        {"PNG starting with a text chunk",
         [] {
             return test::insertedAt(encodedWithQt(kRedBlue, "PNG"), 8,
                                     test::pngChunk("tEXt", QByteArray("a\0b", 3)));
         },
         Outcome::Error,
         {},
         0,
         0,
         "kein lesbares Bild",
         true},
        {"1 x 1",
         [] {
             return test::writeJpeg(QImage(1, 1, QImage::Format_RGB32).copy(), JpegKind::Baseline);
         },
         Outcome::Picture, QSize(1, 1)},
    };
    for (const BadInput& other : otherKinds())
        inputs.push_back(other);
    return inputs;
}

void expectColour(QRgb actual, QRgb expected, const char* where) {
    EXPECT_NEAR(qRed(actual), qRed(expected), 12) << where;
    EXPECT_NEAR(qGreen(actual), qGreen(expected), 12) << where;
    EXPECT_NEAR(qBlue(actual), qBlue(expected), 12) << where;
}

void checkDecoded(const BadInput& c, const Result<Picture>& picture) {
    if (c.outcome == Outcome::Error) {
        ASSERT_FALSE(picture.ok()) << "a picture came back";
        EXPECT_TRUE(picture.message().contains(QString::fromUtf8(c.messagePart)))
            << picture.message().toStdString();
        return;
    }
    ASSERT_TRUE(picture.ok()) << picture.message().toStdString();
    EXPECT_EQ(picture->image().size(), c.size);
    EXPECT_EQ(picture->image().format(), QImage::Format_RGB32);
    if (c.top || c.bottom) {
        expectColour(picture->image().pixel(1, 1), c.top, "top");
        expectColour(picture->image().pixel(1, c.size.height() - 2), c.bottom, "bottom");
    }
}

} // namespace

TEST(ImagingBadInput, EachFileGivesAPictureOrAClearMessage) {
    test::TempDir dir;
    for (const BadInput& c : badInputs()) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.make();
        const QString path =
            dir.file(QString::fromUtf8(c.name).replace(' ', '_').remove('.') + ".jpg");
        dir.write(QFileInfo(path).fileName(), bytes);

        const Result<ProbeInfo> probed = probe(path);
        const Result<ProbeInfo> probedInMemory = probeMemory(bytes);
        if (c.probeFails || (c.outcome == Outcome::Error && !probed.ok())) {
            EXPECT_FALSE(probed.ok());
            EXPECT_FALSE(probedInMemory.ok());
            if (c.probeFails) {
                EXPECT_TRUE(probed.message().contains(QString::fromUtf8(c.messagePart)))
                    << probed.message().toStdString();
            }
        } else {
            ASSERT_TRUE(probed.ok()) << probed.message().toStdString();
            EXPECT_EQ(probed->bytes, bytes.size());
            if (c.outcome == Outcome::Picture) {
                EXPECT_EQ(QSize(probed->width, probed->height), c.size);
            }
        }

        checkDecoded(c, decode(path));
        checkDecoded(c, decodeMemory(bytes));
        // The file's bytes read whole: worded as the file's own readers word it.
        EXPECT_EQ(probeFileBytes(bytes, path).message(), probed.message());
        EXPECT_EQ(decodeFileBytes(bytes, path).message(), decode(path).message());
    }
}

// The program's own bitmaps (the tab pictures of its data folder) are BMPs,
// read by Qt's BMP reader alone and only there: small, and nothing else
// under their names.
TEST(ImagingBadInput, TheProgramsBitmapsAreReadAsBmpAndNothingElse) {
    test::TempDir dir;
    const QByteArray bmp = encodedWithQt(kRedBlue, "BMP");
    dir.write("ready.bmp", bmp);
    const Result<Picture> bitmap = decodeBitmap(dir.file("ready.bmp"));
    ASSERT_TRUE(bitmap.ok()) << bitmap.message().toStdString();
    EXPECT_EQ(bitmap->image().size(), kRedBlue.size());
    expectColour(bitmap->image().pixel(1, 14), qRgb(0, 0, 255), "bottom");
    // As a photo it is no picture.
    EXPECT_TRUE(decode(dir.file("ready.bmp")).message().contains("kein lesbares Bild"));

    const QString notABitmap = QStringLiteral("Datei \"%1\" ist kein lesbares Bild");
    const struct {
        const char* name;
        QByteArray bytes;
    } refused[] = {
        {"a PNG", encodedWithQt(kRedBlue, "PNG")},
        {"a JPEG", plainJpeg()},
        {"a BMP of 1025 x 1 pixels", encodedWithQt(redAndBlue(1025, 1), "BMP")},
        {"a BMP of more than 1 MiB", bmp + QByteArray(1 << 20, '\0')},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        dir.write("loaded.bmp", c.bytes);
        EXPECT_EQ(decodeBitmap(dir.file("loaded.bmp")).message(),
                  notABitmap.arg(QDir::toNativeSeparators(dir.file("loaded.bmp"))));
    }
    EXPECT_TRUE(decodeBitmap(dir.file("notloaded.bmp")).message().contains("kann nicht geöffnet"));
}

TEST(ImagingBadInput, ScanLimitIsWhatRefusesTheManyScanFile) {
    const QByteArray bytes = test::writeJpeg(kRedBlue, JpegKind::ThousandsOfScans);
    DecodeOptions generous;
    generous.maxScans = 3000;
    const Result<Picture> picture = decodeMemory(bytes, generous);
    ASSERT_TRUE(picture.ok()) << picture.message().toStdString();
    expectColour(picture->image().pixel(3, 3), qRgb(255, 0, 0), "top");
}

// The scans are counted in the bytes ahead of libjpeg, meeting its markers as
// it does: a limit of exactly the file's scans decodes it, one less refuses it,
// from a file and from memory.
TEST(ImagingBadInput, ScansAreCountedExactlyAheadOfTheDecoder) {
    // Comments between the first and second scan, holding the bytes of scan
    // headers, which are passed over by their length; 327 KB of them take the
    // later scans past libjpeg's first read of the file.
    const auto withComments = [](const QByteArray& jpeg) {
        QByteArray comments;
        const QByteArray payload = QByteArray("\xFF\xDA\x00\x08\x01\x01\x00\x00", 8).repeated(8191);
        for (int i = 0; i < 5; ++i) {
            comments.append("\xFF\xFE", 2);
            comments.append(char((payload.size() + 2) >> 8))
                .append(char((payload.size() + 2) & 0xFF));
            comments.append(payload);
        }
        const qsizetype second = jpeg.indexOf("\xFF\xDA", jpeg.indexOf("\xFF\xDA") + 2);
        return test::insertedAt(jpeg, second, comments);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        int scans;
    };
    const std::vector<Case> cases = {
        {"libjpeg's progression (tables between scans)",
         test::writeJpeg(kRedBlue, JpegKind::Progressive), 10},
        {"libjpeg's progression with restart markers",
         test::writeJpeg(kRedBlue, JpegKind::ProgressiveWithRestarts), 10},
        {"flat progressive with long comments between scans",
         withComments(test::flatGreyJpeg(64, 64, 37)), 37},
        {"every band refined bit by bit", test::writeJpeg(kRedBlue, JpegKind::ThousandsOfScans),
         2112},
    };
    test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("scans.jpg", c.bytes);
        DecodeOptions exact;
        exact.maxScans = c.scans;
        DecodeOptions fewer;
        fewer.maxScans = c.scans - 1;
        const QString refusal = QStringLiteral("zu viele Scans (mehr als %1)").arg(c.scans - 1);
        EXPECT_TRUE(decodeMemory(c.bytes, exact).ok())
            << decodeMemory(c.bytes, exact).message().toStdString();
        EXPECT_TRUE(decode(dir.file("scans.jpg"), exact).ok());
        EXPECT_TRUE(decodeMemory(c.bytes, fewer).message().contains(refusal))
            << decodeMemory(c.bytes, fewer).message().toStdString();
        EXPECT_TRUE(decode(dir.file("scans.jpg"), fewer).message().contains(refusal))
            << decode(dir.file("scans.jpg"), fewer).message().toStdString();
    }
}

TEST(ImagingBadInput, PixelCapIsCheckedOnTheHeaderBeforeDecoding) {
    const QByteArray bytes = plainJpeg(); // 48 x 32
    DecodeOptions tight;
    tight.maxPixels = 48 * 32 - 1;
    const Result<Picture> refused = decodeMemory(bytes, tight);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains("48 x 32")) << refused.message().toStdString();
    tight.maxPixels = 48 * 32;
    EXPECT_TRUE(decodeMemory(bytes, tight).ok());
}

// A header beyond the pixel cap is refused as too large, not as too short
// for its data: the probe gives the size, which its callers hold against the
// cap, and the decode names the cap.
TEST(ImagingBadInput, SizeBeyondTheCapIsRefusedForItsSizeNotItsData) {
    const QByteArray bytes = patchedSof(plainJpeg(), 0, 65500, 65500);
    const Result<ProbeInfo> info = probeMemory(bytes);
    ASSERT_TRUE(info.ok()) << info.message().toStdString();
    EXPECT_EQ(QSize(info->width, info->height), QSize(65500, 65500));
    EXPECT_TRUE(decodeMemory(bytes).message().contains("Bild zu groß: 65500 x 65500 Pixel"))
        << decodeMemory(bytes).message().toStdString();
}

TEST(ImagingBadInput, FileDeletedBetweenProbeAndDecode) {
    test::TempDir dir;
    dir.write("photo.jpg", plainJpeg());
    const QString path = dir.file("photo.jpg");
    ASSERT_TRUE(probe(path).ok());
    ASSERT_TRUE(QFile::remove(path));
    const Result<Picture> picture = decode(path);
    ASSERT_FALSE(picture.ok());
    EXPECT_TRUE(picture.message().contains("kann nicht geöffnet werden"))
        << picture.message().toStdString();
    EXPECT_TRUE(picture.message().contains("photo.jpg"));
}

TEST(ImagingBadInput, MissingFileGivesTheFileOpenMessageNamingIt) {
    test::TempDir dir;
    const Result<ProbeInfo> info = probe(dir.file("nirgends.jpg"));
    ASSERT_FALSE(info.ok());
    EXPECT_TRUE(info.message().startsWith("Datei \"")) << info.message().toStdString();
    EXPECT_TRUE(info.message().contains("nirgends.jpg\" kann nicht geöffnet werden"));
}

// A FIFO named like a photo has no writer: opening or reading it the usual
// way waits forever. Probe and decode refuse it at once, naming it.
TEST(ImagingBadInput, FifoIsRefusedWithoutWaiting) {
#ifdef Q_OS_UNIX
    test::TempDir dir;
    const QString fifo = dir.file("x.jpg");
    test::makeFifo(fifo);
    DecodeOptions thumbnail;
    thumbnail.minEdge = 128;
    thumbnail.preview = true;
    const std::vector<std::pair<const char*, std::function<QString()>>> operations = {
        {"probe", [&] { return probe(fifo).message(); }},
        {"decode", [&] { return decode(fifo).message(); }},
        {"decode for a thumbnail", [&] { return decode(fifo, thumbnail).message(); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        const std::optional<QString> message =
            test::finishesWithin(std::chrono::seconds(5), fifo, operation);
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(*message, QStringLiteral("\"%1\" ist keine gewöhnliche Datei.").arg(fifo));
    }
#else
    GTEST_SKIP() << test::kNoFifos;
#endif
}
