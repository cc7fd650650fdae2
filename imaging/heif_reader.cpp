// HEIF and HEIC (phone photos) through libheif and its HEVC decoder. The file
// is read through a device (a file or memory) by a reader of ours, so the
// probe reads the boxes and not the picture data, a thumbnail the embedded
// one and not the photo, and libheif never opens a path. The boxes are
// walked and counted before libheif reads them.

#include "imaging/codec_internal.h"
#include "imaging/colour.h"
#include "imaging/hevc_headers.h"
#include "imaging/photo_readers.h"
#include "imaging/picture_memory.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QPointF>

#include <libheif/heif.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// libheif refuses any image (a tile of a grid too) wider or higher than this
// while it reads the boxes, before anything is decoded; with it no single
// image libheif decodes can exceed the default pixel cap (16384 x 16384 =
// 2^28 pixels). Phones write at most 16320 x 12240 (200 megapixels).
constexpr int kHeifSideLimit = 16384;

// The file as libheif reads it. libheif reads a box's payload a byte or a
// few at a time: a colour profile of 4 MB took 4 million reads of the file,
// 13-20 s. Its reads are served from memory: the file's bytes are read in
// windows of kWindow bytes (a read larger than a window goes to the device
// at once), and bytes that are in memory already (a QBuffer's) are read in
// place. Only what libheif asks for is read: the probe reads the boxes, a
// thumbnail the embedded one and not the photo.
class HeifInput {
public:
    explicit HeifInput(QIODevice& device) : device_(device), size_(device.size()) {
        if (const auto* buffer = qobject_cast<QBuffer*>(&device)) {
            window_ = buffer->data();
            whole_ = window_.size() == size_;
        }
    }
    HeifInput(const HeifInput&) = delete;
    HeifInput& operator=(const HeifInput&) = delete;

    qint64 size() const { return size_; }
    qint64 position() const { return position_; }
    bool seek(qint64 position) {
        // Never past the end.
        if (position < 0 || position > size_)
            return false;
        position_ = position;
        return true;
    }
    // Copies bytes from the position on and moves past them; false when the
    // file ends first.
    bool read(char* data, qint64 bytes) {
        const qint64 within = position_ - windowStart_;
        if (within < 0 || bytes < 0 || bytes > window_.size() - within) {
            if (bytes < 0 || bytes > size_ - position_ || !load(position_, bytes))
                return readDevice(position_, data, bytes);
            return read(data, bytes);
        }
        // libheif asks for no bytes at times, into no buffer.
        if (bytes > 0)
            std::memcpy(data, window_.constData() + within, size_t(bytes));
        position_ += bytes;
        return true;
    }
    // Up to length bytes from offset, fewer where the file ends.
    QByteArray readAt(qint64 offset, qint64 length) {
        if (offset < 0 || offset >= size_ || length <= 0)
            return {};
        QByteArray bytes(std::min(length, size_ - offset), Qt::Uninitialized);
        const qint64 kept = position_;
        position_ = offset;
        const bool read = this->read(bytes.data(), bytes.size());
        position_ = kept;
        return read ? bytes : QByteArray();
    }

private:
    static constexpr qint64 kWindow = 64 * 1024;

    // Moves the window to offset where it can hold length bytes.
    bool load(qint64 offset, qint64 length) {
        if (whole_ || length > kWindow || !device_.seek(offset))
            return false;
        window_ = device_.read(std::min(kWindow, size_ - offset));
        windowStart_ = offset;
        return window_.size() >= length;
    }
    // A read too large for a window, straight from the device.
    bool readDevice(qint64 offset, char* data, qint64 bytes) {
        if (bytes < 0 || bytes > size_ - offset || whole_ || !device_.seek(offset) ||
            device_.read(data, bytes) != bytes)
            return false;
        position_ = offset + bytes;
        return true;
    }

    QIODevice& device_;
    const qint64 size_;
    // The window of the file's bytes, from windowStart_ on; with whole_, all of them.
    QByteArray window_;
    qint64 windowStart_ = 0;
    bool whole_ = false;
    qint64 position_ = 0;
};

