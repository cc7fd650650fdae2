// Small files that announce huge work. Each is refused by every decode, and
// by the probe where the header shows the fault, before anything large is
// allocated: on Linux the operations run in a child process whose address
// space may grow by only 256 MiB, so an allocation for what the file announces
// fails there and shows as another message or a crash.

#include "imaging/imaging.h"
#include "jpeg_fixtures.h"
#include "png_fixtures.h"
#include "tests/support/photo_fixtures.h"
#include "tests/support/temp_dir.h"

#include <QBuffer>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#if defined(Q_OS_LINUX)
#include <sys/resource.h>
#include <unistd.h>
#endif

using namespace triptona;
using namespace triptona::imaging;
using triptona::test::JpegKind;

namespace {

struct Bomb {
    const char* name;
    std::function<QByteArray()> make;
    // Part of the message that each operation refuses the file with.
    const char* refusal;
    // False where the header the probe reads is sound and the damage lies
    // beyond it: the probe then gives the size.
    bool probeRefuses = true;
    // Made with libheif's HEVC encoder, which the Windows build lacks.
    bool needsHeifEncoder = false;
};

// A PNG of one grey pixel written by Qt.
QByteArray tinyPng() {
    QImage pixel(1, 1, QImage::Format_Grayscale8);
    pixel.fill(128);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixel.save(&buffer, "PNG");
    return bytes;
}

// A HEIC grid of columns x rows cells of 510 x 510 pixels.
QByteArray heicGrid(int columns, int rows, int codedTiles, QRgb colour) {
    test::HeifGrid grid;
    grid.tile = QImage(510, 510, QImage::Format_RGB32);
    grid.tile.fill(colour);
    grid.columns = columns;
    grid.rows = rows;
    grid.codedTiles = codedTiles;
    return test::writeHeifGrid(grid);
}

// The JPEG with its frame header (baseline, progressive or arithmetic-coded)
// giving width x height.
QByteArray announcing(QByteArray jpeg, int width, int height) {
    qsizetype sof = -1;
    for (const int code : {0xC0, 0xC2, 0xC9})
        if (sof < 0)
            sof = test::findMarker(jpeg, uchar(code));
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height & 0xFF);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width & 0xFF);
    return jpeg;
}

std::vector<Bomb> bombs() {
    // A text chunk announcing 2 GiB - 1 with three bytes after its header.
    const QByteArray hugeText = test::pngChunkHeader("tEXt", 0x7fffffff) + QByteArray("a\0b", 3);
    const char* textRefusal =
        "PNG-Datei ist unvollständig (Block \"tEXt\" mit 2147483647 Bytes reicht über das "
        "Dateiende hinaus)";
    return {
        {"PNG whose text before the pixels announces 2 GiB",
         [=] { return tinyPng().left(test::kPngAfterHeader) + hugeText; }, textRefusal},
        {"PNG whose text after the pixels announces 2 GiB",
         [=] { return tinyPng().chopped(12) + hugeText; }, textRefusal},
        // libjpeg allocates a 16384 x 16383 picture (or a progressive file's
        // coefficients for it) before it reads the first scan.
        {"JPEG of 141 bytes announcing 16384 x 16383",
         [] { return announcing(test::flatGreyJpeg(8, 8), 16384, 16383); },
         "JPEG-Datei ist unvollständig (die Bilddaten reichen nicht für 16384 x 16383 Pixel)"},
        {"progressive JPEG of 254 bytes announcing 16384 x 16383",
         [] { return announcing(test::flatGreyJpeg(8, 8, 10), 16384, 16383); },
         "JPEG-Datei ist unvollständig (die Bilddaten reichen nicht für 16384 x 16383 Pixel)"},
        // libjpeg fills an arithmetic-coded scan that ends early with zeros,
        // and this one came back as a picture of a gigabyte.
        {"arithmetic-coded JPEG of an 8 x 8 picture announcing 16384 x 16383",
         [] {
             return announcing(test::writeJpeg(test::blockPicture(1, 1), JpegKind::Arithmetic),
                               16384, 16383);
         },
         "JPEG-Datei ist unvollständig (die Bilddaten reichen nicht für 16384 x 16383 Pixel)"},
        // Each scan of a progressive file is decoded over the whole picture
        // (with coefficients for all of it): 883 such scans took 87 s and 1.6 GB.
        {"progressive JPEG of 16384 x 16384 in 101 scans",
         [] { return test::flatGreyJpeg(16384, 16384, 101); },
         "JPEG-Datei hat zu viele Scans (mehr als 100)", false},
        {"progressive JPEG of 16384 x 16384 starting with an AC scan",
         [] { return test::flatGreyJpeg(16384, 16384, 10, true); },
         "JPEG-Datei ist fehlerhaft (Inconsistent progression sequence"},
        // Qt's ICO reader hands an embedded PNG to libpng itself, past the
        // chunk walk: 66 bytes took 2 GB and 20 s. No file reaches any Qt
        // reader but the PNG reader.
        {"icon of 66 bytes holding a PNG whose text announces 2 GiB",
         [=] { return test::iconHolding(tinyPng().left(test::kPngAfterHeader) + hugeText); },
         "kein lesbares Bild"},
        // libheif decoded the one tile into every cell: 36 KB into 200
        // megapixels, 37 s and 1.4 GB.
        {"HEIC grid of 768 cells naming one coded tile",
         [] { return heicGrid(32, 24, 1, qRgb(90, 140, 200)); },
         "HEIF-Datei ist fehlerhaft (die 768 Kacheln des Kachelrasters teilen sich ihre "
         "Bilddaten)",
         true, true},
        // A sound grid of 67 megapixels in flat tiles: libheif ran out of
        // memory converting its colours and said it did not support the
        // conversion.
        {"HEIC grid of 67 megapixels in 256 flat tiles",
         [] { return heicGrid(16, 16, 256, qRgb(0, 0, 0)); },
         "Nicht genügend Arbeitsspeicher für 8160 x 8160 Pixel", false, true},
    };
}

