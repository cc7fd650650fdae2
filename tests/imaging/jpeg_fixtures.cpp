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

} // namespace

QByteArray writeJpeg(const QImage& source, JpegKind kind) {
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    Writer w;
    w.cinfo.err = jpeg_std_error(&w.err);
    w.err.error_exit = onError;
    jpeg_create_compress(&w.cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&w.cinfo, &out, &size);

    const bool cmyk =
        kind == JpegKind::Cmyk || kind == JpegKind::InvertedCmyk || kind == JpegKind::Ycck;
    const bool inverted = kind == JpegKind::InvertedCmyk || kind == JpegKind::Ycck;
    w.cinfo.image_width = JDIMENSION(image.width());
    w.cinfo.image_height = JDIMENSION(image.height());
    w.cinfo.input_components = cmyk ? 4 : 3;
    w.cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&w.cinfo);
    jpeg_set_quality(&w.cinfo, 95, TRUE);
    if (kind == JpegKind::Ycck)
        jpeg_set_colorspace(&w.cinfo, JCS_YCCK);
    if (cmyk)
        w.cinfo.write_Adobe_marker = inverted ? TRUE : FALSE;
    for (int i = 0; i < w.cinfo.num_components; ++i)
        w.cinfo.comp_info[i].h_samp_factor = w.cinfo.comp_info[i].v_samp_factor = 1;
    std::vector<jpeg_scan_info> script;
    if (kind == JpegKind::Progressive) {
        jpeg_simple_progression(&w.cinfo);
    } else if (kind == JpegKind::ThousandsOfScans) {
        script = bitByBitScript(w.cinfo.num_components);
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
