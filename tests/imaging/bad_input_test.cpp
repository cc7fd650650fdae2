// What the layer makes of troublesome files: each one either decodes to the
// right picture or fails with a readable message; none crashes, hangs or
// allocates without bound.

#include "imaging/imaging.h"
#include "jpeg_fixtures.h"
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

// Qt reads GIF but cannot write it: a tiny GIF encoder. Every pixel is a
// literal 3-bit LZW code, with a clear code after every second one so that
// the code size never grows.
QByteArray gifOf(const QImage& image, const QList<QRgb>& palette) {
    QByteArray gif("GIF89a");
    auto u16 = [&](int v) { gif.append(char(v & 0xFF)).append(char(v >> 8)); };
    u16(image.width());
    u16(image.height());
    gif.append(char(0x81)).append(char(0)).append(char(0)); // global table of 4 colours
    for (int i = 0; i < 4; ++i) {
        const QRgb c = i < palette.size() ? palette[i] : 0;
        gif.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    gif.append(',');
    u16(0), u16(0), u16(image.width()), u16(image.height());
    gif.append(char(0)).append(char(2)); // no local table; LZW minimum code size 2
    QByteArray data;
    quint32 bits = 0;
    int count = 0;
    auto put = [&](int code) {
        bits |= quint32(code) << count;
        count += 3;
        while (count >= 8) {
            data.append(char(bits & 0xFF));
            bits >>= 8;
            count -= 8;
        }
    };
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (n++ % 2 == 0)
                put(4); // clear
            put(int(palette.indexOf(image.pixel(x, y) | 0xff000000u)));
        }
    put(5); // end of information
    if (count)
        data.append(char(bits & 0xFF));
    for (qsizetype i = 0; i < data.size(); i += 255) {
        const QByteArray block = data.mid(i, 255);
        gif.append(char(block.size())).append(block);
    }
    gif.append(char(0)).append(';');
    return gif;
}

QImage redAndBlue(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    for (int y = height / 2; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(0, 0, 255));
    return image;
}

QByteArray fixture(const char* name) {
    QFile file(QStringLiteral(TRIPTONA_IMAGING_FIXTURES "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QByteArray plainJpeg() {
    return test::writeJpeg(test::blockPicture(6, 4), JpegKind::Baseline);
}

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

// Entropy-coded data starts after the SOS segment's header.
qsizetype scanDataStart(const QByteArray& jpeg) {
    const qsizetype sos = test::findMarker(jpeg, 0xDA);
    return sos + 2 + ((uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]));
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

std::vector<BadInput> badInputs() {
    return {
        {"zero bytes", [] { return QByteArray(); }, Outcome::Error, {}, 0, 0, "leer", true},
        {"PNG named .jpg", [] { return encodedWithQt(kRedBlue, "PNG"); }, Outcome::Picture,
         QSize(32, 16), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"BMP named .jpg", [] { return encodedWithQt(kRedBlue, "BMP"); }, Outcome::Picture,
         QSize(32, 16), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"GIF named .jpg",
         [] {
             return gifOf(kRedBlue, {qRgb(255, 0, 0), qRgb(0, 0, 255)});
         },
         Outcome::Picture, QSize(32, 16), qRgb(255, 0, 0), qRgb(0, 0, 255)},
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
             const qsizetype start = scanDataStart(j);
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
             const qsizetype start = scanDataStart(j);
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
        // Admitted by the cap (so a 100-megapixel photo loads); this one then
        // fails only because its data, that of a small picture, ends too soon.
        {"header claims 100 megapixels",
         [] { return patchedSof(plainJpeg(), 0, 10000, 10000); },
         Outcome::Error,
         {},
         0,
         0,
         "premature end of data segment"},
        {"progressive", [] { return test::writeJpeg(kRedBlue, JpegKind::Progressive); },
         Outcome::Picture, QSize(32, 16), qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"progressive with 2112 scans",
         [] { return test::writeJpeg(kRedBlue, JpegKind::ThousandsOfScans); },
         Outcome::Error,
         {},
         0,
         0,
         "zu viele Scans"},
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
        // Found by the fuzzer: a GIF whose header gives a width of 0 while
        // Qt decodes a 65289 x 253 screen; it once went round the pixel cap.
        {"fuzz: GIF without a size",
         [] { return fixture("fuzz-gif-without-size.jpg"); },
         Outcome::Error,
         {},
         0,
         0,
         "kein lesbares Bild",
         true},
        // Found by the fuzzer: GIFs of 25 bytes whose frames reach far past
        // the announced screen; Qt allocated up to 1 GB for them.
        {"fuzz: GIF frame beyond its screen",
         [] { return fixture("fuzz-gif-frame-beyond-screen.jpg"); },
         Outcome::Error,
         {},
         0,
         0,
         "passt nicht zu seinem Kopf",
         true},
        {"fuzz: GIF screen taller than announced",
         [] { return fixture("fuzz-gif-screen-taller.jpg"); },
         Outcome::Error,
         {},
         0,
         0,
         "passt nicht zu seinem Kopf",
         true},
        {"1 x 1",
         [] {
             return test::writeJpeg(QImage(1, 1, QImage::Format_RGB32).copy(), JpegKind::Baseline);
         },
         Outcome::Picture, QSize(1, 1)},
    };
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
    }
}

TEST(ImagingBadInput, ScanLimitIsWhatRefusesTheManyScanFile) {
    const QByteArray bytes = test::writeJpeg(kRedBlue, JpegKind::ThousandsOfScans);
    DecodeOptions generous;
    generous.maxScans = 3000;
    const Result<Picture> picture = decodeMemory(bytes, generous);
    ASSERT_TRUE(picture.ok()) << picture.message().toStdString();
    expectColour(picture->image().pixel(3, 3), qRgb(255, 0, 0), "top");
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
