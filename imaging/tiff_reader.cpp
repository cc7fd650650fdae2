// TIFF through libtiff, read through a device (a file or memory) by client
// procedures: libtiff never opens a path and never maps the file. Errors and
// warnings go to handlers of this run, never to the console.

#include "imaging/codec_internal.h"
#include "imaging/colour.h"
#include "imaging/orientation.h"
#include "imaging/photo_readers.h"
#include "imaging/picture_memory.h"

#include <QColorSpace>
#include <QCoreApplication>

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Pictures)
};

} // namespace

namespace triptona::imaging::detail {

namespace {

// What a libtiff run reports back: its first error message.
struct TiffRun {
    QIODevice* device = nullptr;
    QString error;
};

int onTiffError(TIFF*, void* data, const char* module, const char* format, va_list args) {
    auto* run = static_cast<TiffRun*>(data);
    if (run->error.isEmpty()) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        run->error = module && *module ? QStringLiteral("%1: %2").arg(QString::fromUtf8(module),
                                                                      QString::fromUtf8(text))
                                       : QString::fromUtf8(text);
    }
    return 1; // handled: nothing on the console
}

int onTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

QIODevice& deviceOf(thandle_t handle) { return *static_cast<TiffRun*>(handle)->device; }

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t size) {
    return tmsize_t(deviceOf(handle).read(static_cast<char*>(buffer), qint64(size)));
}
tmsize_t writeProc(thandle_t, void*, tmsize_t) { return -1; }
toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
    QIODevice& device = deviceOf(handle);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = device.pos();
    else if (whence == SEEK_END)
        base = device.size();
    const auto target = qint64(offset) + base;
    // Never past the end: QBuffer warns on the console for that.
    if (offset > toff_t(std::numeric_limits<qint64>::max()) || target < 0 ||
        target > device.size() || !device.seek(target))
        return toff_t(-1);
    return toff_t(target);
}
int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return toff_t(deviceOf(handle).size()); }
int mapProc(thandle_t, void**, toff_t*) { return 0; }
void unmapProc(thandle_t, void*, toff_t) {}

// The most pixels a tile may hold beyond the picture's own count.
constexpr uint64_t kLargestTile = uint64_t(1) << 20;

// The most tiles or strips a page may have. A picture at the cap in tiles of
// 32 x 32 pixels has 262144, a picture as tall as a JPEG may be has 65500
// strips of one row (three or four times that in planes of their own); no
// writer goes further. Each block costs a read and a start of its decoder:
// a million tiny tiles took 24 s, and their offsets alone 16 MB.
constexpr uint32_t kMostBlocks = uint32_t(1) << 18;

// The memory a picture and its decoding may take together: a picture at the
// cap (1 GiB in RGB32) leaves 128 MiB to the decoder, so that no TIFF takes
// the program much beyond 1.25 GiB. A smaller picture leaves more, for the
// one large strip some scanners write.
constexpr uint64_t kPictureAndDecoding = uint64_t(kDefaultPixelCap) * 4 + (uint64_t(128) << 20);

// libtiff's own allocations (a tag of the directory, the offsets of the
// blocks, a block the RGBA reader decodes) each stay below this. A larger tag
// is left unread (a tag of 250 MB took twice that in the probe and the
// program to 1.3 GB in the decode); a page whose RGBA block needs more is
// refused before libtiff tries. The blocks' stored bytes go to a buffer of
// the reader's own, counted in kPictureAndDecoding.
constexpr tmsize_t kLibraryAllocationLimit = tmsize_t(64) * 1024 * 1024;

// The direct path converts this many bytes of pixels at a time (whole rows).
constexpr uint64_t kBandBytes = uint64_t(4) << 20;