HeifInput& inputOf(void* input) { return *static_cast<HeifInput*>(input); }
int64_t positionOf(void* input) { return inputOf(input).position(); }
int readFrom(void* data, size_t size, void* input) {
    return inputOf(input).read(static_cast<char*>(data), qint64(size)) ? 0 : 1;
}
int seekTo(int64_t position, void* input) { return inputOf(input).seek(position) ? 0 : 1; }
heif_reader_grow_status waitForSize(int64_t target, void* input) {
    return target <= inputOf(input).size() ? heif_reader_grow_status_size_reached
                                           : heif_reader_grow_status_size_beyond_eof;
}
const heif_reader kInputReader = {1, positionOf, readFrom, seekTo, waitForSize};

void setUpLibheif() {
    static const bool once = [] {
        heif_init(nullptr);
        return true;
    }();
    (void)once;
}

struct ContextFree {
    void operator()(heif_context* c) const { heif_context_free(c); }
};
struct HandleFree {
    void operator()(heif_image_handle* h) const { heif_image_handle_release(h); }
};
struct ImageFree {
    void operator()(heif_image* i) const { heif_image_release(i); }
};
using Context = std::unique_ptr<heif_context, ContextFree>;
using Handle = std::unique_ptr<heif_image_handle, HandleFree>;
using Image = std::unique_ptr<heif_image, ImageFree>;

Error heifError(const heif_error& e) {
    const QString detail = QString::fromUtf8(e.message ? e.message : "").trimmed();
    // libheif's limits (of a side, of the bytes an item announces) are
    // reported as memory errors, but before anything is allocated.
    if (e.subcode == heif_suberror_Security_limit_exceeded)
        return Error{Text::tr("HEIF-Datei überschreitet die Grenzen des Programms (%1; "
                              "höchstens %2 Pixel je Seite)")
                         .arg(detail)
                         .arg(kHeifSideLimit)};
    if (e.code == heif_error_Memory_allocation_error)
        return Error{Text::tr("Nicht genügend Arbeitsspeicher für das HEIF-Bild (%1)").arg(detail)};
    if (e.subcode == heif_suberror_End_of_data)
        return Error{Text::tr("HEIF-Datei ist unvollständig (%1)").arg(detail)};
    if (e.code == heif_error_Unsupported_feature || e.code == heif_error_Unsupported_filetype ||
        e.code == heif_error_Decoder_plugin_error)
        return Error{Text::tr("HEIF-Bild dieser Art wird nicht unterstützt (%1)").arg(detail)};
    return Error{Text::tr("HEIF-Datei ist fehlerhaft (%1)").arg(detail)};
}

// "HEIF-Datei überschreitet die Grenzen des Programms (...)".
Error beyondLimits(const QString& what) {
    return Error{Text::tr("HEIF-Datei überschreitet die Grenzen des Programms (%1)").arg(what)};
}

// The file's boxes within the program's limits (hevc_headers.h), checked
// before libheif reads them.
Status checkCounts(const HeifBoxes& boxes) {
    if (boxes.topLevelBoxes > kMaxHeifTopLevelBoxes)
        return beyondLimits(
            Text::tr("mehr als %1 Boxen auf oberster Ebene").arg(kMaxHeifTopLevelBoxes));
    if (boxes.items > kMaxHeifItems)
        return beyondLimits(
            Text::tr("%1 Elemente, höchstens %2").arg(boxes.items).arg(kMaxHeifItems));
    if (boxes.references > kMaxHeifReferences)
        return beyondLimits(Text::tr("%1 Verweise zwischen Elementen, höchstens %2")
                                .arg(boxes.references)
                                .arg(kMaxHeifReferences));
    if (boxes.metaBoxes > kMaxHeifMetaBoxes)
        return beyondLimits(Text::tr("mehr als %1 Boxen in den Metadaten").arg(kMaxHeifMetaBoxes));
    if (!boxes.oversizedBox.isEmpty())
        return beyondLimits(Text::tr("Box \"%1\" mit %2 Bytes, höchstens %3")
                                .arg(QString::fromLatin1(boxes.oversizedBox))
                                .arg(boxes.oversizedBytes)
                                .arg(kMaxReadBoxBytes));
    return {};
}

