/*
 * Builds test pictures as bytes. There are four kinds: TIFFs written through libtiff from a
 * TiffLayout, TIFFs assembled by hand from tag arrays, HEIF images encoded with libheif, and HEIF
 * grids assembled box by box around a tile that libheif coded. writeTiff writes into a temporary
 * folder and reads the file back, while writeHeif collects its output in memory through a writer
 * callback. writeHeifGrid first encodes the tile with writeHeif and takes its HEVC configuration
 * and coded data out with the small box readers. It then builds a meta box whose item offsets
 * depend on that box's own size. Library failures fail the calling test and yield empty bytes.
 */
#include "tests/support/photo_fixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <libheif/heif.h>
#include <tiffio.h>

#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace triptona::test {

namespace {

// Writes one directory (page) of width by height with the layout's tags and fills every pixel from
// layout.pixel. Returns false when libtiff refuses a tile, a scanline or the directory.
bool writePage(TIFF* tif, const TiffLayout& layout, int width, int height) {
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(layout.bits));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(layout.samples));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(layout.photometric));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG,
                 uint16_t(layout.planes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(layout.compression));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(layout.orientation));
    if (layout.floatSamples)
        TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));
    if (layout.predictor != 1)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, uint16_t(layout.predictor));
    // These are the colour samples the photometric value implies: 3 for RGB and CIELab, 4 for
    // separated, otherwise 1. Any further sample is declared as a single extra sample of
    // layout.extra's kind, so RGB with samples 4 gets one extra sample.
    const int base =
        layout.photometric == PHOTOMETRIC_RGB || layout.photometric == PHOTOMETRIC_CIELAB ? 3
        : layout.photometric == PHOTOMETRIC_SEPARATED                                     ? 4
                                                                                          : 1;
    if (layout.samples > base) {
        const uint16_t kinds[] = {uint16_t(layout.extra)};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), kinds);
    }
    if (!layout.icc.isEmpty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, uint32_t(layout.icc.size()), layout.icc.constData());
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        // A palette holds 2^bits entries, e.g. 256 for 8 bits. Multiplying by 257 spreads the
        // 8-bit steps over 16 bits, so index 255 gives red 65535, green 0 and blue 32896.
        const int entries = 1 << layout.bits;
        const auto count = static_cast<size_t>(entries);
        std::vector<uint16_t> r(count), g(count), b(count);
        for (int i = 0; i < entries; ++i) {
            r[size_t(i)] = uint16_t(i * 257);
            g[size_t(i)] = uint16_t((255 - i) * 257);
            b[size_t(i)] = uint16_t(128 * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    // Samples are laid out in whole bytes: 8 bits gives 1, 16 gives 2 and 32-bit floats give 4. A
    // 16-bit RGBA pixel therefore takes 8 bytes.
    const int bytesPerSample = layout.bits / 8;
    const size_t pixelBytes = size_t(layout.samples) * size_t(bytesPerSample);
    // Stores pixel (x, y) as consecutive samples at out. Floats hold the value divided by 255, so
    // 255 becomes 1.0. 16-bit samples hold the value in host byte order, and other samples hold
    // its low byte.
    auto fill = [&](uchar* out, int x, int y) {
        const std::array<uint32_t, 4> v = layout.pixel(x, y);
        for (int s = 0; s < layout.samples; ++s) {
            uchar* at = out + size_t(s) * size_t(bytesPerSample);
            if (layout.floatSamples) {
                const float f = float(v[size_t(s)]) / 255.0f;
                std::memcpy(at, &f, 4);
            } else if (layout.bits == 16) {
                const auto w = uint16_t(v[size_t(s)]);
                std::memcpy(at, &w, 2);
            } else {
                *at = uchar(v[size_t(s)]);
            }
        }
    };
    // Tiles are square, layout.tile on each side. Edge tiles reach past the picture: with width 10
    // and tile 16, only columns 0 to 9 of the single tile are filled and the rest stays zero.
    if (layout.tile > 0) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, uint32_t(layout.tile));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, uint32_t(layout.tile));
        std::vector<uchar> buffer(size_t(layout.tile) * size_t(layout.tile) * pixelBytes);
        for (int ty = 0; ty < height; ty += layout.tile)
            for (int tx = 0; tx < width; tx += layout.tile) {
                // Cleared for every tile, so the padding never carries pixels left from the
                // previous tile.
                std::fill(buffer.begin(), buffer.end(), uchar(0));
                for (int y = ty; y < std::min(height, ty + layout.tile); ++y)
                    for (int x = tx; x < std::min(width, tx + layout.tile); ++x)
                        fill(buffer.data() +
                                 (size_t(y - ty) * size_t(layout.tile) + size_t(x - tx)) *
                                     pixelBytes,
                             x, y);
                // The whole contiguous tile goes in at once, so the sample index is 0.
                if (TIFFWriteTile(tif, buffer.data(), uint32_t(tx), uint32_t(ty), 0, 0) < 0)
                    return false;
            }
    } else {
        // Rows are written one scanline at a time in ascending order, and ROWSPERSTRIP groups them
        // into strips.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(layout.rowsPerStrip));
        std::vector<uchar> row(size_t(width) * pixelBytes);
        // With planes each sample's strips follow the previous sample's.
        const int planes = layout.planes ? layout.samples : 1;
        // With planes, a pixel gives one sample per plane. Each row is filled in full, then sample
        // s of every pixel is copied out; for 8-bit RGB, plane 1 takes byte 1 of every 3. Without
        // planes, s is always 0 and whole pixels are copied.
        const size_t planeBytes = layout.planes ? size_t(bytesPerSample) : pixelBytes;
        std::vector<uchar> plane(size_t(width) * planeBytes);
        for (int s = 0; s < planes; ++s)
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x)
                    fill(row.data() + size_t(x) * pixelBytes, x, y);
                for (int x = 0; x < width; ++x)
                    std::memcpy(plane.data() + size_t(x) * planeBytes,
                                row.data() + size_t(x) * pixelBytes + size_t(s) * planeBytes,
                                planeBytes);
                // libtiff needs each sample's rows in ascending order, which the loops keep by
                // finishing sample s before starting s + 1.
                if (TIFFWriteScanline(tif, plane.data(), uint32_t(y), uint16_t(s)) < 0)
                    return false;
            }
    }
    // Ends this page's directory, so a following writePage starts a new one.
    return TIFFWriteDirectory(tif) != 0;
}

} // namespace