struct TiffCloser {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffHandle = std::unique_ptr<TIFF, TiffCloser>;

QString damaged(const TiffRun& run) {
    return run.error.isEmpty() ? Text::tr("TIFF-Datei ist fehlerhaft")
                               : Text::tr("TIFF-Datei ist fehlerhaft (%1)").arg(run.error);
}

Result<TiffHandle> openTiff(TiffRun& run) {
    run.device->seek(0);
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                         TIFFOpenOptionsFree);
    if (!options)
        return Error{outOfMemory(0, 0).message};
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), onTiffError, &run);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), onTiffWarning, &run);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kLibraryAllocationLimit);
    // "m": no mapping; "D": the offsets and byte counts of the blocks are
    // read when they are first asked for, after their number is checked.
    TIFF* tif = TIFFClientOpenExt("tiff", "rmD", &run, readProc, writeProc, seekProc, closeProc,
                                  sizeProc, mapProc, unmapProc, options.get());
    if (!tif)
        return Error{damaged(run)};
    // What went wrong in a directory that could be read (a tag too large to
    // keep, for one) is not why a later step fails.
    run.error.clear();
    return TiffHandle(tif);
}

// The first page's layout, as far as it decides how it is read.
struct Layout {
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0, photometric = 0, planar = PLANARCONFIG_CONTIG;
    uint16_t sampleFormat = SAMPLEFORMAT_UINT, compression = COMPRESSION_NONE;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    int colours = 0;    // 1 (grey), 3 (RGB) or 4 (CMYK) for the direct path, else 0
    bool alpha = false; // the first extra sample is alpha
    bool premultiplied = false;
    bool tiled = false;
    QByteArray icc;
    bool iccTooLarge = false;
    // The pixels a profile is applied to; none where the reader converts
    // them to RGB without one (Lab, CMYK with extra samples or 16 bits).
    std::optional<PixelLayout> profilePixels;
};

Layout layoutOf(TIFF* tif) {
    Layout l;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.sampleFormat);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &l.compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &l.orientation);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric))
        l.photometric = l.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
    l.tiled = TIFFIsTiled(tif) != 0;
    uint16_t extras = 0;
    uint16_t* kinds = nullptr;
    if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extras, &kinds) && extras > 0 && kinds) {
        l.alpha = kinds[0] == EXTRASAMPLE_ASSOCALPHA || kinds[0] == EXTRASAMPLE_UNASSALPHA;
        l.premultiplied = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
    }
    const bool grey =
        l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_MINISWHITE;
    uint16_t inks = INKSET_CMYK;
    TIFFGetFieldDefaulted(tif, TIFFTAG_INKSET, &inks);
    const bool cmyk = l.photometric == PHOTOMETRIC_SEPARATED && inks == INKSET_CMYK;
    const int base = l.photometric == PHOTOMETRIC_RGB ? 3 : grey ? 1 : 0;
    if (base > 0 && (l.bits == 8 || l.bits == 16) && l.sampleFormat == SAMPLEFORMAT_UINT &&
        l.planar == PLANARCONFIG_CONTIG && l.samples >= base && l.samples <= base + 4)
        l.colours = base;
    else if (cmyk && l.bits == 8 && l.sampleFormat == SAMPLEFORMAT_UINT &&
             l.planar == PLANARCONFIG_CONTIG && l.samples == 4)
        l.colours = 4; // plain CMYK: through its profile, as a CMYK JPEG
    else
        l.alpha = false;
    if (l.colours > 0 && l.samples == base)
        l.alpha = false;
    if (l.colours == 4)
        l.profilePixels = PixelLayout::Cmyk;
    else if (grey)
        l.profilePixels = PixelLayout::Grey32;
    else if (!cmyk && l.photometric != PHOTOMETRIC_CIELAB && l.photometric != PHOTOMETRIC_ICCLAB &&
             l.photometric != PHOTOMETRIC_ITULAB)
        l.profilePixels = PixelLayout::Rgb32; // RGB, palette, YCbCr
    uint32_t iccBytes = 0;
    void* iccData = nullptr;
    if (TIFFGetField(tif, TIFFTAG_ICCPROFILE, &iccBytes, &iccData) && iccData && iccBytes > 0) {
        if (qsizetype(iccBytes) <= kMaxIccBytes)
            l.icc = QByteArray(static_cast<const char*>(iccData), qsizetype(iccBytes));
        else
            l.iccTooLarge = true;
    }
    return l;
}

