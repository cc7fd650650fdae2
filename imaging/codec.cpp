// Probe, decode and encode: JPEG through libjpeg-turbo, other formats through
// Qt's image readers, chosen by the file's content, never by its name.
//
// libjpeg reports errors through callbacks. Ours keep the library's message and
// leave with longjmp back into guarded(), and treat the library's warnings
// (a truncated file, corrupt entropy data) as errors too, so a broken file
// never comes back as a half-grey picture. Everything that must survive the
// jump lives in a state struct outside the guarded body; the body holds no
// object with a destructor while libjpeg runs.

#include "core/readfile.h"
#include "imaging/content_bounds.h"
#include "imaging/imaging.h"
#include "imaging/orientation.h"

#include "core/filewriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

#include <jpeglib.h>
// jerror.h after jpeglib.h: it needs its types.
#include <jerror.h>

namespace triptona::imaging {

namespace {

// The probe reads the header through a window of this many bytes at most.
constexpr qint64 kProbeBudget = 64 * 1024;
// Read sizes of the probe: after every seek it starts small and doubles while
// it reads on, so that passing over a run of skipped segments (some photos
// carry megabytes of XMP in APP1 segments before the frame header) costs a
// few dozen bytes each, and a long header still takes few reads.
constexpr qint64 kProbeFirstRead = 64;
constexpr qint64 kProbeChunk = 4096;
// Read size of a full decode.
constexpr qint64 kDecodeChunk = 256 * 1024;
// Bytes of an EXIF APP1 segment read for the orientation tag: IFD0 sits at
// its start; the rest (often a thumbnail) is skipped, not read.
constexpr long kExifKeep = 4096;

#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
// QImage::Format_RGB32 is 0xffRRGGBB in native order: B, G, R, X in memory.
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_BGRX;
#else
constexpr J_COLOR_SPACE kRgb32Space = JCS_EXT_XRGB;
#endif

// Reasons of our own for leaving a libjpeg run.
enum class Abort { None, Library, TooLarge, TooManyScans, HeaderTooLong, OutOfMemory };

// What a libjpeg run reports back across the jump.
struct Session {
    std::jmp_buf jump;
    Abort abort = Abort::None;
    int code = 0;      // libjpeg msg_code
    int parameter = 0; // its first numeric parameter
    char text[JMSG_LENGTH_MAX] = {};
    qint64 width = 0, height = 0; // for the size refusal
    qint64 maxPixels = 0;
    int maxScans = 0;
    int orientation = 1;   // from the first EXIF segment that has the tag
    uchar* exif = nullptr; // kExifKeep bytes for reading it
};

Session& sessionOf(j_common_ptr cinfo) {
    return *static_cast<Session*>(cinfo->client_data);
}

[[noreturn]] void leave(j_common_ptr cinfo, Abort why) {
    Session& s = sessionOf(cinfo);
    s.abort = why;
    std::longjmp(s.jump, 1);
}

[[noreturn]] void onError(j_common_ptr cinfo) {
    Session& s = sessionOf(cinfo);
    s.code = cinfo->err->msg_code;
    s.parameter = cinfo->err->msg_parm.i[0];
    (*cinfo->err->format_message)(cinfo, s.text);
    leave(cinfo, Abort::Library);
}

// Warnings that do not touch the pixels stay warnings; every other warning
// (premature end, corrupt data, bad codes) ends the run as an error.
void onMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace messages
    switch (cinfo->err->msg_code) {
    case JWRN_JFIF_MAJOR:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC:
        return;
    default:
        onError(cinfo);
    }
}

// The scan limit: libjpeg-turbo 2.1 has no option for it, so the progress
// monitor, which jpeg_start_decompress calls while it consumes the scans of a
// progressive file, checks the scan number and leaves when it passes the limit.
void onProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor)
        return;
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    const int limit = sessionOf(cinfo).maxScans;
    if (limit > 0 && d->input_scan_number > limit)
        leave(cinfo, Abort::TooManyScans);
}

void setUpErrors(jpeg_error_mgr& err, Session& session, j_common_ptr cinfo) {
    cinfo->err = jpeg_std_error(&err);
    err.error_exit = onError;
    err.emit_message = onMessage;
    cinfo->client_data = &session;
}