struct Primary {
    // Declared first: libheif reads through it until the context is gone.
    std::unique_ptr<HeifInput> input;
    HeifBoxes boxes;
    Context context;
    Handle handle;
};

// Walks the file's boxes, then has libheif read them and finds the primary
// image; nothing is decoded.
Result<Primary> openPrimary(QIODevice& device) {
    setUpLibheif();
    Primary primary;
    primary.input = std::make_unique<HeifInput>(device);
    HeifInput& input = *primary.input;
    primary.boxes =
        heifBoxes([&input](qint64 offset, qint64 length) { return input.readAt(offset, length); },
                  input.size());
    if (const Status counts = checkCounts(primary.boxes); !counts.ok())
        return counts.error();
    primary.context.reset(heif_context_alloc());
    if (!primary.context)
        return outOfMemory(0, 0);
    heif_context_set_maximum_image_size_limit(primary.context.get(), kHeifSideLimit);
    if (const heif_error e =
            heif_context_read_from_reader(primary.context.get(), &kInputReader, &input, nullptr);
        e.code != heif_error_Ok)
        return heifError(e);
    heif_image_handle* handle = nullptr;
    if (const heif_error e = heif_context_get_primary_image_handle(primary.context.get(), &handle);
        e.code != heif_error_Ok)
        return heifError(e);
    primary.handle.reset(handle);
    return primary;
}

// The size as shown, and the stored (coded) size, both within the cap.
Status checkSize(const heif_image_handle* handle, qint64 maxPixels) {
    const int width = heif_image_handle_get_width(handle);
    const int height = heif_image_handle_get_height(handle);
    if (width <= 0 || height <= 0)
        return Error{Text::tr("HEIF-Datei ist fehlerhaft (keine Bildgröße)")};
    if (!fitsPixelCap(width, height, maxPixels))
        return tooLargeError(width, height, maxPixels);
    const int codedWidth = heif_image_handle_get_ispe_width(handle);
    const int codedHeight = heif_image_handle_get_ispe_height(handle);
    if (!fitsPixelCap(codedWidth, codedHeight, maxPixels))
        return tooLargeError(codedWidth, codedHeight, maxPixels);
    return {};
}

// Every HEVC stream and every tile grid of the file announces at most the
// picture its boxes state (its sides rounded up to the largest coding block,
// 64): the decoder and libheif, which follow them, then build no larger
// picture than the one checked against the cap. Nothing is decoded.
Status checkStreams(const HeifBoxes& boxes, const heif_image_handle* handle) {
    int width = heif_image_handle_get_ispe_width(handle);
    int height = heif_image_handle_get_ispe_height(handle);
    if (width <= 0 || height <= 0) {
        width = heif_image_handle_get_width(handle);
        height = heif_image_handle_get_height(handle);
    }
    const auto roundUp = [](int side) { return (qint64(side) + 63) / 64 * 64; };
    const auto beyond = [&](const std::vector<QSize>& sizes) -> std::optional<QSize> {
        for (const QSize& s : sizes)
            if (s.width() > roundUp(width) || s.height() > roundUp(height))
                return s;
        return std::nullopt;
    };
    const auto refusal = [&](QSize found, const QString& text) {
        return Error{text.arg(width).arg(height).arg(found.width()).arg(found.height())};
    };
    std::vector<QSize> grids;
    for (const HeifGrid& grid : boxes.grids)
        grids.push_back(grid.size);
    if (const std::optional<QSize> stream = beyond(boxes.streams))
        return refusal(*stream, Text::tr("Bild passt nicht zu seinem Kopf (%1 x %2 Pixel "
                                         "angegeben, %3 x %4 Pixel im HEVC-Datenstrom)"));
    if (const std::optional<QSize> grid = beyond(grids))
        return refusal(*grid, Text::tr("Bild passt nicht zu seinem Kopf (%1 x %2 Pixel "
                                       "angegeben, %3 x %4 Pixel im Kachelraster)"));
    return {};
}