// The most a compression can shrink data, with a margin: a file whose blocks
// hold fewer bytes than the pixels need by this ratio cannot hold them.
// (LZW: a run of one byte value gives strings growing by one per code, about
// 1300 to 1 over a table; Deflate's limit is 1032 to 1; PackBits 64 to 1.)
double bestRatio(uint16_t compression) {
    switch (compression) {
    case COMPRESSION_NONE: return 1.0;
    case COMPRESSION_PACKBITS: return 64.0;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1100.0;
    case COMPRESSION_LZW: return 1400.0;
    default: return 4096.0;
    }
}

QString incompleteTiff(const Layout& l) {
    return Text::tr("TIFF-Datei ist unvollständig (die Bilddaten reichen nicht für %1 x %2 Pixel)")
        .arg(l.width)
        .arg(l.height);
}

Error unsupported(const QString& why) {
    return Error{Text::tr("TIFF-Bild dieser Art wird nicht unterstützt (%1)").arg(why)};
}

// How the direct path reads a page: strips a row at a time, tiles a tile at
// a time, each into one buffer of decoded samples, converted to a block of
// pixels (a tile, or a band of whole rows) that is then put into the picture.
struct DirectPlan {
    uint64_t decoded = 0; // bytes of one row (strips) or one tile
    uint32_t blockWidth = 0, blockHeight = 0;
};

DirectPlan directPlan(TIFF* tif, const Layout& l) {
    DirectPlan p;
    if (l.tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &p.blockWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &p.blockHeight);
        p.decoded = TIFFTileSize64(tif);
    } else {
        p.blockWidth = l.width;
        p.blockHeight =
            uint32_t(std::clamp<uint64_t>(kBandBytes / (uint64_t(l.width) * 4), 1, l.height));
        p.decoded = TIFFScanlineSize64(tif);
    }
    return p;
}

// The bytes of the buffers the decoding makes beside the picture: one for
// a block's stored bytes (largestBlock) and, on the RGBA reader's path,
// libtiff's for a decoded block (strip or tile, of every plane); on the
// direct path the plan's. Zero when libtiff finds the sizes absurd.
uint64_t decodingBytes(TIFF* tif, const Layout& l, uint64_t largestBlock, uint64_t* libraryBlock) {
    if (l.colours > 0) {
        const DirectPlan p = directPlan(tif, l);
        *libraryBlock = 0;
        if (p.decoded == 0)
            return 0;
        return largestBlock + p.decoded + uint64_t(p.blockWidth) * p.blockHeight * 4;
    }
    const uint64_t block = l.tiled ? TIFFTileSize64(tif) : TIFFStripSize64(tif);
    const uint64_t planes =
        l.planar == PLANARCONFIG_SEPARATE ? std::min<uint16_t>(l.samples, 4) : 1;
    *libraryBlock = block * planes;
    if (block == 0)
        return 0;
    return largestBlock + *libraryBlock;
}

