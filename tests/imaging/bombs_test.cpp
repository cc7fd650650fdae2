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
#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <gtest/gtest.h>
#include <tiffio.h>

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

// Deflate's bytes (a zlib stream) of bytes zeros.
QByteArray deflatedZeros(qsizetype bytes) {
    return qCompress(QByteArray(bytes, '\0'), 9).mid(4); // without Qt's length in front
}

// The tags of a TIFF of width x height, 8-bit RGB or 16-bit RGBA, Deflate,
// without those of its blocks.
test::RawTiff tiffOf(uint32_t width, uint32_t height, int bits = 8) {
    const int samples = bits == 16 ? 4 : 3;
    test::RawTiff t;
    t.longs[TIFFTAG_IMAGEWIDTH] = {width};
    t.longs[TIFFTAG_IMAGELENGTH] = {height};
    t.shorts[TIFFTAG_BITSPERSAMPLE] = std::vector<uint16_t>(size_t(samples), uint16_t(bits));
    t.shorts[TIFFTAG_COMPRESSION] = {COMPRESSION_ADOBE_DEFLATE};
    t.shorts[TIFFTAG_PHOTOMETRIC] = {PHOTOMETRIC_RGB};
    t.shorts[TIFFTAG_SAMPLESPERPIXEL] = {uint16_t(samples)};
    t.shorts[TIFFTAG_PLANARCONFIG] = {PLANARCONFIG_CONTIG};
    if (samples == 4)
        t.shorts[TIFFTAG_EXTRASAMPLES] = {EXTRASAMPLE_UNASSALPHA};
    return t;
}