template <class Body> bool guarded(Session& session, Body&& body) {
    if (setjmp(session.jump))
        return false;
    body();
    return true;
}

// A libjpeg source reading a QFile in chunks. With a budget it never reads
// more than that many bytes; skipped segments are passed over with a seek.
struct FileSource {
    jpeg_source_mgr pub; // first member: libjpeg hands us &pub
    QFile* file;
    JOCTET* buffer;
    qint64 firstRead; // read size after a seek; doubles up to chunk
    qint64 nextRead;
    qint64 chunk;
    qint64 budget; // < 0: unlimited
    qint64 bytesRead;
};

FileSource& fileSourceOf(j_decompress_ptr cinfo) {
    return *reinterpret_cast<FileSource*>(cinfo->src);
}

void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr cinfo) {
    FileSource& src = fileSourceOf(cinfo);
    qint64 want = src.nextRead;
    src.nextRead = std::min(src.chunk, src.nextRead * 2);
    if (src.budget >= 0) {
        want = std::min(want, src.budget - src.bytesRead);
        if (want <= 0)
            leave(reinterpret_cast<j_common_ptr>(cinfo), Abort::HeaderTooLong);
    }
    qint64 got = src.file->read(reinterpret_cast<char*>(src.buffer), want);
    if (got <= 0) {
        WARNMS(cinfo, JWRN_JPEG_EOF); // an error for us: onMessage leaves
        src.buffer[0] = 0xFF;         // (as libjpeg's own sources: a fake EOI)
        src.buffer[1] = JPEG_EOI;
        got = 2;
    } else {
        src.bytesRead += got;
    }
    src.pub.next_input_byte = src.buffer;
    src.pub.bytes_in_buffer = size_t(got);
    return TRUE;
}

void skipInput(j_decompress_ptr cinfo, long count) {
    if (count <= 0)
        return;
    FileSource& src = fileSourceOf(cinfo);
    if (size_t(count) <= src.pub.bytes_in_buffer) {
        src.pub.next_input_byte += count;
        src.pub.bytes_in_buffer -= size_t(count);
        return;
    }
    const qint64 beyond = qint64(count) - qint64(src.pub.bytes_in_buffer);
    src.pub.bytes_in_buffer = 0;
    // A seek past the end is fine: the next read finds the end and fails.
    src.file->seek(src.file->pos() + beyond);
    src.nextRead = src.firstRead;
}

void useFileSource(j_decompress_ptr cinfo, FileSource& src, QFile& file, JOCTET* buffer,
                   qint64 firstRead, qint64 chunk, qint64 budget) {
    src.pub.init_source = initSource;
    src.pub.fill_input_buffer = fillInput;
    src.pub.skip_input_data = skipInput;
    src.pub.resync_to_restart = jpeg_resync_to_restart;
    src.pub.term_source = termSource;
    src.pub.next_input_byte = nullptr;
    src.pub.bytes_in_buffer = 0;
    src.file = &file;
    src.buffer = buffer;
    src.firstRead = firstRead;
    src.nextRead = firstRead;
    src.chunk = chunk;
    src.budget = budget;
    src.bytesRead = 0;
    cinfo->src = &src.pub;
}

// Where the compressed bytes come from: a file or memory.
struct Input {
    QFile* file = nullptr;
    QByteArrayView memory;
};

int nextByte(j_decompress_ptr cinfo) {
    jpeg_source_mgr* src = cinfo->src;
    // Our sources never suspend: they deliver bytes or leave through onMessage.
    if (src->bytes_in_buffer == 0)
        (*src->fill_input_buffer)(cinfo);
    --src->bytes_in_buffer;
    return GETJOCTET(*src->next_input_byte++);
}