// Refuses a page too large for the cap, of a kind not read, of more blocks
// (strips or tiles) than kMostBlocks, whose blocks lie beyond the file or
// cannot hold its pixels, or whose decoding would not fit beside the picture
// into kPictureAndDecoding. Nothing of the pixel data is read. Gives the
// stored bytes of the largest block.
Result<uint64_t> checkPage(TIFF* tif, const Layout& l, qint64 fileSize, qint64 maxPixels,
                           TiffRun& run) {
    if (l.width == 0 || l.height == 0)
        return Error{damaged(run)};
    if (!fitsPixelCap(l.width, l.height, maxPixels))
        return tooLargeError(l.width, l.height, maxPixels);
    if (l.colours == 0) {
        // TIFFRGBAImageOK passes kinds its reader has no conversion for
        // (16-bit CMYK, palette or YCbCr; RGB of 1, 2 or 4 bits); setting the
        // reader up finds them, as the decoding would.
        char why[1024] = {};
        TIFFRGBAImage reader;
        if (!TIFFRGBAImageBegin(&reader, tif, 0, why))
            return unsupported(QString::fromUtf8(why));
        TIFFRGBAImageEnd(&reader);
    }
    if (l.tiled) {
        // Tiles may reach past the picture's edge, but one tile is read into
        // memory of its own: a tile larger than both the picture and a
        // megapixel (no writer uses more than 1024 x 1024) is a lie.
        uint32_t tileWidth = 0, tileHeight = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
        const uint64_t tile = uint64_t(tileWidth) * tileHeight;
        if (tile == 0)
            return Error{damaged(run)};
        if (tile > std::max<uint64_t>(uint64_t(l.width) * l.height, kLargestTile))
            return Error{Text::tr("TIFF-Datei ist fehlerhaft (Kacheln von %1 x %2 Pixel in "
                                  "einem Bild von %3 x %4 Pixel)")
                             .arg(tileWidth)
                             .arg(tileHeight)
                             .arg(l.width)
                             .arg(l.height)};
    }
    // Counted from the tags; the offsets are read only below.
    const uint32_t blocks = l.tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    if (blocks == 0)
        return Error{incompleteTiff(l)};
    if (blocks > kMostBlocks)
        return unsupported(
            l.tiled ? Text::tr("%1 Kacheln, höchstens %2").arg(blocks).arg(kMostBlocks)
                    : Text::tr("%1 Streifen, höchstens %2").arg(blocks).arg(kMostBlocks));
    std::vector<std::pair<uint64_t, uint64_t>> spans; // [offset, end) of each block
    spans.reserve(blocks);
    uint64_t largest = 0;
    for (uint32_t i = 0; i < blocks; ++i) {
        int failed = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tif, i, &failed);
        const uint64_t bytes = failed ? 0 : TIFFGetStrileByteCountWithErr(tif, i, &failed);
        if (failed)
            return Error{damaged(run)};
        if (offset > uint64_t(fileSize) || bytes > uint64_t(fileSize) - offset)
            return Error{incompleteTiff(l)};
        spans.emplace_back(offset, offset + bytes);
        largest = std::max(largest, bytes);
    }
    // Blocks may share their bytes; the pixels come from the bytes the file
    // holds, each counted once.
    std::sort(spans.begin(), spans.end());
    uint64_t stored = 0, covered = 0;
    for (const auto& [from, to] : spans) {
        const uint64_t start = std::max(from, covered);
        if (to > start) {
            stored += to - start;
            covered = to;
        }
    }
    const double bitsPerPixel = double(l.bits) * l.samples;
    const double needed = double(l.width) * double(l.height) * bitsPerPixel / 8.0;
    if (double(stored) * bestRatio(l.compression) < needed)
        return Error{incompleteTiff(l)};
    uint64_t libraryBlock = 0;
    const uint64_t decoding = decodingBytes(tif, l, largest, &libraryBlock);
    if (decoding == 0)
        return Error{damaged(run)};
    const uint64_t picture = uint64_t(l.width) * l.height * 4;
    if (libraryBlock > uint64_t(kLibraryAllocationLimit) || decoding > kPictureAndDecoding ||
        picture > kPictureAndDecoding - decoding)
        return outOfMemory(l.width, l.height);
    return largest;
}

ProfileReport reportFor(const Layout& l) {
    if (l.iccTooLarge)
        return tooLargeProfile();
    if (l.icc.isEmpty())
        return {};
    if (!l.profilePixels) {
        ProfileReport report = reportProfile(l.icc);
        if (report.use == ProfileUse::Converted || report.use == ProfileUse::Srgb ||
            report.use == ProfileUse::Unsuitable)
            report.use = ProfileUse::NotApplied;
        return report;
    }
    return reportProfile(l.icc, *l.profilePixels);
}

// The conversion of the page's pixels to sRGB; none where its profile is not
// applied (reportFor).
SrgbTransform toSrgbOf(const Layout& l) {
    if (l.icc.isEmpty() || !l.profilePixels)
        return {};
    return SrgbTransform(l.icc, *l.profilePixels);
}

// A pixel of unassociated alpha laid onto white, as Picture::fromImage lays
// transparent pictures.
inline QRgb onWhite(QRgb p) {
    const int a = qAlpha(p);
    if (a == 255)
        return p;
    const auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
    return qRgb(over(qRed(p)), over(qGreen(p)), over(qBlue(p)));
}

// One sample as 8 bits: 16-bit values rounded to the nearest 8-bit value.
inline int sample8(const uchar* row, qsizetype index, bool sixteen) {
    if (!sixteen)
        return row[index];
    const auto v = reinterpret_cast<const uint16_t*>(row)[index];
    return int((uint32_t(v) * 255u + 32767u) / 65535u);
}