// An intra-coded HEVC picture of one flat colour takes about a byte per 2800
// pixels (x265, 512 x 512 pixels in 95 bytes); a grid whose tiles' coded
// data come to less than a byte per this many pixels of its output cannot
// hold it.
constexpr qint64 kPixelsPerCodedByte = 16384;

// Every cell of a tile grid shows coded data of its own, and together they
// can hold the picture: a grid of 768 cells naming one tile of 34 KB made
// libheif decode that tile 768 times into a picture of 200 megapixels
// (37 s, 1.4 GB). Nothing is decoded.
Status checkGrids(const HeifBoxes& boxes) {
    for (const HeifGrid& grid : boxes.grids) {
        if (grid.uncounted)
            continue;
        if (grid.distinctTiles < grid.tiles || grid.sharedData)
            return Error{Text::tr("HEIF-Datei ist fehlerhaft (die %1 Kacheln des Kachelrasters "
                                  "teilen sich ihre Bilddaten)")
                             .arg(grid.tiles)};
        if (grid.codedBytes < qint64(grid.size.width()) * grid.size.height() / kPixelsPerCodedByte)
            return Error{Text::tr("HEIF-Datei ist unvollständig (die Bilddaten reichen nicht für "
                                  "%1 x %2 Pixel)")
                             .arg(grid.size.width())
                             .arg(grid.size.height())};
    }
    return {};
}

// The transfer curves of a colour description (ITU-T H.273) as Qt knows
// them. Photos use the sRGB curve or BT.709/601's, whose display curve is
// taken as sRGB's; the HDR curves (PQ, HLG) are not tone-mapped and are taken
// so too.
QColorSpace::TransferFunction transferOf(heif_transfer_characteristics t, float& gamma) {
    switch (t) {
    case heif_transfer_characteristic_linear: return QColorSpace::TransferFunction::Linear;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
        gamma = 2.2f;
        return QColorSpace::TransferFunction::Gamma;
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
        gamma = 2.8f;
        return QColorSpace::TransferFunction::Gamma;
    default: return QColorSpace::TransferFunction::SRgb;
    }
}

// Whether the image embeds a profile larger than kMaxIccBytes (profileOf
// then gives none, and the probe says so).
bool profileTooLarge(const heif_image_handle* handle) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    return (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) &&
           heif_image_handle_get_raw_color_profile_size(handle) > size_t(kMaxIccBytes);
}

// The ICC profile of an image: the embedded one, else one made from its
// colour description (nclx); empty for sRGB or when there is none.
QByteArray profileOf(const heif_image_handle* handle) {
    const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
    if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
        const size_t bytes = heif_image_handle_get_raw_color_profile_size(handle);
        if (bytes == 0 || bytes > size_t(kMaxIccBytes))
            return {};
        QByteArray icc(qsizetype(bytes), Qt::Uninitialized);
        if (heif_image_handle_get_raw_color_profile(handle, icc.data()).code != heif_error_Ok)
            return {};
        return icc;
    }
    heif_color_profile_nclx* nclx = nullptr;
    if (heif_image_handle_get_nclx_color_profile(handle, &nclx).code != heif_error_Ok || !nclx)
        return {};
    std::unique_ptr<heif_color_profile_nclx, void (*)(heif_color_profile_nclx*)> owned(
        nclx, heif_nclx_color_profile_free);
    const bool srgbPrimaries = nclx->color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
                               nclx->color_primaries == heif_color_primaries_unspecified;
    float gamma = 0;
    const QColorSpace::TransferFunction transfer =
        transferOf(nclx->transfer_characteristics, gamma);
    if (srgbPrimaries && transfer == QColorSpace::TransferFunction::SRgb)
        return {};
    QColorSpace space =
        srgbPrimaries
            ? QColorSpace(QColorSpace::Primaries::SRgb, transfer, gamma)
            : QColorSpace(QPointF(nclx->color_primary_white_x, nclx->color_primary_white_y),
                          QPointF(nclx->color_primary_red_x, nclx->color_primary_red_y),
                          QPointF(nclx->color_primary_green_x, nclx->color_primary_green_y),
                          QPointF(nclx->color_primary_blue_x, nclx->color_primary_blue_y), transfer,
                          gamma);
    if (!space.isValid())
        return {};
    if (nclx->color_primaries == heif_color_primaries_SMPTE_EG_432_1 &&
        transfer == QColorSpace::TransferFunction::SRgb)
        space = QColorSpace(QColorSpace::DisplayP3);
    else
        space.setDescription(QStringLiteral("nclx %1/%2")
                                 .arg(int(nclx->color_primaries))
                                 .arg(int(nclx->transfer_characteristics)));
    return space.iccProfile();
}