struct Operation {
    const char* name;
    bool isProbe;
    // The message; empty when the operation succeeded.
    std::function<QString(const QString& path, const QByteArray& bytes)> run;
};

std::vector<Operation> operations() {
    DecodeOptions thumbnail;
    thumbnail.minEdge = 128;
    thumbnail.preview = true;
    return {
        {"probe", true,
         [](const QString& path, const QByteArray&) { return probe(path).message(); }},
        {"probe in memory", true,
         [](const QString&, const QByteArray& bytes) { return probeMemory(bytes).message(); }},
        {"decode", false,
         [](const QString& path, const QByteArray&) { return decode(path).message(); }},
        {"decode for a thumbnail", false,
         [thumbnail](const QString& path, const QByteArray&) {
             return decode(path, thumbnail).message();
         }},
        {"decode in memory", false,
         [](const QString&, const QByteArray& bytes) { return decodeMemory(bytes).message(); }},
        {"decode into a picture", false,
         [](const QString& path, const QByteArray&) {
             QImage target(16, 16, QImage::Format_RGB32);
             return decodeInto(path, target).message();
         }},
    };
}

struct Answer {
    QString operation;
    QString message;
    bool expected = false;
};

std::vector<Answer> answers(const Bomb& bomb, const QString& path, const QByteArray& bytes) {
    std::vector<Answer> out;
    for (const Operation& op : operations()) {
        const QString message = op.run(path, bytes);
        const bool refuses = !op.isProbe || bomb.probeRefuses;
        const bool expected =
            refuses ? message.contains(QString::fromUtf8(bomb.refusal)) : message.isEmpty();
        out.push_back({QString::fromUtf8(op.name), message, expected});
    }
    return out;
}

#if defined(Q_OS_LINUX)
constexpr rlim_t kBudget = rlim_t(256) << 20;

// Lets the address space grow by budget bytes beyond what is mapped now.
void limitAddressSpace(rlim_t budget) {
    long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + budget;
    const rlimit bound{limit, limit};
    if (pages == 0 || setrlimit(RLIMIT_AS, &bound) != 0) {
        std::fprintf(stderr, "no address-space limit could be set\n");
        std::_Exit(100);
    }
}

// In the child: prints every answer and exits with the number of unexpected ones.
[[noreturn]] void answerAndExit(const Bomb& bomb, const QString& path, const QByteArray& bytes) {
    int unexpected = 0;
    for (const Answer& a : answers(bomb, path, bytes)) {
        std::fprintf(stderr, "%s %s: %s\n", a.expected ? "as expected" : "UNEXPECTED",
                     qUtf8Printable(a.operation),
                     a.message.isEmpty() ? "read" : qUtf8Printable(a.message));
        unexpected += a.expected ? 0 : 1;
    }
    std::fflush(stderr);
    std::_Exit(unexpected);
}
#endif

} // namespace