// Converts count pixels of a block's row to RGB32, or to ARGB32 (alpha
// unassociated) when the page has alpha.
void convertRow(const Layout& l, const uchar* in, QRgb* out, uint32_t count) {
    const bool sixteen = l.bits == 16;
    const bool invert = l.photometric == PHOTOMETRIC_MINISWHITE;
    for (uint32_t x = 0; x < count; ++x) {
        const qsizetype at = qsizetype(x) * l.samples;
        int r, g, b;
        if (l.colours == 4) {
            // Without a profile: plain under-colour removal, as libtiff's
            // RGBA reader and the CMYK JPEGs do (0 is no ink).
            const int k = 255 - in[at + 3];
            out[x] = qRgb((255 - in[at]) * k / 255, (255 - in[at + 1]) * k / 255,
                          (255 - in[at + 2]) * k / 255);
            continue;
        }
        if (l.colours == 1) {
            r = g = b = invert ? 255 - sample8(in, at, sixteen) : sample8(in, at, sixteen);
        } else {
            r = sample8(in, at, sixteen);
            g = sample8(in, at + 1, sixteen);
            b = sample8(in, at + 2, sixteen);
        }
        if (!l.alpha) {
            out[x] = qRgb(r, g, b);
            continue;
        }
        const int a = sample8(in, at + l.colours, sixteen);
        out[x] = l.premultiplied ? qUnpremultiply(qRgba(r, g, b, a)) : qRgba(r, g, b, a);
    }
}

// Converts a decoded row: CMYK with a profile straight through it, anything
// else by convertRow.
void readRow(const Layout& l, const SrgbTransform& toSrgb, const uchar* in, QRgb* out,
             uint32_t count) {
    if (l.colours == 4 && toSrgb)
        toSrgb.convertCmyk(in, reinterpret_cast<uchar*>(out), int(count));
    else
        convertRow(l, in, out, count);
}