// APP1 holds EXIF, but also XMP, sometimes megabytes of it in a row of
// segments. Only the start of an EXIF segment is read (for the orientation);
// everything else is skipped through the source, which seeks over it.
boolean onApp1(j_decompress_ptr cinfo) {
    Session& s = sessionOf(reinterpret_cast<j_common_ptr>(cinfo));
    long length = long(nextByte(cinfo)) << 8;
    length += nextByte(cinfo);
    length -= 2;
    long read = 0;
    if (s.orientation == 1 && length >= 6) {
        static constexpr uchar kExifId[] = {'E', 'x', 'i', 'f', 0, 0};
        bool exif = true;
        for (; read < 6; ++read) {
            s.exif[read] = uchar(nextByte(cinfo));
            exif = exif && s.exif[read] == kExifId[read];
        }
        if (exif) {
            for (; read < std::min(length, kExifKeep); ++read)
                s.exif[read] = uchar(nextByte(cinfo));
            s.orientation = detail::exifOrientation(
                QByteArrayView(reinterpret_cast<const char*>(s.exif), qsizetype(read)));
        }
    }
    if (length > read)
        (*cinfo->src->skip_input_data)(cinfo, length - read);
    return TRUE;
}

QString megapixels(qint64 pixels) {
    return QString::number(double(pixels) / 1e6, 'f', 0);
}

QString jpegMessage(const Session& s) {
    switch (s.abort) {
    case Abort::TooLarge:
        return QStringLiteral("Bild zu groß: %1 x %2 Pixel (höchstens %3 Megapixel)")
            .arg(s.width)
            .arg(s.height)
            .arg(megapixels(s.maxPixels));
    case Abort::TooManyScans:
        return QStringLiteral("JPEG-Datei hat zu viele Scans (mehr als %1)").arg(s.maxScans);
    case Abort::HeaderTooLong:
        return QStringLiteral("JPEG-Kopf nicht in den ersten %1 KiB der Datei gefunden")
            .arg(kProbeBudget / 1024);
    case Abort::OutOfMemory:
        return QStringLiteral("Nicht genug Arbeitsspeicher für %1 x %2 Pixel")
            .arg(s.width)
            .arg(s.height);
    case Abort::None:
    case Abort::Library:
        break;
    }
    const QString detail = QString::fromLocal8Bit(s.text);
    if (s.code == JERR_BAD_PRECISION)
        return QStringLiteral("JPEG mit %1 Bit je Farbkanal wird nicht unterstützt, nur 8 Bit (%2)")
            .arg(s.parameter)
            .arg(detail);
    if (s.code == JWRN_JPEG_EOF || s.code == JERR_INPUT_EOF || s.code == JERR_INPUT_EMPTY)
        return QStringLiteral("JPEG-Datei ist unvollständig (%1)").arg(detail);
    return QStringLiteral("JPEG-Datei ist fehlerhaft (%1)").arg(detail);
}

// A picture buffer for the decoder to write into. Large pictures on Linux get
// memory backed by huge pages where the system offers them: a 20-megapixel
// photo otherwise costs some 20000 page faults as the decoder first touches
// its 80 MB, which measured about a third of libjpeg's own decoding time.
QImage pictureBuffer(int width, int height) {
#if defined(Q_OS_LINUX)
    constexpr size_t kHugePage = size_t(2) << 20;
    const size_t bytesPerLine = size_t(width) * 4;
    const size_t bytes = bytesPerLine * size_t(height);
    if (bytes >= 4 * kHugePage) {
        const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* memory = std::aligned_alloc(kHugePage, rounded);
        if (!memory)
            return {};
        madvise(memory, rounded, MADV_HUGEPAGE); // a hint; without it plain pages serve
        return QImage(
            static_cast<uchar*>(memory), width, height, qsizetype(bytesPerLine),
            QImage::Format_RGB32, [](void* p) { std::free(p); }, memory);
    }
#endif
    return QImage(width, height, QImage::Format_RGB32);
}