// The thumbnail to decode for a picture that must cover minEdge on both
// sides: the smallest embedded one that does and is turned as the picture.
Handle thumbnailFor(const heif_image_handle* primary, int minEdge) {
    const int count = heif_image_handle_get_number_of_thumbnails(primary);
    if (count <= 0 || minEdge <= 0)
        return {};
    std::vector<heif_item_id> ids(static_cast<size_t>(count));
    heif_image_handle_get_list_of_thumbnail_IDs(primary, ids.data(), count);
    const qint64 width = heif_image_handle_get_width(primary);
    const qint64 height = heif_image_handle_get_height(primary);
    Handle best;
    for (const heif_item_id id : ids) {
        heif_image_handle* thumb = nullptr;
        if (heif_image_handle_get_thumbnail(primary, id, &thumb).code != heif_error_Ok)
            continue;
        Handle candidate(thumb);
        const qint64 w = heif_image_handle_get_width(thumb);
        const qint64 h = heif_image_handle_get_height(thumb);
        // Same shape within 2 %: a thumbnail stored unturned is not used.
        const bool sameShape = std::abs(w * height - h * width) * 50 <= width * h;
        if (w < minEdge || h < minEdge || !sameShape)
            continue;
        if (!best || w < heif_image_handle_get_width(best.get()))
            best = std::move(candidate);
    }
    return best;
}

// Whether the memory that decoding a picture of width x height pixels holds
// at once can be had now: libheif's decoded planes (up to 6 bytes a pixel)
// and its converted picture (4), or that and ours (4). Asked before the
// decode, so that a picture that cannot be held is refused at once rather
// than after seconds of decoding, and after a failure: libheif 1.15 reports
// an allocation that failed while it converted the colours as an unsupported
// conversion ("wird nicht unterstützt" for a lack of memory).
bool memoryFor(qint64 width, qint64 height) {
    void* const volatile memory = std::malloc(size_t(width * height * 10));
    const bool there = memory != nullptr;
    std::free(memory);
    return there;
}

