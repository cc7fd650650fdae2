/*
 * Builds JPEG test data in two ways. writeJpeg drives libjpeg's compressor over a picture for each
 * JpegKind. flatGreyJpeg assembles a file by hand from a segment writer, a Huffman table builder,
 * a bit sink and a scan plan, so any size or scan count is made at once. bitByBitScript and
 * progression supply the scan lists for these two paths. firstScanData and findMarker locate bytes
 * for tests that cut or patch files, withOrientation splices in an EXIF segment, and blockPicture
 * and maxChannelDifference make and compare pictures. libjpeg errors and impossible scan counts
 * abort the process instead of yielding a fixture.
 */
#include "jpeg_fixtures.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace triptona::test {

namespace {

struct Writer {
    jpeg_error_mgr err{};
    jpeg_compress_struct cinfo{};
    std::jmp_buf jump;
};

// Installed as error_exit, it never returns to libjpeg: it prints libjpeg's formatted message and
// aborts, so writeJpeg needs no recovery path.
[[noreturn]] void onError(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    std::fprintf(stderr, "fixture writer: %s\n", text);
    std::abort(); // a broken fixture is a broken test
}

// One scan per coefficient band and bit: DC, then each AC coefficient alone,
// first at point transform 10, then refined down to 0. Per component
// 11 + 63 * 11 = 704 scans.
std::vector<jpeg_scan_info> bitByBitScript(int components) {
    std::vector<jpeg_scan_info> scans;
    auto add = [&](int c, int ss, int se, int ah, int al) {
        jpeg_scan_info s{};
        s.comps_in_scan = 1;
        s.component_index[0] = c;
        s.Ss = ss;
        s.Se = se;
        s.Ah = ah;
        s.Al = al;
        scans.push_back(s);
    };
    // All DC scans of all components come before any AC scan, since AC coefficients may only
    // follow their component's DC scan.
    for (int c = 0; c < components; ++c) {
        add(c, 0, 0, 0, 10);
        for (int al = 9; al >= 0; --al)
            add(c, 0, 0, al + 1, al);
    }
    for (int c = 0; c < components; ++c) {
        for (int k = 1; k < 64; ++k) {
            add(c, k, k, 0, 10);
            for (int al = 9; al >= 0; --al)
                add(c, k, k, al + 1, al);
        }
    }
    return scans;
}

// Bits written most significant first, with a zero byte stuffed after every
// 0xFF as JPEG's entropy-coded data needs; the last byte is padded with ones.
class BitSink {
public:
    // Takes the low count bits of bits, highest first; byte_ never holds more than eight bits
    // because it is flushed the moment the eighth arrives.
    void put(quint32 bits, int count) {
        for (int i = count - 1; i >= 0; --i) {
            byte_ = (byte_ << 1) | ((bits >> i) & 1u);
            if (++filled_ == 8)
                flushByte();
        }
    }
    // Example: with 3 bits pending, put(31, 5) adds five ones to complete the byte; with nothing
    // pending no byte is added.
    QByteArray finish() {
        if (filled_ > 0)
            put((1u << (8 - filled_)) - 1, 8 - filled_);
        return bytes_;
    }

private:
    void flushByte() {
        bytes_.append(char(byte_));
        if (byte_ == 0xFF)
            bytes_.append('\0');
        byte_ = 0;
        filled_ = 0;
    }
    QByteArray bytes_;
    quint32 byte_ = 0;
    int filled_ = 0;
};

// The two big-endian length bytes count themselves and the payload but not the marker, so payload
// + 2 must fit in 16 bits.
void appendSegment(QByteArray& jpeg, int marker, const QByteArray& payload) {
    const int length = int(payload.size()) + 2;
    jpeg.append(char(0xFF)).append(char(marker));
    jpeg.append(char(length >> 8)).append(char(length & 0xFF));
    jpeg.append(payload);
}

// A Huffman table segment's payload: class and id, then the count of codes of
// each length 1..16 and the symbols in code order.
QByteArray huffmanTable(int classAndId, int codeLength, const QByteArray& symbols) {
    // Every symbol gets the one length codeLength, so codes run 0, 1, 2 ... in symbol order; one
    // symbol at length 1 gives a count of 1 for length 1 and the code 0.
    QByteArray t(1, char(classAndId));
    for (int length = 1; length <= 16; ++length)
        t.append(char(length == codeLength ? symbols.size() : 0));
    return t + symbols;
}

struct Scan {
    int ss, se, ah, al;
};

// The scans of a flat progressive file: DC first, then scans - 1 AC scans
// spread over the bands, each band sent at point transform n - 1 and refined
// n - 1 times.
std::vector<Scan> progression(int scans, bool acScanFirst) {
    // Example: scans = 130 gives ac = 129 = 2 * 63 + 3, so bands 1 to 3 get n = 3 (sent at al 2,
    // refined to 1 and 0) and bands 4 to 63 get n = 2: 1 + 9 + 120 = 130 scans. With scans = 10
    // only bands 1 to 9 are sent, once each at al 0, and the others are skipped.
    std::vector<Scan> plan{{0, 0, 0, 0}};
    const int ac = scans - 1;
    for (int k = 1; k <= 63; ++k) {
        const int n = ac / 63 + (k <= ac % 63 ? 1 : 0);
        if (n == 0)
            continue;
        plan.push_back({k, k, 0, n - 1});
        for (int al = n - 2; al >= 0; --al)
            plan.push_back({k, k, al + 1, al});
    }
    if (acScanFirst && plan.size() > 1)
        std::swap(plan[0], plan[1]);
    return plan;
}

} // namespace