// Fresh memory costs its first touch: the kernel zeroes each page as the
// decoder reaches it, some 15 % of a 20-megapixel decode measured beside
// djpeg (which streams rows and never holds the picture). For large pictures
// a helper thread asks the kernel to provide the pages ahead of the decoder
// (MADV_POPULATE_WRITE prepares pages without changing their content), so
// that the zeroing runs on another core. The helper touches no pixel and is
// joined before the decode returns. Without the call (older kernels, other
// systems) the pages arrive on first touch as before.
std::thread prefaultInBackground(QImage& image) {
#if defined(Q_OS_LINUX) && defined(MADV_POPULATE_WRITE)
    if (image.sizeInBytes() >= (qsizetype(16) << 20)) {
        uchar* base = image.bits();
        const size_t total = size_t(image.sizeInBytes());
        return std::thread([base, total] {
            constexpr size_t kStep = size_t(2) << 20;
            for (size_t at = 0; at < total; at += kStep)
                madvise(base + at, std::min(kStep, total - at), MADV_POPULATE_WRITE);
        });
    }
#endif
    (void)image;
    return {};
}

// State of one decode; lives outside the guarded body (see the top of the file).
struct JpegRun {
    Session session;
    jpeg_error_mgr err{};
    jpeg_decompress_struct cinfo{};
    jpeg_progress_mgr progress{};
    FileSource fileSource{};
    std::vector<JOCTET> buffer;
    std::vector<JSAMPLE> cmykRows;
    std::vector<uchar> exif = std::vector<uchar>(size_t(kExifKeep));
    QImage image;
    std::thread prefault;
    bool created = false;

    JpegRun() {
        setUpErrors(err, session, reinterpret_cast<j_common_ptr>(&cinfo));
        session.exif = exif.data();
    }
    ~JpegRun() {
        if (prefault.joinable())
            prefault.join();
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
    JpegRun(const JpegRun&) = delete;
    JpegRun& operator=(const JpegRun&) = delete;

    // Creates the decompressor and reads the header (guarded body only).
    void readHeader(const Input& in, qint64 firstRead, qint64 chunk, qint64 budget) {
        jpeg_create_decompress(&cinfo);
        created = true;
        jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 1, onApp1);
        if (in.file)
            useFileSource(&cinfo, fileSource, *in.file, buffer.data(), firstRead, chunk, budget);
        else
            jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(in.memory.data()),
                         static_cast<unsigned long>(in.memory.size()));
        jpeg_read_header(&cinfo, TRUE);
    }
};