// The page in blocks of block's bytes each, one after the other: strips of
// rowsPerStrip rows, or tiles of tile x tile pixels.
QByteArray inBlocks(test::RawTiff t, const QByteArray& block, uint32_t count, uint32_t rowsPerStrip,
                    uint32_t tile = 0) {
    t.data = block.repeated(count);
    std::vector<uint32_t> offsets(count);
    for (uint32_t i = 0; i < count; ++i)
        offsets[i] = test::kRawTiffData + i * uint32_t(block.size());
    const std::vector<uint32_t> bytes(count, uint32_t(block.size()));
    if (tile > 0) {
        t.longs[TIFFTAG_TILEWIDTH] = {tile};
        t.longs[TIFFTAG_TILELENGTH] = {tile};
        t.longs[TIFFTAG_TILEOFFSETS] = offsets;
        t.longs[TIFFTAG_TILEBYTECOUNTS] = bytes;
    } else {
        t.longs[TIFFTAG_ROWSPERSTRIP] = {rowsPerStrip};
        t.longs[TIFFTAG_STRIPOFFSETS] = offsets;
        t.longs[TIFFTAG_STRIPBYTECOUNTS] = bytes;
    }
    return t.bytes();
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

std::vector<Bomb> tiffBombs() {
    return {
        // 1024 strips of 16 rows give 820 kB, enough for the picture at
        // Deflate's best ratio, but they all are the same 800 bytes.
        {"TIFF of 16384 x 16384 whose 1024 strips all point at the same bytes",
         [] {
             test::RawTiff t = tiffOf(16384, 16384);
             t.data = deflatedZeros(16384 * 16 * 3);
             t.longs[TIFFTAG_ROWSPERSTRIP] = {16};
             t.longs[TIFFTAG_STRIPOFFSETS] = std::vector<uint32_t>(1024, test::kRawTiffData);
             t.longs[TIFFTAG_STRIPBYTECOUNTS] =
                 std::vector<uint32_t>(1024, uint32_t(t.data.size()));
             return t.bytes();
         },
         "TIFF-Datei ist unvollständig (die Bilddaten reichen nicht für 16384 x 16384 Pixel)"},
        // Each block holds its own few bytes of Deflate; their offsets alone
        // are 8 MB, which libtiff must not read before they are counted.
        {"TIFF of 16384 x 16384 in a million tiles of 16 x 16",
         [] { return inBlocks(tiffOf(16384, 16384), deflatedZeros(16 * 16 * 3), 1 << 20, 0, 16); },
         "TIFF-Bild dieser Art wird nicht unterstützt (1048576 Kacheln, höchstens 262144)"},
        {"TIFF of 256 x 1048576 in a million strips of a row",
         [] { return inBlocks(tiffOf(256, 1 << 20), deflatedZeros(256 * 3), 1 << 20, 1); },
         "TIFF-Bild dieser Art wird nicht unterstützt (1048576 Streifen, höchstens 262144)"},
    };
}

#if defined(Q_OS_LINUX)
// Pictures at the cap: the picture's gigabyte is what they may take, and the
// decoding a little more, never a block of decoded pixels of their size. The
// blocks hold damaged Deflate bytes (the decoding stops at the first row),
// enough for the picture at Deflate's best ratio.
std::vector<Bomb> atTheCap() {
    const char* damagedDeflate = "TIFF-Datei ist fehlerhaft (ZIPDecode";
    return {
        {"16-bit RGBA TIFF of 16384 x 16384 in one strip (2 GiB decoded)",
         [] { return inBlocks(tiffOf(16384, 16384, 16), QByteArray(2'000'000, 'Z'), 1, 16384); },
         damagedDeflate, false},
        {"8-bit RGB TIFF of 16384 x 16384 in one strip (768 MiB decoded)",
         [] { return inBlocks(tiffOf(16384, 16384), QByteArray(800'000, 'Z'), 1, 16384); },
         damagedDeflate, false},
        // A tile is decoded whole: one of 2 GiB cannot be had beside the picture.
        {"16-bit RGBA TIFF of 16384 x 16384 in one tile",
         [] { return inBlocks(tiffOf(16384, 16384, 16), QByteArray(2'000'000, 'Z'), 1, 0, 16384); },
         "Nicht genügend Arbeitsspeicher für 16384 x 16384 Pixel"},
    };
}
#endif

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
// A picture at the cap (1 GiB in RGB32) and 192 MiB.
constexpr rlim_t kBudgetAtTheCap = (rlim_t(1) << 30) + (rlim_t(192) << 20);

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

namespace {

// Each bomb's answers, on Linux in a child process whose address space may
// grow by budget bytes only.
void expectAnswers(const std::vector<Bomb>& table, [[maybe_unused]] unsigned long long budget) {
    test::TempDir dir;
    for (const Bomb& bomb : table) {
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
                limitAddressSpace(rlim_t(budget));
                answerAndExit(bomb, path, bytes);
            },
            testing::ExitedWithCode(0), "");
#else
        for (const Answer& a : answers(bomb, path, bytes))
            EXPECT_TRUE(a.expected) << a.operation.toStdString() << ": " << a.message.toStdString();
#endif
    }
}

} // namespace

TEST(ImagingBombs, RefusedBeforeAnyLargeAllocation) {
#if defined(Q_OS_LINUX)
    expectAnswers(bombs(), kBudget);
#else
    expectAnswers(bombs(), 0);
    GTEST_SKIP() << "The refusals were checked in this process; that they come before any "
                    "large allocation is shown only on Linux, where a child process runs "
                    "under an address-space limit (setrlimit RLIMIT_AS).";
#endif
}

// In a test of their own: each child process makes the bombs before its own
// again.
TEST(ImagingBombs, TiffsRefusedBeforeAnyLargeAllocation) {
#if defined(Q_OS_LINUX)
    expectAnswers(tiffBombs(), kBudget);
#else
    expectAnswers(tiffBombs(), 0);
    GTEST_SKIP() << "Checked in this process; without a child under an address-space limit.";
#endif
}

#if defined(Q_OS_LINUX)
namespace {

// In the child: the decodes of a TIFF whose tile is larger than the
// address space may grow; exits with the number of answers that are not
// the memory message.
[[noreturn]] void decodeWithoutMemoryAndExit(const QString& path, const QByteArray& tiff) {
    limitAddressSpace(rlim_t(96) << 20);
    const QString noMemory = QStringLiteral("Nicht genügend Arbeitsspeicher");
    const QString aboutPath = QDir::toNativeSeparators(path) + QStringLiteral(": ") + noMemory;
    QImage target(16, 16, QImage::Format_RGB32);
    const struct {
        const char* operation;
        QString message;
        QString wanted;
    } answers[] = {
        {"decode", decode(path).message(), aboutPath},
        {"decode into a picture", decodeInto(path, target).message(), aboutPath},
        {"decode in memory", decodeMemory(tiff).message(), noMemory},
        {"decode the file's bytes", decodeFileBytes(tiff, path).message(), aboutPath},
    };
    int unexpected = 0;
    for (const auto& a : answers) {
        std::fprintf(stderr, "%s: %s\n", a.operation, qUtf8Printable(a.message));
        unexpected += a.message == a.wanted ? 0 : 1;
    }
    std::fflush(stderr);
    std::_Exit(unexpected);
}

// The peak of this process's resident memory in KiB (VmHWM), -1 when unknown.
long peakKiB() {
    long kib = -1;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmHWM:", 6) == 0)
                kib = std::atol(line + 6);
        std::fclose(status);
    }
    return kib;
}

// Starts the peak anew at what the process holds now (Linux 4.0 and later).
bool resetPeak() {
    FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool done = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && done;
}

} // namespace

TEST(ImagingBombs, TiffsAtTheCapNeedLittleMoreThanThePicture) {
    expectAnswers(atTheCap(), kBudgetAtTheCap);
}

// Decoded a row at a time, a strip of any size costs a row: this valid
// picture of 16 MiB in a strip of 32 MiB is read with 16 MiB to spare.
TEST(ImagingBombs, ATiffInOneLargeStripIsReadARowAtATime) {
    test::TiffLayout layout;
    layout.width = 2048;
    layout.height = 2048;
    layout.bits = 16;
    layout.samples = 4;
    layout.rowsPerStrip = 2048;
    layout.compression = COMPRESSION_ADOBE_DEFLATE;
    layout.pixel = [](int x, int) {
        return std::array<uint32_t, 4>{0xFFFFu, 0x8000u, x == 2047 ? 0xFF00u : 0u, 0xFFFFu};
    };
    const QByteArray tiff = test::writeTiff(layout);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            limitAddressSpace((rlim_t(16) << 20) + (rlim_t(16) << 20));
            const Result<Picture> picture = decodeMemory(tiff);
            if (!picture.ok())
                std::fprintf(stderr, "%s\n", qUtf8Printable(picture.message()));
            const bool right = picture.ok() && picture->width() == 2048 &&
                               picture->image().pixel(2047, 1024) == qRgb(255, 128, 254) &&
                               picture->image().pixel(0, 2047) == qRgb(255, 128, 0);
            std::_Exit(right ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// libtiff reads every tag of the directory it opens: one of 100 MB took
// twice that in the probe, and stayed beside the picture in the decode.
// Tags beyond 64 MiB are left unread.
TEST(ImagingBombs, ATiffTagOfAHundredMegabytesIsLeftUnread) {
    if (!resetPeak() || peakKiB() < 0)
        GTEST_SKIP() << "the peak of resident memory cannot be reset or read here";
    test::TempDir dir;
    test::RawTiff t = tiffOf(64, 64);
    t.shorts[TIFFTAG_COMPRESSION] = {COMPRESSION_NONE};
    t.data = QByteArray(64 * 64 * 3, '\x50');
    t.longs[TIFFTAG_ROWSPERSTRIP] = {64};
    t.longs[TIFFTAG_STRIPOFFSETS] = {test::kRawTiffData};
    t.longs[TIFFTAG_STRIPBYTECOUNTS] = {uint32_t(t.data.size())};
    t.longs[65000] = std::vector<uint32_t>(25'000'000, 7); // a private tag
    const QString path = dir.file(QStringLiteral("etikett.tif"));
    dir.write(QStringLiteral("etikett.tif"), t.bytes());
    t = {};
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            resetPeak();
            const long before = peakKiB();
            const bool read = probe(path).ok() && decode(path).ok();
            const long grown = peakKiB() - before;
            std::fprintf(stderr, "read: %d, peak grew by %ld KiB\n", int(read), grown);
            std::_Exit(read && grown < 32 * 1024 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// A reader's allocation beyond what the process may have ends as the
// memory message, not as an exception that ends the program: the tile of
// this TIFF takes 128 MiB where the child process may take 96.
TEST(ImagingBombs, AnAllocationThatFailsInAReaderIsAnsweredAsNoMemory) {
    test::TempDir dir;
    const QByteArray tiff =
        inBlocks(tiffOf(4096, 4096, 16), QByteArray(128 * 1024, 'Z'), 1, 0, 4096);
    const QString path = dir.file(QStringLiteral("kachel.tif"));
    dir.write(QStringLiteral("kachel.tif"), tiff);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(decodeWithoutMemoryAndExit(path, tiff), testing::ExitedWithCode(0), "");
}
#endif

#if defined(Q_OS_LINUX)
// Found by the fuzzer: a HEIF of 40 KB whose item locations list 65535
// extents of no bytes per item; their list took 238 MB (26 s under the
// sanitizers). Answered now within 64 MiB, and not as a lack of memory.
TEST(ImagingBombs, AHeifOfExtentsWithoutBytesIsAnsweredSmall) {
    QFile file(QStringLiteral(TRIPTONA_IMAGING_FIXTURES "/fuzz-heic-empty-extents.heic"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray heic = file.readAll();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            limitAddressSpace(rlim_t(64) << 20);
            const QString probed = probeMemory(heic).message();
            const QString decoded = decodeMemory(heic).message();
            std::fprintf(stderr, "%s / %s\n", qUtf8Printable(probed), qUtf8Printable(decoded));
            std::_Exit(probed.contains("Arbeitsspeicher") || decoded.contains("Arbeitsspeicher"));
        },
        testing::ExitedWithCode(0), "");
}
#endif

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
