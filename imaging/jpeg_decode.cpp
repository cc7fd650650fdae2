// JPEG decoding through libjpeg-turbo: the probe of a JPEG's header within a
// read budget, the refusal of a file too short for the picture its header
// announces (in the probe too, and before any allocation), the full decode
// with DCT scaling for a minimum edge, the preview that stops after the DC
// scans, CMYK to RGB, the EXIF orientation read from APP1 and applied, and
// the German messages for a run that ended early. The error manager it runs
// under is in codec_internal.h.

#include "imaging/codec_internal.h"
#include "imaging/imaging.h"
#include "imaging/orientation.h"
#include "imaging/picture_memory.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Pictures)
};

} // namespace

namespace triptona::imaging::detail {

namespace {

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

// Counts a JPEG's scans ahead of libjpeg, from the entropy-coded data of its
// first scan on, meeting the markers as libjpeg does: in entropy-coded data
// 0xFF 0x00 is a stuffed byte and 0xFF 0xD0..0xD7 a restart, any other marker
// ends the data; every other segment is passed over by its length. Counting
// stops at EOI, at anything libjpeg refuses (garbage between segments, a
// second SOI, a length below 2), or as soon as the count passes the limit.
class ScanCounter {
    static constexpr uchar kSos = 0xDA, kSoi = 0xD8;

public:
    explicit ScanCounter(int limit) : limit_(limit) {}
    // Reads the next bytes; false once counting has stopped.
    bool feed(const uchar* data, size_t size);
    bool beyondLimit() const { return scans_ > limit_; }

private:
    enum class State { Entropy, EntropyFF, Between, MarkerFF, LengthHigh, LengthLow, Skip, Done };
    void onMarker(uchar code);