// Turns a block of converted pixels into what the picture shows: its
// profile's colours in sRGB, transparent pixels laid onto white.
void finishBlock(const Layout& l, const SrgbTransform& toSrgb, QRgb* block, qsizetype stride,
                 uint32_t columns, uint32_t rows) {
    if (toSrgb && l.colours != 4) // CMYK goes through its profile row by row (readRow)
        toSrgb.convertRows(reinterpret_cast<uchar*>(block), int(columns), int(rows),
                           stride * qsizetype(sizeof(QRgb)),
                           l.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (!l.alpha)
        return;
    for (uint32_t y = 0; y < rows; ++y) {
        QRgb* row = block + qsizetype(y) * stride;
        for (uint32_t x = 0; x < columns; ++x)
            row[x] = onWhite(row[x]);
    }
}

// Puts blocks of stored pixels where the upright picture shows them (the
// orientation tag's turn or mirror), so that the picture is made once, in
// the memory the cap counts on.
class Upright {
public:
    Upright(QImage& picture, const Layout& l)
        : bits_(picture.bits()), stride_(picture.bytesPerLine() / qsizetype(sizeof(QRgb))),
          width_(l.width), height_(l.height),
          orientation_(l.orientation >= 1 && l.orientation <= 8 ? l.orientation : 1) {}

    // The block of columns x rows pixels (one row every stride pixels)
    // stored at left, top.
    void put(const QRgb* block, qsizetype stride, uint32_t left, uint32_t top, uint32_t columns,
             uint32_t rows) const {
        const int o = orientation_;
        if (!swapsSides(o)) {
            const bool mirrored = o == 2 || o == 3; // x becomes width - 1 - x
            const bool flipped = o == 3 || o == 4;  // y becomes height - 1 - y
            for (uint32_t j = 0; j < rows; ++j) {
                const uint32_t y = top + j;
                QRgb* out = line(flipped ? height_ - 1 - y : y);
                const QRgb* in = block + qsizetype(j) * stride;
                if (mirrored)
                    std::reverse_copy(in, in + columns, out + (width_ - left - columns));
                else
                    std::copy(in, in + columns, out + left);
            }
            return;
        }
        // Stored columns become rows: stored x picks the row, stored y the
        // place in it (5 transpose, 6 clockwise, 7 transverse, 8 anticlockwise).
        const bool fromRight = o == 6 || o == 7;  // y becomes height - 1 - y
        const bool fromBottom = o == 7 || o == 8; // x becomes width - 1 - x
        for (uint32_t i = 0; i < columns; ++i) {
            const uint32_t x = left + i;
            QRgb* out = line(fromBottom ? width_ - 1 - x : x);
            const QRgb* in = block + i;
            if (fromRight) {
                QRgb* at = out + (height_ - 1 - top);
                for (uint32_t j = 0; j < rows; ++j)
                    *(at - j) = in[qsizetype(j) * stride];
            } else {
                QRgb* at = out + top;
                for (uint32_t j = 0; j < rows; ++j)
                    at[j] = in[qsizetype(j) * stride];
            }
        }
    }

private:
    QRgb* line(uint32_t y) const { return reinterpret_cast<QRgb*>(bits_) + qsizetype(y) * stride_; }

    uchar* bits_;
    qsizetype stride_;
    uint32_t width_, height_;
    int orientation_;
};

// The direct path: 8 or 16 bits, grey or RGB, contiguous samples, read into
// the upright sRGB picture through buffers of a row or a tile (DirectPlan).
Result<QImage> readDirect(TIFF* tif, const Layout& l, TiffRun& run) {
    const DirectPlan plan = directPlan(tif, l);
    const uint64_t pixelBytes = uint64_t(l.samples) * (l.bits / 8);
    // A row, or a tile's rows, of the samples convertRow reads.
    const uint64_t samplesRead =
        uint64_t(plan.blockWidth) * pixelBytes * (l.tiled ? plan.blockHeight : 1);
    if (plan.blockWidth == 0 || plan.blockHeight == 0 || plan.decoded < samplesRead)
        return Error{damaged(run)};
    const std::unique_ptr<uchar[]> decoded(new uchar[size_t(plan.decoded)]);
    const qsizetype blockStride = plan.blockWidth;
    const std::unique_ptr<QRgb[]> block(new QRgb[size_t(plan.blockWidth) * plan.blockHeight]);
    const bool swap = swapsSides(l.orientation);
    QImage image = pictureBuffer(int(swap ? l.height : l.width), int(swap ? l.width : l.height));
    if (image.isNull())
        return outOfMemory(l.width, l.height);
    const SrgbTransform toSrgb = toSrgbOf(l);
    const Upright upright(image, l);
    if (l.tiled) {
        const qsizetype tileRowBytes = qsizetype(plan.blockWidth * pixelBytes);
        for (uint32_t ty = 0; ty < l.height; ty += plan.blockHeight) {
            for (uint32_t tx = 0; tx < l.width; tx += plan.blockWidth) {
                const uint32_t tile = TIFFComputeTile(tif, tx, ty, 0, 0);
                if (TIFFReadEncodedTile(tif, tile, decoded.get(), tmsize_t(plan.decoded)) < 0)
                    return Error{damaged(run)};
                const uint32_t columns = std::min(plan.blockWidth, l.width - tx);
                const uint32_t rows = std::min(plan.blockHeight, l.height - ty);
                for (uint32_t y = 0; y < rows; ++y)
                    readRow(l, toSrgb, decoded.get() + qsizetype(y) * tileRowBytes,
                            block.get() + qsizetype(y) * blockStride, columns);
                finishBlock(l, toSrgb, block.get(), blockStride, columns, rows);
                upright.put(block.get(), blockStride, tx, ty, columns, rows);
            }
        }
        return image;
    }
    // Strips row by row: libtiff holds a strip's stored bytes, never its
    // decoded pixels, however many rows it has.
    for (uint32_t top = 0; top < l.height; top += plan.blockHeight) {
        const uint32_t rows = std::min(plan.blockHeight, l.height - top);
        for (uint32_t y = 0; y < rows; ++y) {
            if (TIFFReadScanline(tif, decoded.get(), top + y, 0) < 0)
                return Error{damaged(run)};
            readRow(l, toSrgb, decoded.get(), block.get() + qsizetype(y) * blockStride, l.width);
        }
        finishBlock(l, toSrgb, block.get(), blockStride, l.width, rows);
        upright.put(block.get(), blockStride, 0, top, l.width, rows);
    }
    return image;
}

// Every other kind libtiff's RGBA reader takes (palette, YCbCr, CMYK, 1 bit),
// read into the picture itself: libtiff decodes a strip or tile at a time
// into the ABGR words of the picture's memory, which are then turned into
// Qt's pixels in place.
Result<QImage> readRgba(TIFF* tif, const Layout& l, TiffRun& run) {
    QImage image(int(l.width), int(l.height), QImage::Format_ARGB32);
    if (image.isNull())
        return outOfMemory(l.width, l.height);
    if (!TIFFReadRGBAImageOriented(tif, l.width, l.height,
                                   reinterpret_cast<uint32_t*>(image.bits()), ORIENTATION_TOPLEFT,
                                   1))
        return Error{damaged(run)};
    // libtiff's words carry associated alpha (it multiplies an unassociated
    // one in); Qt's ARGB32 and the conversion to sRGB want it unassociated.
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = row[x];
            row[x] = qUnpremultiply(
                qRgba(int(TIFFGetR(p)), int(TIFFGetG(p)), int(TIFFGetB(p)), int(TIFFGetA(p))));
        }
    }
    if (const SrgbTransform toSrgb = toSrgbOf(l)) // in place: the image is ARGB32
        toSrgb.convertRows(image.bits(), image.width(), image.height(), image.bytesPerLine(),
                           QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = onWhite(row[x]);
    }
    // Every pixel is opaque now: the same memory as RGB32, not a copy.
    image.reinterpretAsFormat(QImage::Format_RGB32);
    return image;
}

} // namespace