// CMYK (and YCCK, which libjpeg turns into CMYK) to RGB32. Files with an Adobe
// marker store the channels inverted, as Photoshop writes them.
void cmykToRgb32(const JSAMPLE* cmyk, QRgb* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Here each value is "how much light passes": 255 is none of the ink.
        out[x] = qRgb((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
    }
}

void decodeBody(JpegRun& run, const Input& in, const DecodeOptions& options) {
    run.session.maxScans = options.maxScans;
    run.session.maxPixels = options.maxPixels;
    run.readHeader(in, kDecodeChunk, kDecodeChunk, -1);
    jpeg_decompress_struct& cinfo = run.cinfo;
    auto* common = reinterpret_cast<j_common_ptr>(&cinfo);

    // The refusal comes before any allocation of pixel or coefficient memory:
    // a progressive file needs coefficients for its full size even when scaled.
    run.session.width = cinfo.image_width;
    run.session.height = cinfo.image_height;
    if (qint64(cinfo.image_width) * cinfo.image_height > options.maxPixels)
        leave(common, Abort::TooLarge);

    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : kRgb32Space;

    cinfo.scale_denom = 8;
    cinfo.scale_num = 8;
    if (options.minEdge > 0) {
        for (unsigned num = 1; num <= 8; ++num) {
            cinfo.scale_num = num;
            jpeg_calc_output_dimensions(&cinfo);
            if (cinfo.output_width >= JDIMENSION(options.minEdge) &&
                cinfo.output_height >= JDIMENSION(options.minEdge))
                break;
        }
    }
    jpeg_calc_output_dimensions(&cinfo);

    // A 1/8 picture is made of the DC coefficients alone; a progressive file
    // sends them first, so a preview stops reading once they are complete.
    const bool dcOnly =
        options.preview && cinfo.scale_num == 1 && jpeg_has_multiple_scans(&cinfo);
    if (dcOnly) {
        cinfo.buffered_image = TRUE;
        cinfo.do_block_smoothing = FALSE;
    }

    run.progress.progress_monitor = onProgress;
    cinfo.progress = &run.progress;
    jpeg_start_decompress(&cinfo);
    if (dcOnly) {
        // coef_bits[c][0] is the point transform of the last DC scan begun for
        // component c (-1: none yet, 0: exact). Common scan scripts send the
        // DC values less their lowest bit first and refine them only after
        // most AC scans; that lowest bit moves a pixel by at most about one
        // level, so the first DC scans are enough for a thumbnail.
        auto dcComplete = [&cinfo] {
            for (int c = 0; c < cinfo.num_components; ++c)
                if (cinfo.coef_bits[c][0] < 0 || cinfo.coef_bits[c][0] > 1)
                    return false;
            return true;
        };
        for (;;) {
            const int got = jpeg_consume_input(&cinfo);
            if (got == JPEG_REACHED_EOI || got == JPEG_SUSPENDED ||
                (got == JPEG_SCAN_COMPLETED && dcComplete()))
                break;
        }
        jpeg_start_output(&cinfo, cinfo.input_scan_number);
    }

    const JDIMENSION width = cinfo.output_width;
    const JDIMENSION height = cinfo.output_height;
    run.session.width = width;
    run.session.height = height;
    run.image = pictureBuffer(int(width), int(height));
    if (run.image.isNull())
        leave(common, Abort::OutOfMemory);
    run.prefault = prefaultInBackground(run.image);

    // Several rows per call let libjpeg upsample straight into the picture.
    constexpr JDIMENSION kRows = 16;
    JSAMPROW rows[kRows];
    if (cmyk)
        run.cmykRows.resize(size_t(width) * 4 * kRows);
    while (cinfo.output_scanline < height) {
        const JDIMENSION first = cinfo.output_scanline;
        const JDIMENSION count = std::min(kRows, height - first);
        for (JDIMENSION i = 0; i < count; ++i)
            rows[i] = cmyk ? run.cmykRows.data() + size_t(i) * width * 4
                           : run.image.scanLine(int(first + i));
        const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, count);
        if (cmyk) {
            for (JDIMENSION i = 0; i < got; ++i)
                cmykToRgb32(rows[i], reinterpret_cast<QRgb*>(run.image.scanLine(int(first + i))),
                            width, cinfo.saw_Adobe_marker);
        }
    }
    if (dcOnly) {
        jpeg_finish_output(&cinfo);
        jpeg_abort_decompress(&cinfo); // the AC scans stay unread
    } else {
        jpeg_finish_decompress(&cinfo);
    }
}

Result<Picture> decodeJpeg(const Input& in, const DecodeOptions& options) {
    JpegRun run;
    if (in.file)
        run.buffer.resize(size_t(kDecodeChunk));
    if (!guarded(run.session, [&] { decodeBody(run, in, options); }))
        return Error{jpegMessage(run.session)};
    if (run.session.orientation == 1)
        return Picture::fromImage(run.image);
    QImage upright = detail::applyOrientation(run.image, run.session.orientation);
    if (upright.isNull())
        return Error{QStringLiteral("Nicht genug Arbeitsspeicher für %1 x %2 Pixel")
                         .arg(run.image.width())
                         .arg(run.image.height())};
    return Picture::fromImage(upright);
}

Result<ProbeInfo> probeJpeg(const Input& in) {
    JpegRun run;
    if (in.file)
        run.buffer.resize(size_t(kProbeChunk));
    if (!guarded(run.session,
                 [&] { run.readHeader(in, kProbeFirstRead, kProbeChunk, kProbeBudget); }))
        return Error{jpegMessage(run.session)};
    ProbeInfo info;
    info.width = int(run.cinfo.image_width);
    info.height = int(run.cinfo.image_height);
    if (detail::swapsSides(run.session.orientation))
        std::swap(info.width, info.height);
    return info;
}

bool looksLikeJpeg(QByteArrayView head) {
    return head.size() >= 2 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8;
}

QString nativePath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QString notAPictureMessage(const QString& path) {
    return QStringLiteral("Datei \"%1\" ist kein lesbares Bild").arg(nativePath(path));
}

const QString kNotAPictureData = QStringLiteral("Die Daten sind kein lesbares Bild");
const QString kEmptyFileData = QStringLiteral("Die Daten sind leer (0 Bytes)");

