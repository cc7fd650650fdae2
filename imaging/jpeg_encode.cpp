// JPEG encoding through libjpeg-turbo: baseline at exactly the quality asked
// for, into bytes (encode) or into a file through the one writer
// (encodeToFile). The error manager it runs under is in codec_internal.h.

#include "imaging/codec_internal.h"
#include "imaging/imaging.h"

#include "core/filewriter.h"

#include <QCoreApplication>

#include <algorithm>
#include <vector>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Pictures)
};

} // namespace

namespace triptona::imaging {

using namespace detail;

namespace {

// JPEG encoding into a growing byte array.
struct ArrayDestination {
    // Must stay the first member: libjpeg holds only a pointer to it in cinfo->dest, and
    // destinationOf casts that pointer back to the whole struct.
    jpeg_destination_mgr pub; // first member
    QByteArray* out;
    JOCTET* buffer;
    size_t size;
};

ArrayDestination& destinationOf(j_compress_ptr cinfo) {
    return *reinterpret_cast<ArrayDestination*>(cinfo->dest);
}

// Called by jpeg_start_compress; it hands libjpeg the whole buffer to fill.
void initDestination(j_compress_ptr cinfo) {
    ArrayDestination& d = destinationOf(cinfo);
    d.pub.next_output_byte = d.buffer;
    d.pub.free_in_buffer = d.size;
}

// Called when the buffer is full, so all size bytes are appended, not just the used part;
// returning TRUE tells libjpeg the buffer is free again.
boolean emptyOutput(j_compress_ptr cinfo) {
    ArrayDestination& d = destinationOf(cinfo);
    d.out->append(reinterpret_cast<const char*>(d.buffer), qsizetype(d.size));
    d.pub.next_output_byte = d.buffer;
    d.pub.free_in_buffer = d.size;
    return TRUE;
}

// Called by jpeg_finish_compress; it appends only the used part, e.g. with 65536 bytes of buffer
// and 1000 still free, 64536 bytes.
void termDestination(j_compress_ptr cinfo) {
    ArrayDestination& d = destinationOf(cinfo);
    d.out->append(reinterpret_cast<const char*>(d.buffer),
                  qsizetype(d.size - d.pub.free_in_buffer));
}

// Lives outside the guarded body, so the destructor still runs after an error leaves encodeBody;
// created makes it destroy the compressor only once jpeg_create_compress has run.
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

// The order matters: in_color_space before jpeg_set_defaults, the sampling factors after it, the
// comment marker after jpeg_start_compress and before the first scanline.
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
    // Four bytes per pixel, as in the RGB32 rows that encode hands over.
    cinfo.input_components = 4;
    cinfo.in_color_space = kRgb32Space;
    jpeg_set_defaults(&cinfo);
    // Baseline: sequential Huffman, 8-bit tables (force_baseline), YCbCr.
    jpeg_set_quality(&cinfo, std::clamp(options.quality, 1, 100), TRUE);
    cinfo.smoothing_factor = std::clamp(options.smoothing, 0, 100);
    // Quality 100 writes the workspace's intermediate files, which are
    // decoded and written again: full colour resolution there.
    const bool fullChroma = options.chroma == Chroma::Full ||
                            (options.chroma == Chroma::ByQuality && options.quality >= 100);
    if (fullChroma) {
        // Factor 1 on every component means no chroma subsampling; jpeg_set_defaults has just set
        // 2 x 2 for luma, so this must come after it.
        for (int i = 0; i < cinfo.num_components; ++i)
            cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    }
    cinfo.optimize_coding = options.optimizeCoding ? TRUE : FALSE;
    // No JFIF density or other metadata of ours beyond libjpeg's JFIF header.
    jpeg_start_compress(&cinfo, TRUE);
    // A marker's 16-bit length counts its own two bytes, so at most 65533 bytes of comment fit;
    // the rest of a longer comment is cut off.
    if (!options.comment.isEmpty())
        jpeg_write_marker(&cinfo, JPEG_COM,
                          reinterpret_cast<const JOCTET*>(options.comment.constData()),
                          unsigned(std::min<qsizetype>(options.comment.size(), 65533)));
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes non-const rows but only reads them, one row per call here.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
}

} // namespace

Result<QByteArray> encode(const Picture& picture, const EncodeOptions& options) {
    if (picture.isEmpty())
        return Error{kEmptyImageMessage};
    // encodeBody reads four bytes per pixel, so any other format is converted first.
    const QImage image = picture.image().format() == QImage::Format_RGB32
                             ? picture.image()
                             : picture.image().convertToFormat(QImage::Format_RGB32);
    EncodeRun run;
    if (!guarded(run.session, [&] { encodeBody(run, image, options); }))
        return Error{Text::tr("JPEG kann nicht geschrieben werden (%1)")
                         .arg(QString::fromLocal8Bit(run.session.text))};
    return std::move(run.out);
}

// The whole file is encoded in memory first, so a failed encode returns before the file is
// touched.
Status encodeToFile(const Picture& picture, const QString& path, const EncodeOptions& options) {
    Result<QByteArray> bytes = encode(picture, options);
    if (!bytes.ok())
        return Error{bytes.message()};
    return triptona::writeFileAtomically(path, bytes.value());
}

} // namespace triptona::imaging