#if defined(Q_OS_LINUX)
// Without this the other test proves nothing: under the limit a picture of
// the size the bombs announce cannot be made.
TEST(ImagingBombs, TheChildsLimitStopsAGigabytePicture) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            limitAddressSpace(kBudget);
            std::_Exit(QImage(16384, 16383, QImage::Format_RGB32).isNull() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
#endif

TEST(ImagingBombs, RefusedBeforeAnyLargeAllocation) {
    test::TempDir dir;
    for (const Bomb& bomb : bombs()) {
        SCOPED_TRACE(bomb.name);
        if (bomb.needsHeifEncoder && !test::canEncodeHeif())
            continue;
        const QByteArray bytes = bomb.make();
        const QString path = dir.file(QStringLiteral("bomb.jpg"));
        dir.write(QStringLiteral("bomb.jpg"), bytes);
#if defined(Q_OS_LINUX)
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EXPECT_EXIT(
            {
                limitAddressSpace(kBudget);
                answerAndExit(bomb, path, bytes);
            },
            testing::ExitedWithCode(0), "");
#else
        for (const Answer& a : answers(bomb, path, bytes))
            EXPECT_TRUE(a.expected) << a.operation.toStdString() << ": " << a.message.toStdString();
#endif
    }
#if !defined(Q_OS_LINUX)
    GTEST_SKIP() << "The refusals were checked in this process; that they come before any "
                    "large allocation is shown only on Linux, where a child process runs "
                    "under an address-space limit (setrlimit RLIMIT_AS).";
#endif
}

// Qt reads a 16-bit PNG at 8 bytes a pixel. Beyond 12288 x 12288 pixels that
// is more than its reader may take: refused from the header, by the probe as
// by the decode, with the reason (the reader had said "Bild kann nicht
// gelesen werden" for 144 megapixels, within the pixel cap).
TEST(ImagingMemory, SixteenBitPngBeyondTheReadersMemoryIsRefusedFromTheHeader) {
    const QByteArray png = test::flatPng(12288, 12289, 16, 2, 0x8000);
    const QString refusal =
        QStringLiteral("Bild zu groß: 12288 x 12289 Pixel mit 16 Bit je Farbwert (höchstens 150 "
                       "Megapixel)");
    EXPECT_EQ(probeMemory(png).message(), refusal);
    EXPECT_EQ(decodeMemory(png).message(), refusal);
    // The cap decides first: beyond it the probe gives the size, the decode names the cap.
    const QByteArray beyondCap = test::flatPng(16385, 16385, 16, 0, 0x8000, true);
    ASSERT_TRUE(probeMemory(beyondCap).ok()) << probeMemory(beyondCap).message().toStdString();
    EXPECT_TRUE(decodeMemory(beyondCap).message().startsWith("Bild zu groß: 16385 x 16385 Pixel ("))
        << decodeMemory(beyondCap).message().toStdString();
}

#if defined(Q_OS_LINUX)
// Below that limit it decodes, in a child process whose address space may
// grow by the program's budget of 1.25 GiB only: its picture of 1.08 GB in
// Qt's reader is made 8-bit in its own memory. Grey with a transparent
// value, which Qt reads as RGBA at 16 bits, is the cheapest such file to
// decode (its pixels go through the premultiplied conversion and are laid
// onto white); it takes some seconds all the same.
TEST(ImagingMemory, SixteenBitPngBeyondAGibibyteDecodesWithinTheBudget) {
    const QByteArray png = test::flatPng(11600, 11600, 16, 0, 0x8000, true);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            limitAddressSpace(rlim_t(1280) << 20);
            const Result<ProbeInfo> info = probeMemory(png);
            const Result<Picture> picture = decodeMemory(png);
            if (!info.ok() || !picture.ok()) {
                std::fprintf(stderr, "%s / %s\n", qUtf8Printable(info.message()),
                             qUtf8Printable(picture.message()));
                std::_Exit(1);
            }
            const bool right = picture->image().size() == QSize(11600, 11600) &&
                               picture->image().pixel(5000, 7000) == qRgb(128, 128, 128);
            std::_Exit(right ? 0 : 2);
        },
        testing::ExitedWithCode(0), "");
}
#endif