QString withFile(const QString& path, const QString& message) {
    return QStringLiteral("%1: %2").arg(nativePath(path), message);
}

Error tooLarge(qint64 width, qint64 height, qint64 maxPixels) {
    Session s;
    s.abort = Abort::TooLarge;
    s.width = width;
    s.height = height;
    s.maxPixels = maxPixels;
    return Error{jpegMessage(s)};
}

// Qt refuses to allocate pictures above a limit of its own (256 MB by
// default), which would refuse pictures our cap admits. It is one setting for
// the whole process, so it is set once, for the default cap; smaller caps are
// enforced here. It also bounds a file whose header understates its size.
void allowQtReadersOurCap() {
    static const bool once = [] {
        const qint64 mib = kDefaultPixelCap * 4 / (1024 * 1024);
        if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < mib)
            QImageReader::setAllocationLimit(int(mib));
        return true;
    }();
    (void)once;
}

// The first bytes of a device, leaving its position where it was.
QByteArray headOf(QIODevice& device) {
    const qint64 pos = device.pos();
    device.seek(0);
    const QByteArray head = device.read(kProbeBudget);
    device.seek(pos);
    return head;
}

// A file that cannot hold the pixels its header announces, or whose data
// ends before them: damaged, like a truncated JPEG.
Error incomplete(QSize announced) {
    return Error{QStringLiteral("Bilddatei ist unvollständig (die Bilddaten reichen nicht für "
                                "%1 x %2 Pixel)")
                     .arg(announced.width())
                     .arg(announced.height())};
}

Error mismatch(QSize announced, QSize found) {
    return Error{QStringLiteral("Bild passt nicht zu seinem Kopf (%1 x %2 Pixel angegeben, "
                                "%3 x %4 Pixel gefunden)")
                     .arg(announced.width())
                     .arg(announced.height())
                     .arg(found.width())
                     .arg(found.height())};
}

// The size a Qt reader announces from the header, set up to decide by
// content. A picture whose header gives no size is not read: its size could
// not be checked against the cap before the allocation. A GIF frame reaching
// past the logical screen makes Qt allocate more than it announced: refused
// before reading, like any other mismatch.
Result<QSize> announcedSize(QImageReader& reader, QIODevice& device) {
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty())
        return Error{kNotAPictureData};
    if (reader.format() == "gif") {
        const std::optional<QSize> canvas = detail::gifCanvasBound(headOf(device));
        if (!canvas)
            return Error{kNotAPictureData};
        if (*canvas != size)
            return mismatch(size, *canvas);
    }
    return size;
}

// Qt's readers, for everything that is not JPEG (PNG, BMP, GIF, ...).
Result<Picture> decodeWithQt(QIODevice& device, const DecodeOptions& options) {
    allowQtReadersOurCap();
    QImageReader reader(&device);
    const Result<QSize> announced = announcedSize(reader, device);
    if (!announced.ok())
        return announced.error();
    const QSize size = *announced;
    if (qint64(size.width()) * size.height() > options.maxPixels)
        return tooLarge(size.width(), size.height(), options.maxPixels);
    const QByteArray head = headOf(device);
    if (!detail::canHold(head, device.size(), size) || !detail::dataComplete(device, head, size))
        return incomplete(size);
    const QImage image = reader.read();
    if (image.isNull())
        return Error{
            QStringLiteral("Bild kann nicht gelesen werden (%1)").arg(reader.errorString())};
    // The probe reports the header's size; a picture that turns out otherwise
    // is malformed, and refused rather than shown in a size nobody announced.
    if (image.size() != size)
        return mismatch(size, image.size());
    Picture picture = Picture::fromImage(image);
    if (picture.isEmpty())
        return Error{QStringLiteral("Nicht genug Arbeitsspeicher für %1 x %2 Pixel")
                         .arg(image.width())
                         .arg(image.height())};
    return picture;
}