// Decodes handle to 8-bit RGB(A), turned and mirrored as stored, in sRGB.
Result<Picture> decodeHandle(const heif_image_handle* handle, const QByteArray& icc) {
    const int shownWidth = heif_image_handle_get_width(handle);
    const int shownHeight = heif_image_handle_get_height(handle);
    if (!memoryFor(shownWidth, shownHeight))
        return outOfMemory(shownWidth, shownHeight);
    const bool alpha = heif_image_handle_has_alpha_channel(handle) != 0;
    std::unique_ptr<heif_decoding_options, void (*)(heif_decoding_options*)> options(
        heif_decoding_options_alloc(), heif_decoding_options_free);
    if (!options)
        return outOfMemory(0, 0);
    options->convert_hdr_to_8bit = 1;
    heif_image* decoded = nullptr;
    if (const heif_error e = heif_decode_image(
            handle, &decoded, heif_colorspace_RGB,
            alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, options.get());
        e.code != heif_error_Ok) {
        const bool hidesMemory = e.code == heif_error_Decoder_plugin_error ||
                                 e.subcode == heif_suberror_Unsupported_color_conversion;
        if (hidesMemory && !memoryFor(shownWidth, shownHeight))
            return outOfMemory(shownWidth, shownHeight);
        return heifError(e);
    }
    const Image image(decoded);
    const int width = heif_image_get_width(decoded, heif_channel_interleaved);
    const int height = heif_image_get_height(decoded, heif_channel_interleaved);
    int stride = 0;
    const uint8_t* plane =
        heif_image_get_plane_readonly(decoded, heif_channel_interleaved, &stride);
    if (!plane || width <= 0 || height <= 0 ||
        heif_image_get_bits_per_pixel_range(decoded, heif_channel_interleaved) != 8)
        return Error{Text::tr("HEIF-Datei ist fehlerhaft (kein lesbares Bild)")};
    if (width != shownWidth || height != shownHeight)
        return sizeMismatch({shownWidth, shownHeight}, {width, height});
    QImage out =
        alpha ? QImage(width, height, QImage::Format_ARGB32) : pictureBuffer(width, height);
    if (out.isNull())
        return outOfMemory(width, height);
    const int channels = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = plane + qsizetype(y) * stride;
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width; ++x, in += channels)
            row[x] = qRgba(in[0], in[1], in[2], alpha ? in[3] : 255);
    }
    if (!icc.isEmpty())
        convertToSrgb(out, icc);
    Picture picture = Picture::fromImage(out);
    if (picture.isEmpty())
        return outOfMemory(width, height);
    return picture;
}

} // namespace

bool looksLikeHeif(QByteArrayView head) {
    if (head.size() < 12 || head.sliced(4, 4) != QByteArrayView("ftyp"))
        return false;
    static constexpr const char* kBrands[] = {"heic", "heix", "heim", "heis", "hevc",
                                              "hevx", "hevm", "hevs", "mif1", "msf1"};
    const QByteArrayView brand = head.sliced(8, 4);
    return std::any_of(std::begin(kBrands), std::end(kBrands),
                       [&](const char* b) { return brand == QByteArrayView(b, 4); });
}

Result<ProbeInfo> probeHeif(QIODevice& device) {
    Result<Primary> primary = openPrimary(device);
    if (!primary.ok())
        return primary.error();
    const heif_image_handle* handle = primary->handle.get();
    if (const Status size = checkSize(handle, kDefaultPixelCap); !size.ok())
        return size.error();
    if (const Status streams = checkStreams(primary->boxes, handle); !streams.ok())
        return streams.error();
    if (const Status grids = checkGrids(primary->boxes); !grids.ok())
        return grids.error();
    ProbeInfo info;
    info.width = heif_image_handle_get_width(handle);
    info.height = heif_image_handle_get_height(handle);
    const QByteArray icc = profileOf(handle);
    if (!icc.isEmpty())
        info.profile = reportProfile(icc);
    else if (profileTooLarge(handle))
        info.profile = tooLargeProfile();
    return info;
}

Result<Picture> decodeHeif(QIODevice& device, const DecodeOptions& options) {
    Result<Primary> primary = openPrimary(device);
    if (!primary.ok())
        return primary.error();
    const heif_image_handle* handle = primary->handle.get();
    if (const Status size = checkSize(handle, options.maxPixels); !size.ok())
        return size.error();
    if (const Status streams = checkStreams(primary->boxes, handle); !streams.ok())
        return streams.error();
    if (const Status grids = checkGrids(primary->boxes); !grids.ok())
        return grids.error();
    const QByteArray icc = profileOf(handle);
    if (const Handle thumb = thumbnailFor(handle, options.minEdge)) {
        if (checkSize(thumb.get(), options.maxPixels).ok()) {
            const QByteArray thumbIcc = profileOf(thumb.get());
            Result<Picture> small = decodeHandle(thumb.get(), thumbIcc.isEmpty() ? icc : thumbIcc);
            if (small.ok())
                return small;
        }
    }
    return decodeHandle(handle, icc);
}

} // namespace triptona::imaging::detail