QByteArray flatGreyJpeg(int width, int height, int scans, bool acScanFirst) {
    // The upper bound is the DC scan plus 14 scans for every band, the deepest plan progression
    // makes, with point transforms from 13 down to 0.
    if (scans < 1 || scans > 1 + 63 * 14) {
        std::fprintf(stderr, "flatGreyJpeg: %d scans cannot be made\n", scans);
        std::abort();
    }
    const bool progressive = scans > 1;
    // Blocks are counted in 8 x 8 units with partial blocks rounded up, in 64 bits so that huge
    // sizes do not overflow: 17 x 9 pixels gives 3 * 2 = 6 blocks.
    const qint64 blocks = qint64((width + 7) / 8) * ((height + 7) / 8);
    QByteArray jpeg("\xFF\xD8", 2);
    appendSegment(jpeg, 0xDB, QByteArray(1, '\0') + QByteArray(64, char(1))); // all quantisers 1
    QByteArray frame;
    // Frame header: 8-bit precision, big-endian height and width, then component 1 with 1 x 1
    // sampling and quantiser table 0; the SOF marker is progressive or baseline depending on the
    // scan count.
    frame.append(char(8));
    frame.append(char(height >> 8)).append(char(height & 0xFF));
    frame.append(char(width >> 8)).append(char(width & 0xFF));
    frame.append(char(1)).append(char(1)).append(char(0x11)).append(char(0)); // one component
    appendSegment(jpeg, progressive ? 0xC2 : 0xC0, frame);
    // DC: the one symbol "difference 0", code 0.
    appendSegment(jpeg, 0xC4, huffmanTable(0x00, 1, QByteArray(1, '\0')));
    // AC: baseline needs only end-of-block (code 0); progressive scans send
    // runs of 2^r to 2^(r+1) - 1 empty blocks as symbol r << 4 with r extra
    // bits, each symbol a 4-bit code equal to r.
    QByteArray runs;
    for (int r = 0; r <= 14; ++r)
        runs.append(char(r << 4));
    appendSegment(jpeg, 0xC4,
                  progressive ? huffmanTable(0x10, 4, runs)
                              : huffmanTable(0x10, 1, QByteArray(1, '\0')));

    const std::vector<Scan> plan =
        progressive ? progression(scans, acScanFirst) : std::vector<Scan>{{0, 63, 0, 0}};
    for (const Scan& scan : plan) {
        QByteArray header;
        header.append(char(1)).append(char(1)).append(char(0x00)); // component 1, tables 0
        header.append(char(scan.ss)).append(char(scan.se)).append(char(scan.ah << 4 | scan.al));
        appendSegment(jpeg, 0xDA, header);
        BitSink bits;
        if (!progressive) {
            for (qint64 b = 0; b < blocks; ++b)
                bits.put(0, 2);
        } else if (scan.ss == 0) {
            for (qint64 b = 0; b < blocks; ++b)
                bits.put(0, 1); // DC difference 0
        } else {
            // Each symbol codes an end-of-band run of up to 32767 blocks: r is the largest value
            // with 2^r <= run, sent as the 4-bit code r and then run - 2^r in r bits. Example:
            // 40000 blocks give a run of 32767 (r 14, extra 16383) and then 7233 (r 12, extra
            // 3137). AC refinement scans take this path too; with every coefficient zero they need
            // no correction bits.
            for (qint64 left = blocks; left > 0;) {
                const qint64 run = std::min<qint64>(left, 32767);
                int r = 0;
                while ((qint64(2) << r) <= run)
                    ++r;
                bits.put(quint32(r), 4);
                bits.put(quint32(run - (qint64(1) << r)), r);
                left -= run;
            }
        }
        jpeg.append(bits.finish());
    }
    jpeg.append("\xFF\xD9", 2);
    return jpeg;
}