// The device holds the first part of a file of length bytes.
Result<ProbeInfo> probeWithQt(QIODevice& device, qint64 length) {
    QImageReader reader(&device);
    const Result<QSize> announced = announcedSize(reader, device);
    if (!announced.ok())
        return announced.error();
    if (!detail::canHold(headOf(device), length, *announced))
        return incomplete(*announced);
    ProbeInfo info;
    info.width = announced->width();
    info.height = announced->height();
    return info;
}

// Puts the file's name in front of a message about its content.
template <class T> Result<T> aboutFile(const QString& path, Result<T> result) {
    if (result.ok())
        return result;
    if (result.message() == kNotAPictureData)
        return Error{notAPictureMessage(path)};
    return Error{withFile(path, result.message())};
}

// JPEG encoding into a growing byte array.
struct ArrayDestination {
    jpeg_destination_mgr pub; // first member
    QByteArray* out;
    JOCTET* buffer;
    size_t size;
};

ArrayDestination& destinationOf(j_compress_ptr cinfo) {
    return *reinterpret_cast<ArrayDestination*>(cinfo->dest);
}

void initDestination(j_compress_ptr cinfo) {
    ArrayDestination& d = destinationOf(cinfo);
    d.pub.next_output_byte = d.buffer;
    d.pub.free_in_buffer = d.size;
}

boolean emptyOutput(j_compress_ptr cinfo) {
    ArrayDestination& d = destinationOf(cinfo);
    d.out->append(reinterpret_cast<const char*>(d.buffer), qsizetype(d.size));
    d.pub.next_output_byte = d.buffer;
    d.pub.free_in_buffer = d.size;
    return TRUE;
}

void termDestination(j_compress_ptr cinfo) {
    ArrayDestination& d = destinationOf(cinfo);
    d.out->append(reinterpret_cast<const char*>(d.buffer),
                  qsizetype(d.size - d.pub.free_in_buffer));
}

struct EncodeRun {
    Session session;
    jpeg_error_mgr err{};
    jpeg_compress_struct cinfo{};
    ArrayDestination destination{};
    std::vector<JOCTET> buffer = std::vector<JOCTET>(64 * 1024);
    QByteArray out;
    bool created = false;

    EncodeRun() { setUpErrors(err, session, reinterpret_cast<j_common_ptr>(&cinfo)); }
    ~EncodeRun() {
        if (created)
            jpeg_destroy_compress(&cinfo);
    }
    EncodeRun(const EncodeRun&) = delete;
    EncodeRun& operator=(const EncodeRun&) = delete;
};

void encodeBody(EncodeRun& run, const QImage& image, const EncodeOptions& options) {
    jpeg_compress_struct& cinfo = run.cinfo;
    jpeg_create_compress(&cinfo);
    run.created = true;
    run.destination.pub.init_destination = initDestination;
    run.destination.pub.empty_output_buffer = emptyOutput;
    run.destination.pub.term_destination = termDestination;
    run.destination.out = &run.out;
    run.destination.buffer = run.buffer.data();
    run.destination.size = run.buffer.size();
    cinfo.dest = &run.destination.pub;

    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 4;
    cinfo.in_color_space = kRgb32Space;
    jpeg_set_defaults(&cinfo);
    // Baseline: sequential Huffman, 8-bit tables (force_baseline), YCbCr.
    jpeg_set_quality(&cinfo, std::clamp(options.quality, 1, 100), TRUE);
    cinfo.smoothing_factor = std::clamp(options.smoothing, 0, 100);
    if (options.quality >= 100) {
        // Quality 100 writes the workspace's intermediate files, which are
        // decoded and written again: keep full colour resolution there.
        for (int i = 0; i < cinfo.num_components; ++i)
            cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    }
    // No JFIF density or other metadata of ours beyond libjpeg's JFIF header.
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
}

} // namespace

// ---------------------------------------------------------------------------

Picture Picture::fromImage(const QImage& image) {
    Picture p;
    if (image.isNull())
        return p;
    if (image.format() == QImage::Format_RGB32) {
        p.image_ = image;
        return p;
    }
    if (!image.hasAlphaChannel()) {
        p.image_ = image.convertToFormat(QImage::Format_RGB32);
        return p;
    }
    // Transparent pictures (PNG, GIF) are laid onto white, as a 24-bit
    // picture shows them.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    if (argb.isNull() || out.isNull())
        return p;
    for (int y = 0; y < out.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = qAlpha(s[x]);
            auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            d[x] = qRgb(over(qRed(s[x])), over(qGreen(s[x])), over(qBlue(s[x])));
        }
    }
    p.image_ = out;
    return p;
}