// Writes the first page at the layout's size and, with secondPage, a second page at twice both
// sides, e.g. 4x3 and then 8x6.
QByteArray writeTiff(const TiffLayout& layout) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.tif"));
    // libtiff writes to a path, so the file goes into a temporary folder that is removed with dir,
    // after the bytes have been read.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif) {
        ADD_FAILURE() << "libtiff cannot write " << path.toStdString();
        return {};
    }
    bool ok = writePage(tif, layout, layout.width, layout.height);
    if (ok && layout.secondPage)
        ok = writePage(tif, layout, layout.width * 2, layout.height * 2);
    // Closing flushes the file to disk, which must happen before it is read back.
    TIFFClose(tif);
    if (!ok) {
        ADD_FAILURE() << "libtiff failed to write the test picture";
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Assembles a little-endian TIFF by hand in this order: the 8-byte header, the caller's data
// verbatim, the arrays too long for their entries, and then one directory covering every tag in
// shorts and longs.
QByteArray RawTiff::bytes() const {
    // The last four header bytes hold the first directory's offset. They start at zero and are
    // patched once the directory's position is known.
    QByteArray out("II\x2a\0\0\0\0\0", 8);
    auto put16 = [&out](uint32_t v) {
        out.append(char(v & 0xff));
        out.append(char((v >> 8) & 0xff));
    };
    auto put32 = [&](uint32_t v) {
        put16(v & 0xffff);
        put16(v >> 16);
    };
    // data starts right after the header, at offset 8.
    out.append(data);
    // The arrays that do not fit into their entry, and where each went.
    std::map<int, uint32_t> placed;
    // TIFF offsets must be even, so a pad byte goes before each array and before the directory
    // when the size is odd.
    auto align = [&out] {
        if (out.size() % 2)
            out.append('\0');
    };
    // Appends values little-endian at an even offset and records that offset under tag. For
    // example, after 8 header bytes and 5 data bytes, three shorts start at 14.
    auto putArray = [&](int tag, const auto& values) {
        align();
        placed[tag] = uint32_t(out.size());
        using Value = std::decay_t<decltype(values[0])>;
        const qsizetype at = out.size();
        out.resize(at + qsizetype(values.size() * sizeof(Value)));
        qToLittleEndian<Value>(values.data(), qsizetype(values.size()), out.data() + at);
    };
    // An entry's value field holds 4 bytes, which fits up to two shorts or one long. Only longer
    // arrays are placed out of line.
    for (const auto& [tag, values] : shorts)
        if (values.size() > 2)
            putArray(tag, values);
    for (const auto& [tag, values] : longs)
        if (values.size() > 1)
            putArray(tag, values);
    align();
    const auto directory = uint32_t(out.size());
    out[4] = char(directory & 0xff);
    out[5] = char((directory >> 8) & 0xff);
    out[6] = char((directory >> 16) & 0xff);
    out[7] = char(directory >> 24);
    // Entries in ascending tag order, as a directory must list them.
    std::map<int, std::pair<int, const void*>> entries;
    // A tag present in both maps keeps its long entry, because longs are assigned second.
    for (const auto& [tag, values] : shorts)
        entries[tag] = {TIFF_SHORT, &values};
    for (const auto& [tag, values] : longs)
        entries[tag] = {TIFF_LONG, &values};
    put16(uint32_t(entries.size()));
    for (const auto& [tag, entry] : entries) {
        put16(uint32_t(tag));
        put16(uint32_t(entry.first));
        // Inline shorts are padded with zero, so an empty array writes count 0 and value 0.
        if (entry.first == TIFF_SHORT) {
            const auto& values = *static_cast<const std::vector<uint16_t>*>(entry.second);
            put32(uint32_t(values.size()));
            if (values.size() > 2) {
                put32(placed[tag]);
            } else {
                put16(values.empty() ? 0 : values[0]);
                put16(values.size() > 1 ? values[1] : 0);
            }
        } else {
            const auto& values = *static_cast<const std::vector<uint32_t>*>(entry.second);
            put32(uint32_t(values.size()));
            // A long array of more than one value points to its placed copy, one value is written
            // inline, and an empty array writes 0.
            put32(values.size() > 1 ? placed[tag] : values.empty() ? 0 : values[0]);
        }
    }
    put32(0); // no further directory
    return out;
}

// writeHeif and writeHeifGrid return empty bytes without failing the test when this is false, so
// tests check it first.
bool canEncodeHeif() { return heif_have_encoder_for_format(heif_compression_HEVC) != 0; }

namespace {

// Deleters that let unique_ptr release libheif's context and images on every return.
struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
using HeifImage = std::unique_ptr<heif_image, ImageFree>;

// Copies picture into a new 8-bit interleaved RGB or RGBA libheif image, or returns empty when
// libheif cannot create it. Converting to a 32-bit format lets each row be read as QRgb values,
// and without alpha the alpha channel is dropped.
HeifImage heifImageOf(const QImage& picture, bool alpha) {
    const QImage image =
        picture.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    heif_image* out = nullptr;
    if (heif_image_create(image.width(), image.height(), heif_colorspace_RGB,
                          alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &out)
            .code != heif_error_Ok)
        return {};
    // Owned from here on, so the image is released on any later return.
    HeifImage owned(out);
    heif_image_add_plane(out, heif_channel_interleaved, image.width(), image.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(out, heif_channel_interleaved, &stride);
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // libheif chooses the stride, which may exceed width times channels, so each row starts at
        // y times stride.
        uint8_t* p = plane + size_t(y) * size_t(stride);
        for (int x = 0; x < image.width(); ++x, p += channels) {
            p[0] = uint8_t(qRed(row[x]));
            p[1] = uint8_t(qGreen(row[x]));
            p[2] = uint8_t(qBlue(row[x]));
            if (alpha)
                p[3] = uint8_t(qAlpha(row[x]));
        }
    }
    return owned;
}

// Writer callback that appends each chunk libheif hands over to the QByteArray passed as userdata.
// It always reports success.
heif_error appendTo(heif_context*, const void* data, size_t size, void* out) {
    static_cast<QByteArray*>(out)->append(static_cast<const char*>(data), qsizetype(size));
    return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

} // namespace

// Encodes picture as a single HEVC-coded HEIF image, taking quality, alpha, ICC profile,
// orientation, nclx colour description and an optional thumbnail from made.
QByteArray writeHeif(const QImage& picture, const HeifOptions& made) {
    if (!canEncodeHeif())
        return {};
    std::unique_ptr<heif_context, ContextFree> context(heif_context_alloc());
    heif_encoder* encoder = nullptr;
    if (heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoder).code !=
        heif_error_Ok) {
        ADD_FAILURE() << "no HEVC encoder";
        return {};
    }
    // The encoder is released on every return after this point.
    std::unique_ptr<heif_encoder, void (*)(heif_encoder*)> owned(encoder, heif_encoder_release);
    heif_encoder_set_lossy_quality(encoder, made.quality);
    HeifImage image = heifImageOf(picture, made.alpha);
    if (!made.icc.isEmpty())
        heif_image_set_raw_color_profile(image.get(), "prof", made.icc.constData(),
                                         size_t(made.icc.size()));
    std::unique_ptr<heif_color_profile_nclx, void (*)(heif_color_profile_nclx*)> nclx(
        nullptr, heif_nclx_color_profile_free);
    std::unique_ptr<heif_encoding_options, void (*)(heif_encoding_options*)> options(
        heif_encoding_options_alloc(), heif_encoding_options_free);
    options->image_orientation = heif_orientation(made.orientation);
    // The pair supplies colour primaries and transfer characteristics, while the matrix is fixed
    // at 6 and full range is set. The profile is attached to the image and named in the options.
    // nclx is declared before options, so it outlives them.
    if (made.nclx) {
        nclx.reset(heif_nclx_color_profile_alloc());
        heif_nclx_color_profile_set_color_primaries(nclx.get(), uint16_t(made.nclx->first));
        heif_nclx_color_profile_set_transfer_characteristics(nclx.get(),
                                                             uint16_t(made.nclx->second));
        heif_nclx_color_profile_set_matrix_coefficients(nclx.get(), 6);
        nclx->full_range_flag = 1;
        heif_image_set_nclx_color_profile(image.get(), nclx.get());
        options->output_nclx_profile = nclx.get();
        // libheif leaves the description out by default (for macOS Preview).
        options->macOS_compatibility_workaround_no_nclx_profile = 0;
    }
    heif_image_handle* handle = nullptr;
    // On success handle refers to the primary image, and it is kept until the thumbnail has been
    // tied to it.
    if (const heif_error e =
            heif_context_encode_image(context.get(), image.get(), encoder, options.get(), &handle);
        e.code != heif_error_Ok) {
        ADD_FAILURE() << "HEIF encode: " << e.message;
        return {};
    }
    // The thumbnail is encoded without alpha from made.thumbnail, within made.thumbnailBox, and
    // linked to the primary image. A failure here fails the test but the file is still written.
    if (made.thumbnail) {
        HeifImage small = heifImageOf(*made.thumbnail, false);
        heif_image_handle* thumb = nullptr;
        if (const heif_error e =
                heif_context_encode_thumbnail(context.get(), small.get(), handle, encoder,
                                              options.get(), made.thumbnailBox, &thumb);
            e.code != heif_error_Ok)
            ADD_FAILURE() << "HEIF thumbnail: " << e.message;
        if (thumb)
            heif_image_handle_release(thumb);
    }
    heif_image_handle_release(handle);
    QByteArray bytes;
    // Writer version 1 with appendTo, so bytes collects the whole file.
    heif_writer writer{1, appendTo};
    if (const heif_error e = heif_context_write(context.get(), &writer, &bytes);
        e.code != heif_error_Ok) {
        ADD_FAILURE() << "HEIF write: " << e.message;
        return {};
    }
    return bytes;
}

namespace {

// Big-endian numbers and boxes of the ISO base media file format.
QByteArray be(uint64_t value, int bytes) {
    // Most significant byte first: be(0x0102, 4) gives the bytes 00 00 01 02.
    QByteArray b;
    for (int i = bytes - 1; i >= 0; --i)
        b.append(char((value >> (8 * i)) & 0xFF));
    return b;
}
// Reads bytes big-endian from at. A width of 0 yields 0, which the iloc reader relies on for
// fields that are absent.
uint64_t beAt(QByteArrayView d, qsizetype at, int bytes) {
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v = v << 8 | uchar(d[at + i]);
    return v;
}
// The size counts the 8-byte header, so a 4-byte payload gives size 12.
QByteArray box(const char* type, const QByteArray& payload) {
    return be(uint64_t(payload.size()) + 8, 4) + QByteArray(type, 4) + payload;
}
// Puts version in one byte and flags in three before the payload.
QByteArray fullBox(const char* type, int version, int flags, const QByteArray& payload) {
    return box(type, be(uint64_t(version), 1) + be(uint64_t(flags), 3) + payload);
}

// The boxes in data: type and whole box (header included), in order.
std::vector<std::pair<QByteArray, QByteArrayView>> boxesIn(QByteArrayView data) {
    // Stops at the first box whose size is below 8 or runs past the data, so a size of 0 or 1 or a
    // truncated tail ends the list.
    std::vector<std::pair<QByteArray, QByteArrayView>> out;
    for (qsizetype at = 0; data.size() - at >= 8;) {
        const auto size = qsizetype(beAt(data, at, 4));
        if (size < 8 || size > data.size() - at)
            break;
        out.emplace_back(data.sliced(at + 4, 4).toByteArray(), data.sliced(at, size));
        at += size;
    }
    return out;
}
// Returns the first box of that type, or an empty view when there is none.
QByteArrayView child(QByteArrayView boxes, const char* type) {
    for (const auto& [t, b] : boxesIn(boxes))
        if (t == type)
            return b;
    return {};
}

// The hvcC box and the coded data of the primary image of a file libheif wrote.
struct CodedTile {
    QByteArray hvcC;
    QByteArray data;
};
// Walks meta, then iprp/ipco for hvcC, then pitm for the primary id, then iloc for that item's
// extents. Returns nothing when a box is missing or too short.
std::optional<CodedTile> codedTileOf(const QByteArray& file) {
    const QByteArrayView meta = child(file, "meta");
    if (meta.size() < 12)
        return std::nullopt;
    // meta is a full box, so its children start after 8 header bytes plus 4 bytes of version and
    // flags.
    const QByteArrayView inMeta = meta.sliced(12); // header, version and flags
    // iprp and ipco are plain boxes, so their children start 8 bytes in.
    const QByteArrayView ipco = child(child(inMeta, "iprp").sliced(8), "ipco");
    const QByteArrayView hvcC = ipco.size() > 8 ? child(ipco.sliced(8), "hvcC") : QByteArrayView();
    const QByteArrayView pitm = child(inMeta, "pitm");
    const QByteArrayView iloc = child(inMeta, "iloc");
    if (hvcC.isEmpty() || pitm.size() < 14 || iloc.size() < 16)
        return std::nullopt;
    // In pitm the primary id sits right after the 12-byte full box header, in 2 bytes.
    const uint64_t primary = beAt(pitm, 12, 2);
    // iloc's version is at byte 8. Byte 12 packs the offset and length sizes as nibbles, and byte
    // 13 packs the base-offset and index sizes; the index size exists only from version 1.
    const int version = uchar(iloc[8]);
    const int offsetSize = uchar(iloc[12]) >> 4, lengthSize = uchar(iloc[12]) & 15;
    const int baseSize = uchar(iloc[13]) >> 4, indexSize = version >= 1 ? uchar(iloc[13]) & 15 : 0;
    // Item ids and the item count take 2 bytes before version 2 and 4 bytes from it on.
    const int idSize = version < 2 ? 2 : 4;
    qsizetype at = 14;
    const uint64_t items = beAt(iloc, at, idSize);
    at += idSize;
    for (uint64_t i = 0; i < items; ++i) {
        const uint64_t id = beAt(iloc, at, idSize);
        // Skips the id, the construction method (2 bytes, versions 1 and up) and the data
        // reference index (2 bytes).
        at += idSize + (version >= 1 ? 2 : 0) + 2;
        const uint64_t base = beAt(iloc, at, baseSize);
        at += baseSize;
        const uint64_t extents = beAt(iloc, at, 2);
        at += 2;
        // An item's extents are joined in order, each read from the file at base plus offset.
        QByteArray data;
        for (uint64_t e = 0; e < extents; ++e) {
            at += indexSize;
            const uint64_t offset = base + beAt(iloc, at, offsetSize);
            at += offsetSize;
            const uint64_t length = beAt(iloc, at, lengthSize);
            at += lengthSize;
            data += file.mid(qsizetype(offset), qsizetype(length));
        }
        if (id == primary)
            return CodedTile{hvcC.toByteArray(), data};
    }
    return std::nullopt;
}

} // namespace

// Builds a HEIF whose primary item is a grid of cells, all showing coded copies of grid.tile.
// grid's counts add shared data, truncated tiles and extra items, references, properties and
// top-level boxes.
QByteArray writeHeifGrid(const HeifGrid& grid) {
    if (!canEncodeHeif())
        return {};
    const std::optional<CodedTile> coded = codedTileOf(writeHeif(grid.tile));
    if (!coded) {
        ADD_FAILURE() << "no coded tile in libheif's file";
        return {};
    }
    // Cells reuse the coded tiles in turn: cell c refers to item 2 + c % tiles, so 2x2 cells over
    // 3 tiles use items 2, 3, 4, 2.
    const int cells = grid.columns * grid.rows;
    const int tiles = grid.codedTiles;
    // The ids: 1 for the grid, 2 .. tiles + 1 for the coded tiles, then the extra
    // items; their numbers in 16 bits.
    const int items = 1 + tiles + grid.extraItems;
    if (items > 0xFFFF || cells > 0xFFFF) {
        ADD_FAILURE() << "more items or cells than 16 bits count";
        return {};
    }
    constexpr int idSize = 2;
    QByteArray infes;
    for (int id = 1; id <= items; ++id) {
        const char* type = id == 1 ? "grid" : id <= tiles + 1 ? "hvc1" : "mime";
        // Only the grid item gets a name, grid.nameBytes bytes long; the other items get an empty
        // name.
        const QByteArray name(id == 1 ? grid.nameBytes : 0, 'n');
        QByteArray entry = be(uint64_t(id), idSize) + be(0, 2) + QByteArray(type, 4) + name + '\0';
        // Extra items are mime items, so each one carries a content type after its name.
        if (id > tiles + 1)
            entry += QByteArray("application/octet-stream") + '\0';
        infes += fullBox("infe", 2, id == 1 ? 0 : 1, entry); // tiles and extras hidden
    }
    const QByteArray iinf = fullBox("iinf", 0, 0, be(uint64_t(items), 2) + infes);
    // The dimg reference runs from grid item 1 to one item per cell, in cell order.
    QByteArray dimg = be(1, idSize) + be(uint64_t(cells), 2);
    for (int cell = 0; cell < cells; ++cell)
        dimg += be(uint64_t(2 + cell % tiles), idSize);
    QByteArray references = box("dimg", dimg);
    // Adds extraReferences cdsc references from the grid to item 2, the same item each time.
    if (grid.extraReferences > 0) {
        QByteArray cdsc = be(1, idSize) + be(uint64_t(grid.extraReferences), 2);
        for (int i = 0; i < grid.extraReferences; ++i)
            cdsc += be(2, idSize);
        references += box("cdsc", cdsc);
    }
    const QByteArray iref = fullBox("iref", 0, 0, references);
    const QSize tile = grid.tile.size();
    const auto ispe = [](int w, int h) {
        return fullBox("ispe", 0, 0, be(uint64_t(w), 4) + be(uint64_t(h), 4));
    };
    // The order fixes the property indexes used below. The extraProperties free boxes come last,
    // and no item is associated with them.
    const QByteArray ipco =
        box("ipco", coded->hvcC + ispe(tile.width(), tile.height()) +
                        ispe(tile.width() * grid.columns, tile.height() * grid.rows) +
                        box("free", {}).repeated(grid.extraProperties));
    // Properties 1 hvcC (essential) and 2 the tile's ispe for the tiles, 3 for the grid.
    QByteArray associations;
    // Each association is an item id, a count and then property indexes. The grid takes property
    // 3, and each tile takes 0x81 (hvcC, marked essential) and 2.
    associations += be(1, idSize) + be(1, 1) + be(3, 1);
    for (int id = 2; id <= tiles + 1; ++id)
        associations += be(uint64_t(id), idSize) + be(2, 1) + be(0x81, 1) + be(2, 1);
    // The entry count covers the grid and the tiles only; extra items have no properties.
    const QByteArray ipma = fullBox("ipma", 0, 0, be(uint64_t(tiles + 1), 4) + associations);
    const QByteArray iprp = box("iprp", ipco + ipma);
    // Output size fields widen to 4 bytes once a side exceeds 65535; for example, 64 columns of
    // 1100-pixel tiles give 70400.
    const bool wide = tile.width() * grid.columns > 0xFFFF || tile.height() * grid.rows > 0xFFFF;
    // The grid payload holds version, flags, rows minus 1, columns minus 1, and then the output
    // width and height.
    const QByteArray gridData = be(0, 1) + be(wide ? 1 : 0, 1) + be(uint64_t(grid.rows - 1), 1) +
                                be(uint64_t(grid.columns - 1), 1) +
                                be(uint64_t(tile.width() * grid.columns), wide ? 4 : 2) +
                                be(uint64_t(tile.height() * grid.rows), wide ? 4 : 2);
    const QByteArray idat = box("idat", gridData);
    // The coded data in the media data box: once when shared, else once per tile item.
    QByteArray media;
    std::vector<std::pair<qsizetype, qsizetype>> extents; // within media, per item from 2 on
    for (int id = 2; id <= items; ++id) {
        const bool isTile = id <= tiles + 1;
        // With shared data, every tile after the first reuses the first tile's extent, so mdat
        // holds its bytes once.
        if (isTile && grid.sharedData && id > 2) {
            extents.push_back(extents.front());
            continue;
        }
        // Extra items hold a single byte, their id. A positive tileBytes cuts each tile's coded
        // data to that many bytes.
        const QByteArray data = !isTile              ? QByteArray(1, char(id))
                                : grid.tileBytes > 0 ? coded->data.left(grid.tileBytes)
                                                     : coded->data;
        extents.emplace_back(media.size(), data.size());
        media += data;
    }
    // Builds iloc version 1, where 0x44 sets 4-byte offsets and lengths and the next byte sets no
    // base offset and no index. The grid item uses construction method 1, its data in idat, at
    // offset 0. All other items use method 0, with offsets from the file start.
    const auto metaWith = [&](qint64 mediaStart) {
        QByteArray locations = be(1, idSize) + be(1, 2) + be(0, 2) + be(1, 2) + be(0, 4) +
                               be(uint64_t(gridData.size()), 4);
        for (int id = 2; id <= items; ++id) {
            const auto& [offset, length] = extents[size_t(id - 2)];
            locations += be(uint64_t(id), idSize) + be(0, 2) + be(0, 2) + be(1, 2) +
                         be(uint64_t(mediaStart + offset), 4) + be(uint64_t(length), 4);
        }
        const QByteArray iloc =
            fullBox("iloc", 1, 0, be(0x44, 1) + be(0, 1) + be(uint64_t(items), idSize) + locations);
        const QByteArray hdlr =
            fullBox("hdlr", 0, 0, be(0, 4) + QByteArray("pict") + be(0, 12) + '\0');
        const QByteArray pitm = fullBox("pitm", 0, 0, be(1, 2));
        return fullBox("meta", 0, 0, hdlr + pitm + iloc + iinf + iref + iprp + idat);
    };
    // Major brand heic, minor version 0, compatible brands mif1 and heic.
    const QByteArray ftyp = box("ftyp", QByteArray("heic") + be(0, 4) + "mif1heic");
    // meta's size does not depend on mediaStart, since every offset field is 4 bytes. A build with
    // 0 therefore gives the size, and media starts after ftyp, meta and mdat's 8-byte header.
    const qint64 mediaStart = ftyp.size() + metaWith(0).size() + 8;
    // extraTopLevelBoxes empty free boxes follow mdat.
    return ftyp + metaWith(mediaStart) + box("mdat", media) +
           box("free", {}).repeated(grid.extraTopLevelBoxes);
}

} // namespace triptona::test