// The SOS length counts its own two bytes, so marker offset + 2 + length lands just past the
// header: an SOS at 100 with length 8 gives 110.
qsizetype firstScanData(const QByteArray& jpeg) {
    const qsizetype sos = findMarker(jpeg, 0xDA);
    if (sos < 0)
        return -1;
    return sos + 2 + ((uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]));
}

QByteArray writeJpeg(const QImage& source, JpegKind kind) {
    // RGB888 rows are packed three bytes per pixel, the layout JCS_RGB input uses, so non-CMYK
    // rows are handed to libjpeg straight from the image.
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    Writer w;
    w.cinfo.err = jpeg_std_error(&w.err);
    w.err.error_exit = onError;
    jpeg_create_compress(&w.cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output buffer itself; out and size are filled by the time
    // jpeg_finish_compress returns, and the buffer is copied and released with free after the
    // compressor is destroyed.
    jpeg_mem_dest(&w.cinfo, &out, &size);

    const bool cmyk =
        kind == JpegKind::Cmyk || kind == JpegKind::InvertedCmyk || kind == JpegKind::Ycck;
    const bool inverted = kind == JpegKind::InvertedCmyk || kind == JpegKind::Ycck;
    w.cinfo.image_width = JDIMENSION(image.width());
    w.cinfo.image_height = JDIMENSION(image.height());
    w.cinfo.input_components = cmyk ? 4 : 3;
    w.cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // jpeg_set_defaults resets the compression parameters, so quality, colour space, coding and
    // sampling must be set after it; jpeg_set_colorspace rewrites the component settings, which is
    // why the sampling loop comes after it.
    jpeg_set_defaults(&w.cinfo);
    jpeg_set_quality(&w.cinfo, 95, TRUE);
    if (kind == JpegKind::Ycck)
        jpeg_set_colorspace(&w.cinfo, JCS_YCCK);
    if (kind == JpegKind::Arithmetic)
        w.cinfo.arith_code = TRUE;
    if (cmyk)
        w.cinfo.write_Adobe_marker = inverted ? TRUE : FALSE;
    for (int i = 0; i < w.cinfo.num_components; ++i)
        w.cinfo.comp_info[i].h_samp_factor = w.cinfo.comp_info[i].v_samp_factor = 1;
    std::vector<jpeg_scan_info> script;
    if (kind == JpegKind::Progressive || kind == JpegKind::ProgressiveWithRestarts) {
        jpeg_simple_progression(&w.cinfo);
        if (kind == JpegKind::ProgressiveWithRestarts)
            w.cinfo.restart_in_rows = 1;
    } else if (kind == JpegKind::ThousandsOfScans) {
        script = bitByBitScript(w.cinfo.num_components);
        // cinfo keeps only a pointer into script, so the vector has to stay alive until
        // compression finishes; it lives until the function returns.
        w.cinfo.scan_info = script.data();
        w.cinfo.num_scans = int(script.size());
    }
    jpeg_start_compress(&w.cinfo, TRUE);
    std::vector<JSAMPLE> row(size_t(image.width()) * 4);
    while (w.cinfo.next_scanline < w.cinfo.image_height) {
        const uchar* rgb = image.constScanLine(int(w.cinfo.next_scanline));
        JSAMPROW p = row.data();
        if (cmyk) {
            for (int x = 0; x < image.width(); ++x) {
                // Plain under-colour removal: K takes the common part.
                const int c = 255 - rgb[3 * x], m = 255 - rgb[3 * x + 1], y = 255 - rgb[3 * x + 2];
                // Example: rgb (200, 30, 30) gives c 55, m 225, y 225, k 55 and d 200, so C 0, M
                // and Y 170 * 255 / 200 = 216, and K 55. Black gives d 0, and the guard writes 0
                // for C, M and Y. The inverted kinds store 255 minus each value.
                const int k = std::min({c, m, y});
                const int d = 255 - k;
                int v[4] = {d ? (c - k) * 255 / d : 0, d ? (m - k) * 255 / d : 0,
                            d ? (y - k) * 255 / d : 0, k};
                for (int i = 0; i < 4; ++i)
                    row[size_t(4 * x + i)] = JSAMPLE(inverted ? 255 - v[i] : v[i]);
            }
        } else {
            p = const_cast<JSAMPROW>(rgb);
        }
        jpeg_write_scanlines(&w.cinfo, &p, 1);
    }
    jpeg_finish_compress(&w.cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(out), qsizetype(size));
    jpeg_destroy_compress(&w.cinfo);
    std::free(out);
    return bytes;
}

// Each 8 x 8 block takes colour ((y / 8) * blocksWide + x / 8) % 9: in a picture 3 blocks wide,
// the block in column 2, row 1 takes colour 5.
QImage blockPicture(int blocksWide, int blocksHigh) {
    static const QRgb colours[] = {qRgb(200, 30, 30),  qRgb(30, 180, 40),  qRgb(40, 60, 210),
                                   qRgb(230, 220, 50), qRgb(20, 20, 20),   qRgb(240, 240, 240),
                                   qRgb(150, 50, 160), qRgb(60, 200, 200), qRgb(120, 120, 120)};
    QImage image(blocksWide * 8, blocksHigh * 8, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colours[((y / 8) * blocksWide + x / 8) % 9]);
    return image;
}

qsizetype findMarker(const QByteArray& jpeg, unsigned char code) {
    // The search starts at 2 to skip SOI and returns the first 0xFF followed by code, wherever
    // that pair lies.
    for (qsizetype i = 2; i + 1 < jpeg.size(); ++i)
        if (uchar(jpeg[i]) == 0xFF && uchar(jpeg[i + 1]) == code)
            return i;
    return -1;
}

QByteArray withOrientation(const QByteArray& jpeg, int orientation, bool big) {
    QByteArray tiff;
    auto u16 = [&](int v) {
        if (big) {
            tiff.append(char(v >> 8));
            tiff.append(char(v & 0xFF));
        } else {
            tiff.append(char(v & 0xFF));
            tiff.append(char(v >> 8));
        }
    };
    auto u32 = [&](quint32 v) {
        if (big) {
            u16(int(v >> 16));
            u16(int(v & 0xFFFF));
        } else {
            u16(int(v & 0xFFFF));
            u16(int(v >> 16));
        }
    };
    tiff.append(big ? "MM" : "II");
    u16(42);
    u32(8); // IFD0 right after the header
    u16(2); // two entries: a resolution unit first, then the orientation
    // Each entry is tag, type 3 (16-bit values), count 1, then the value in the first two bytes of
    // the four-byte value field with zero after it; writing it as a u16 pair keeps that layout in
    // both byte orders.
    u16(0x0128), u16(3), u32(1), u16(2), u16(0);
    u16(0x0112), u16(3), u32(1), u16(orientation), u16(0);
    u32(0); // no next IFD
    QByteArray segment("Exif\0\0", 6);
    segment += tiff;
    QByteArray app1;
    app1.append(char(0xFF)).append(char(0xE1));
    const int length = int(segment.size()) + 2;
    app1.append(char(length >> 8)).append(char(length & 0xFF));
    app1 += segment;
    // The APP1 length counts its own two bytes and the segment but not the marker; the segment
    // goes right after the first two bytes, which are taken to be SOI.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

std::optional<int> maxChannelDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return std::nullopt;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    return worst;
}

} // namespace triptona::test