Picture Picture::filled(int width, int height, QRgb colour) {
    Picture p;
    if (width <= 0 || height <= 0)
        return p;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return p;
    image.fill(colour | 0xff000000u);
    p.image_ = image;
    return p;
}

Result<ProbeInfo> probe(const QString& path) {
    QFile file;
    // Unbuffered: every byte the probe asks for is one the system reads, no more.
    if (const Status opened =
            openRegularFile(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered);
        !opened.ok())
        return Error{opened.message()};
    const qint64 length = file.size();
    if (length == 0)
        return Error{QStringLiteral("Datei \"%1\" ist leer (0 Bytes)").arg(nativePath(path))};
    char head[2] = {};
    const bool jpeg = file.read(head, 2) == 2 && looksLikeJpeg(QByteArrayView(head, 2));
    file.seek(0);
    Result<ProbeInfo> info = Error{};
    if (jpeg) {
        info = probeJpeg(Input{&file, {}});
    } else {
        // Qt's readers read from a copy of the first part only.
        QByteArray first = file.read(kProbeBudget);
        QBuffer buffer(&first);
        buffer.open(QIODevice::ReadOnly);
        info = probeWithQt(buffer, length);
    }
    if (info.ok())
        info->bytes = length;
    return aboutFile(path, std::move(info));
}

Result<ProbeInfo> probeMemory(QByteArrayView data) {
    if (data.isEmpty())
        return Error{kEmptyFileData};
    Result<ProbeInfo> info = Error{};
    if (looksLikeJpeg(data)) {
        info = probeJpeg(Input{nullptr, data});
    } else {
        QByteArray copy = QByteArray::fromRawData(data.data(), std::min(data.size(), kProbeBudget));
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        info = probeWithQt(buffer, data.size());
    }
    if (info.ok())
        info->bytes = data.size();
    return info;
}

Result<Picture> decode(const QString& path, const DecodeOptions& options) {
    QFile file;
    if (const Status opened =
            openRegularFile(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered);
        !opened.ok())
        return Error{opened.message()};
    if (file.size() == 0)
        return Error{QStringLiteral("Datei \"%1\" ist leer (0 Bytes)").arg(nativePath(path))};
    char head[2] = {};
    const bool jpeg = file.read(head, 2) == 2 && looksLikeJpeg(QByteArrayView(head, 2));
    file.seek(0);
    if (jpeg)
        return aboutFile(path, decodeJpeg(Input{&file, {}}, options));
    return aboutFile(path, decodeWithQt(file, options));
}

Result<Picture> decodeMemory(QByteArrayView data, const DecodeOptions& options) {
    if (data.isEmpty())
        return Error{kEmptyFileData};
    if (looksLikeJpeg(data))
        return decodeJpeg(Input{nullptr, data}, options);
    QByteArray copy = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return decodeWithQt(buffer, options);
}

Result<QByteArray> encode(const Picture& picture, const EncodeOptions& options) {
    if (picture.isEmpty())
        return Error{kEmptyImageMessage};
    const QImage image = picture.image().format() == QImage::Format_RGB32
                             ? picture.image()
                             : picture.image().convertToFormat(QImage::Format_RGB32);
    EncodeRun run;
    if (!guarded(run.session, [&] { encodeBody(run, image, options); }))
        return Error{QStringLiteral("JPEG kann nicht geschrieben werden (%1)")
                         .arg(QString::fromLocal8Bit(run.session.text))};
    return std::move(run.out);
}

Status encodeToFile(const Picture& picture, const QString& path, const EncodeOptions& options) {
    Result<QByteArray> bytes = encode(picture, options);
    if (!bytes.ok())
        return Error{bytes.message()};
    return triptona::writeFileAtomically(path, bytes.value());
}

} // namespace triptona::imaging