    int limit_;
    int scans_ = 1; // the first, whose header libjpeg has read
    State state_ = State::Entropy;
    uchar marker_ = 0;
    qint64 skip_ = 0; // bytes of the current segment still to pass over
};

bool ScanCounter::feed(const uchar* p, size_t size) {
    const uchar* const end = p + size;
    while (p < end && state_ != State::Done) {
        switch (state_) {
        case State::Entropy: {
            const void* ff = std::memchr(p, 0xFF, size_t(end - p));
            if (!ff)
                return true;
            p = static_cast<const uchar*>(ff) + 1;
            state_ = State::EntropyFF;
            break;
        }
        case State::EntropyFF: {
            const uchar c = *p++;
            if (c == 0x00 || (c >= 0xD0 && c <= 0xD7))
                state_ = State::Entropy;
            else if (c != 0xFF) // 0xFF: fill byte before a marker
                onMarker(c);
            break;
        }
        case State::Between: state_ = *p++ == 0xFF ? State::MarkerFF : State::Done; break;
        case State::MarkerFF: {
            const uchar c = *p++;
            if (c != 0xFF)
                onMarker(c);
            break;
        }
        case State::LengthHigh:
            skip_ = qint64(*p++) << 8;
            state_ = State::LengthLow;
            break;
        case State::LengthLow:
            skip_ += *p++;
            if (skip_ < 2 || (marker_ == kSos && ++scans_ > limit_)) {
                state_ = State::Done;
                break;
            }
            skip_ -= 2;
            state_ = State::Skip;
            break;
        case State::Skip: {
            const qint64 step = std::min<qint64>(skip_, end - p);
            p += step;
            skip_ -= step;
            break;
        }
        case State::Done: break;
        }
        if (state_ == State::Skip && skip_ == 0)
            state_ = marker_ == kSos ? State::Entropy : State::Between;
    }
    return state_ != State::Done;
}

void ScanCounter::onMarker(uchar code) {
    if (code == JPEG_EOI || code == kSoi) { // the end, or a second SOI
        state_ = State::Done;
    } else if ((code >= 0xD0 && code <= 0xD7) || code == 0x01) { // RSTn, TEM: no length
        state_ = State::Between;
    } else {
        marker_ = code;
        state_ = State::LengthHigh;
    }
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

// APP2 "ICC_PROFILE\0" markers: number, count and data go to the session's
// collector (which bounds them and owns the bytes, so that a jump out of a
// read leaves nothing behind); every other APP2 is skipped. The probe reads a
// chunk only while it takes at most half of what is left of its budget.
boolean onApp2(j_decompress_ptr cinfo) {
    Session& s = sessionOf(reinterpret_cast<j_common_ptr>(cinfo));
    long length = long(nextByte(cinfo)) << 8;
    length += nextByte(cinfo);
    length -= 2;
    static constexpr char kIccId[] = "ICC_PROFILE"; // and its terminating zero
    constexpr long kHeader = long(sizeof(kIccId)) + 2;
    long read = 0;
    if (s.icc && length > kHeader) {
        bool icc = true;
        for (; read < long(sizeof(kIccId)); ++read)
            icc = nextByte(cinfo) == uchar(kIccId[read]) && icc;
        if (icc) {
            const int number = nextByte(cinfo);
            const int count = nextByte(cinfo);
            read += 2;
            const long bytes = length - read;
            if (s.makeRoomForIcc)
                s.makeRoomForIcc(cinfo, bytes);
            if (char* data = s.icc->add(number, count, bytes)) {
                for (long i = 0; i < bytes; ++i)
                    data[i] = char(nextByte(cinfo));
                read = length;
            }
        }
    }
    if (length > read)
        (*cinfo->src->skip_input_data)(cinfo, length - read);
    return TRUE;
}

// A comment is looked at only for the save's mark; the rest is skipped. The
// mark may end in a NUL: exiv2 writes comments so when it adds the owner's
// data to a stored picture.
boolean onComment(j_decompress_ptr cinfo) {
    Session& s = sessionOf(reinterpret_cast<j_common_ptr>(cinfo));
    long length = long(nextByte(cinfo)) << 8;
    length += nextByte(cinfo);
    length -= 2;
    constexpr long kMarkLength = long(sizeof(kExportMark)) - 1;
    long read = 0;
    if (length == kMarkLength || length == kMarkLength + 1) {
        bool same = true;
        // kExportMark[kMarkLength] is its terminating NUL.
        for (; read < length; ++read)
            same = nextByte(cinfo) == uchar(kExportMark[read]) && same;
        s.exportMark = s.exportMark || same;
    }
    if (length > read)
        (*cinfo->src->skip_input_data)(cinfo, length - read);
    return TRUE;
}

// Whether the JPEG has more scans than limit, counted in the input after the
// header that libjpeg has read: the bytes left in its buffer, then the rest
// of the file (read once more; its position is kept).
bool hasMoreScans(j_decompress_ptr cinfo, const Input& in, int limit) {
    ScanCounter counter(limit);
    bool counting = counter.feed(cinfo->src->next_input_byte, cinfo->src->bytes_in_buffer);
    if (in.file && counting) {
        const qint64 kept = in.file->pos();
        std::vector<char> chunk(static_cast<size_t>(kDecodeChunk));
        for (qint64 got = 0;
             counting && (got = in.file->read(chunk.data(), qint64(chunk.size()))) > 0;)
            counting = counter.feed(reinterpret_cast<const uchar*>(chunk.data()), size_t(got));
        in.file->seek(kept);
    }
    return counter.beyondLimit();
}

// Bytes of the input after what libjpeg has read so far.
qint64 inputLeft(j_decompress_ptr cinfo, const Input& in) {
    const qint64 length = in.file ? in.file->size() : in.memory.size();
    const qint64 read = in.file ? in.file->pos() - qint64(cinfo->src->bytes_in_buffer)
                                : in.memory.size() - qint64(cinfo->src->bytes_in_buffer);
    return length - read;
}

// Called after the header, before anything is allocated for the picture.
// libjpeg allocates the picture's rows (and for a progressive file the
// coefficients of the whole picture) before it reads the first scan, so a few
// bytes announcing 16384 x 16383 pixels cost a gigabyte before they turned
// out to end early. The first scan's data needs at least, per 8 x 8 block of
// each of its components, a Huffman code for the DC value and one for the end
// of the block in a sequential file, and a DC code in a progressive file's
// DC scan; each code is at least one bit. A file without those bytes after
// the scan's header is refused. Arithmetic coding is held to the same bound:
// its coder sends a flat block in a small fraction of a bit, and libjpeg
// fills a scan that ends early with zeros without a word, so 122 bytes gave a
// picture of 16384 x 16383 pixels; a photograph needs dozens of bits per block
// in either coding. A progressive file whose first scan is an AC scan is
// refused with libjpeg's own warning, which it would give at that scan after
// the allocation.
void refuseFileTooShort(j_decompress_ptr cinfo, const Input& in) {
    auto* common = reinterpret_cast<j_common_ptr>(cinfo);
    if (cinfo->progressive_mode && cinfo->Ss != 0)
        WARNMS2(cinfo, JWRN_BOGUS_PROGRESSION, cinfo->cur_comp_info[0]->component_index, 0);
    qint64 blocks = 0;
    for (int i = 0; i < cinfo->comps_in_scan; ++i)
        blocks += qint64(cinfo->cur_comp_info[i]->width_in_blocks) *
                  cinfo->cur_comp_info[i]->height_in_blocks;
    const qint64 bitsPerBlock = cinfo->progressive_mode ? 1 : 2;
    if (inputLeft(cinfo, in) * 8 < blocks * bitsPerBlock) {
        Session& s = sessionOf(common);
        s.width = cinfo->image_width;
        s.height = cinfo->image_height;
        leave(common, Abort::TooShort);
    }
}

QString megapixels(qint64 pixels) { return QString::number(double(pixels) / 1e6, 'f', 0); }

// From this many pixels on, a picture's rows are converted to sRGB on a
// thread of their own while the decoder goes on (a 20-megapixel photo's
// conversion then hides behind its decoding on a second core); smaller
// pictures, thumbnails among them, convert in line.
constexpr qint64 kBandConverterPixels = 2'000'000;

// State of one decode; lives outside the guarded body (see codec_internal.h).
struct JpegRun {
    Session session;
    jpeg_error_mgr err{};
    jpeg_decompress_struct cinfo{};
    FileSource fileSource{};
    std::vector<JOCTET> buffer;
    std::vector<JSAMPLE> cmykRows;
    std::vector<uchar> exif = std::vector<uchar>(size_t(kExifKeep));
    QImage image;
    // The caller's picture to decode into, when it has the decoded size and
    // nothing is to be turned; then image stays null.
    QImage* target = nullptr;
    bool intoTarget = false;
    bool created = false;
    IccChunks icc;
    SrgbTransform toSrgb;
    // Last: stops (converting into image or target) before they go.
    std::optional<BandConverter> bands;

    JpegRun() {
        setUpErrors(err, session, reinterpret_cast<j_common_ptr>(&cinfo));
        session.exif = exif.data();
        session.icc = &icc;
    }
    ~JpegRun() {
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
        jpeg_set_marker_processor(&cinfo, JPEG_COM, onComment);
        jpeg_set_marker_processor(&cinfo, JPEG_APP0 + 2, onApp2);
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

// The probe reads a profile whole, wherever its chunks lie: its budget grows
// by each chunk it reads, and the chunks together are bounded by kMaxIccBytes
// (IccChunks::add refuses more, and the rest is passed over by seeking).
void probeMakesRoomForIcc(j_decompress_ptr cinfo, long bytes) {
    FileSource& src = fileSourceOf(cinfo);
    if (src.budget >= 0 && bytes > 0 && bytes <= kMaxIccBytes)
        src.budget += bytes;
}

PixelLayout layoutOf(const jpeg_decompress_struct& cinfo) {
    if (cinfo.jpeg_color_space == JCS_GRAYSCALE)
        return PixelLayout::Grey32;
    if (cinfo.jpeg_color_space != JCS_CMYK && cinfo.jpeg_color_space != JCS_YCCK)
        return PixelLayout::Rgb32;
    return cinfo.saw_Adobe_marker ? PixelLayout::CmykInverted : PixelLayout::Cmyk;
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
    refuseFileTooShort(&cinfo, in);
    // libjpeg decodes every scan of a progressive file over the whole
    // picture: a valid file of a flat 16384 x 16384 picture in 883 scans took
    // 87 s and 1.6 GB. Real encoders write about ten; the scans are counted
    // before the first is decoded.
    if (options.maxScans > 0 && jpeg_has_multiple_scans(&cinfo) &&
        hasMoreScans(&cinfo, in, options.maxScans))
        leave(common, Abort::TooManyScans);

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
    const bool dcOnly = options.preview && cinfo.scale_num == 1 && jpeg_has_multiple_scans(&cinfo);
    if (dcOnly) {
        cinfo.buffered_image = TRUE;
        cinfo.do_block_smoothing = FALSE;
    }

    // Everything after the decoder sees sRGB: the rows are converted as they
    // come when the photo carries another profile.
    run.toSrgb = SrgbTransform(run.icc.profile(), layoutOf(cinfo));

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
    run.intoTarget = run.target && run.session.orientation == 1 &&
                     run.target->width() == int(width) && run.target->height() == int(height);
    if (!run.intoTarget) {
        run.image = pictureBuffer(int(width), int(height));
        if (run.image.isNull())
            leave(common, Abort::OutOfMemory);
    }
    QImage& out = run.intoTarget ? *run.target : run.image;
    uchar* const outBits = out.bits();
    const size_t outStride = size_t(out.bytesPerLine());

    // A large picture's rows are converted to sRGB beside the decoding.
    if (run.toSrgb && !cmyk && qint64(width) * height >= kBandConverterPixels)
        run.bands.emplace(run.toSrgb, outBits, int(width), qsizetype(outStride));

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
                           : outBits + size_t(first + i) * outStride;
        const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows, count);
        if (cmyk) {
            for (JDIMENSION i = 0; i < got; ++i) {
                uchar* const row = outBits + size_t(first + i) * outStride;
                if (run.toSrgb)
                    run.toSrgb.convertCmyk(rows[i], row, int(width));
                else
                    cmykToRgb32(rows[i], reinterpret_cast<QRgb*>(row), width,
                                cinfo.saw_Adobe_marker);
            }
        } else if (run.bands) {
            run.bands->add(int(first), int(got));
        } else if (run.toSrgb) {
            run.toSrgb.convertRows(outBits + size_t(first) * outStride, int(width), int(got),
                                   qsizetype(outStride));
        }
    }
    if (run.bands)
        run.bands->finish();
    if (dcOnly) {
        jpeg_finish_output(&cinfo);
        jpeg_abort_decompress(&cinfo); // the AC scans stay unread
    } else {
        jpeg_finish_decompress(&cinfo);
    }
}

} // namespace

QString jpegMessage(const Session& s) {
    switch (s.abort) {
    case Abort::TooLarge:
        return Text::tr("Bild zu groß: %1 x %2 Pixel (höchstens %3 Megapixel)")
            .arg(s.width)
            .arg(s.height)
            .arg(megapixels(s.maxPixels));
    case Abort::TooShort:
        return Text::tr(
                   "JPEG-Datei ist unvollständig (die Bilddaten reichen nicht für %1 x %2 Pixel)")
            .arg(s.width)
            .arg(s.height);
    case Abort::TooManyScans:
        return Text::tr("JPEG-Datei hat zu viele Scans (mehr als %1)").arg(s.maxScans);
    case Abort::HeaderTooLong:
        return Text::tr("JPEG-Kopf nicht in den ersten %1 KiB der Datei gefunden")
            .arg(kProbeBudget / 1024);
    case Abort::OutOfMemory: return outOfMemory(s.width, s.height).message;
    case Abort::None:
    case Abort::Library: break;
    }
    const QString detail = QString::fromLocal8Bit(s.text);
    if (s.code == JERR_BAD_PRECISION)
        return Text::tr("JPEG mit %1 Bit je Farbkanal wird nicht unterstützt, nur 8 Bit (%2)")
            .arg(s.parameter)
            .arg(detail);
    if (s.code == JWRN_JPEG_EOF || s.code == JERR_INPUT_EOF || s.code == JERR_INPUT_EMPTY)
        return Text::tr("JPEG-Datei ist unvollständig (%1)").arg(detail);
    return Text::tr("JPEG-Datei ist fehlerhaft (%1)").arg(detail);
}

namespace {

// The decoded picture turned upright; null when the memory for turning was not there.
QImage uprightImage(const JpegRun& run) {
    if (run.session.orientation == 1)
        return run.image;
    return detail::applyOrientation(run.image, run.session.orientation);
}

} // namespace

Result<Picture> decodeJpeg(const Input& in, const DecodeOptions& options) {
    JpegRun run;
    if (in.file)
        run.buffer.resize(size_t(kDecodeChunk));
    if (!guarded(run.session, [&] { decodeBody(run, in, options); }))
        return Error{jpegMessage(run.session)};
    const QImage upright = uprightImage(run);
    if (upright.isNull())
        return outOfMemory(run.image.width(), run.image.height());
    return Picture::fromImage(upright);
}

Status decodeJpegInto(const Input& in, QImage& target, const DecodeOptions& options) {
    JpegRun run;
    run.target = &target;
    if (in.file)
        run.buffer.resize(size_t(kDecodeChunk));
    DecodeOptions fullSize = options;
    fullSize.minEdge = 0;
    fullSize.preview = false;
    if (!guarded(run.session, [&] { decodeBody(run, in, fullSize); }))
        return Error{jpegMessage(run.session)};
    if (run.intoTarget)
        return {};
    const QImage upright = uprightImage(run);
    if (upright.isNull())
        return outOfMemory(run.image.width(), run.image.height());
    return copyWhole(upright, target);
}

Result<ProbeInfo> probeJpeg(const Input& in) {
    JpegRun run;
    if (in.file) {
        run.buffer.resize(size_t(kProbeChunk));
        run.session.makeRoomForIcc = probeMakesRoomForIcc;
    }
    if (!guarded(run.session, [&] {
            run.readHeader(in, kProbeFirstRead, kProbeChunk, kProbeBudget);
            // A size beyond the pixel cap is refused as too large, by the
            // decode and by the callers that check probed sizes, before the
            // data would matter.
            if (fitsPixelCap(run.cinfo.image_width, run.cinfo.image_height))
                refuseFileTooShort(&run.cinfo, in);
        }))
        return Error{jpegMessage(run.session)};
    ProbeInfo info;
    info.width = int(run.cinfo.image_width);
    info.height = int(run.cinfo.image_height);
    info.plainJpeg = run.session.orientation == 1;
    info.exportMark = run.session.exportMark;
    info.profile = run.icc.report(layoutOf(run.cinfo));
    if (detail::swapsSides(run.session.orientation))
        std::swap(info.width, info.height);
    return info;
}

} // namespace triptona::imaging::detail