bool looksLikeTiff(QByteArrayView head) {
    if (head.size() < 4)
        return false;
    const auto b = [&](int i) { return uchar(head[i]); };
    return (b(0) == 'I' && b(1) == 'I' && (b(2) == 42 || b(2) == 43) && b(3) == 0) ||
           (b(0) == 'M' && b(1) == 'M' && b(2) == 0 && (b(3) == 42 || b(3) == 43));
}

Result<ProbeInfo> probeTiff(QIODevice& device) {
    TiffRun run{&device, {}};
    Result<TiffHandle> tif = openTiff(run);
    if (!tif.ok())
        return tif.error();
    const Layout l = layoutOf(tif->get());
    if (const Result<uint64_t> checked =
            checkPage(tif->get(), l, device.size(), kDefaultPixelCap, run);
        !checked.ok())
        return checked.error();
    ProbeInfo info;
    const bool swap = l.colours > 0 && swapsSides(l.orientation);
    info.width = int(swap ? l.height : l.width);
    info.height = int(swap ? l.width : l.height);
    info.profile = reportFor(l);
    return info;
}

Result<Picture> decodeTiff(QIODevice& device, const DecodeOptions& options) {
    // libtiff reads each block's stored bytes into this buffer of the
    // reader's (it frees only buffers it made); declared before the handle,
    // so that it outlives it.
    std::unique_ptr<uchar[]> storedBytes;
    TiffRun run{&device, {}};
    Result<TiffHandle> tif = openTiff(run);
    if (!tif.ok())
        return tif.error();
    const Layout l = layoutOf(tif->get());
    const Result<uint64_t> largest =
        checkPage(tif->get(), l, device.size(), options.maxPixels, run);
    if (!largest.ok())
        return largest.error();
    const uint64_t bufferBytes = std::max<uint64_t>(*largest, 1);
    // Old-style JPEG reads its stored bytes itself; libtiff asserts (and
    // aborts the program) when it is given a buffer for them.
    if (l.compression != COMPRESSION_OJPEG) {
        storedBytes.reset(new uchar[size_t(bufferBytes)]);
        TIFFReadBufferSetup(tif->get(), storedBytes.get(), tmsize_t(bufferBytes));
    }
    // Both paths give the picture upright (the RGBA reader turns it itself),
    // in sRGB and RGB32.
    Result<QImage> read =
        l.colours > 0 ? readDirect(tif->get(), l, run) : readRgba(tif->get(), l, run);
    if (!read.ok())
        return read.error();
    Picture picture = Picture::fromImage(*read);
    if (picture.isEmpty())
        return outOfMemory(l.width, l.height);
    return picture;
}

} // namespace triptona::imaging::detail
