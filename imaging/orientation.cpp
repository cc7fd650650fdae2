#include "imaging/orientation.h"

#include <algorithm>
#include <cstring>

namespace triptona::imaging::detail {

namespace {

// Reads TIFF integers in the block's byte order, bounds-checked.
class TiffReader {
public:
    TiffReader(const uchar* data, qsizetype size, bool bigEndian)
        : data_(data), size_(size), big_(bigEndian) {}

    bool u16(qsizetype at, quint32& value) const {
        if (at < 0 || at + 2 > size_)
            return false;
        value = big_ ? (quint32(data_[at]) << 8 | data_[at + 1])
                     : (quint32(data_[at + 1]) << 8 | data_[at]);
        return true;
    }
    bool u32(qsizetype at, quint32& value) const {
        if (at < 0 || at + 4 > size_)
            return false;
        const uchar* p = data_ + at;
        value = big_ ? (quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3])
                     : (quint32(p[3]) << 24 | quint32(p[2]) << 16 | quint32(p[1]) << 8 | p[0]);
        return true;
    }

private:
    const uchar* data_;
    qsizetype size_;
    bool big_;
};

constexpr quint32 kOrientationTag = 0x0112;
constexpr quint32 kTypeShort = 3;

} // namespace

int exifOrientation(QByteArrayView app1) {
    static constexpr char kExifId[] = {'E', 'x', 'i', 'f', 0, 0};
    if (app1.size() < 6 + 8 || std::memcmp(app1.data(), kExifId, 6) != 0)
        return 1;
    const auto* tiff = reinterpret_cast<const uchar*>(app1.data()) + 6;
    const qsizetype size = app1.size() - 6;
    bool big;
    if (tiff[0] == 'I' && tiff[1] == 'I')
        big = false;
    else if (tiff[0] == 'M' && tiff[1] == 'M')
        big = true;
    else
        return 1;
    const TiffReader r(tiff, size, big);
    quint32 magic = 0, ifd = 0, count = 0;
    if (!r.u16(2, magic) || magic != 42 || !r.u32(4, ifd) || !r.u16(ifd, count))
        return 1;
    // Only IFD0 is looked at: that is where cameras put the tag for the main picture.
    for (quint32 i = 0; i < count; ++i) {
        const qsizetype entry = qsizetype(ifd) + 2 + qsizetype(i) * 12;
        quint32 tag = 0, type = 0, n = 0, value = 0;
        if (!r.u16(entry, tag) || !r.u16(entry + 2, type) || !r.u32(entry + 4, n))
            return 1;
        if (tag != kOrientationTag)
            continue;
        // A SHORT value of count 1 sits in the first two bytes of the value field.
        if (type != kTypeShort || n != 1 || !r.u16(entry + 8, value))
            return 1;
        return value >= 1 && value <= 8 ? int(value) : 1;
    }
    return 1;
}

QImage applyOrientation(const QImage& stored, int orientation) {
    if (orientation < 2 || orientation > 8)
        return stored;
    const QImage src = stored.format() == QImage::Format_RGB32
                           ? stored
                           : stored.convertToFormat(QImage::Format_RGB32);
    const int w = src.width();
    const int h = src.height();
    const bool swap = swapsSides(orientation);
    QImage out(swap ? h : w, swap ? w : h, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    const int ow = out.width();
    const int oh = out.height();
    const auto* in = reinterpret_cast<const QRgb*>(src.constBits());
    const qsizetype inStride = src.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto* outBits = reinterpret_cast<QRgb*>(out.bits());
    const qsizetype outStride = out.bytesPerLine() / qsizetype(sizeof(QRgb));
    // For each output pixel (x, y) the source pixel it shows:
    //   2 mirror left-right   (w-1-x, y)       6 turn clockwise      (y, h-1-x)
    //   3 half turn           (w-1-x, h-1-y)   7 transverse          (w-1-y, h-1-x)
    //   4 mirror top-bottom   (x, h-1-y)       8 turn anticlockwise  (w-1-y, x)
    //   5 transpose           (y, x)
    if (!swap) {
        for (int y = 0; y < oh; ++y) {
            QRgb* line = outBits + y * outStride;
            const QRgb* s = in + (orientation == 2 ? y : h - 1 - y) * inStride;
            if (orientation == 4)
                std::memcpy(line, s, size_t(w) * sizeof(QRgb));
            else
                std::reverse_copy(s, s + w, line);
        }
        return out;
    }
    // The turns read columns: done in tiles so that the rows a tile reads and
    // writes stay in the cache (a 20-megapixel turn: 380 ms untiled).
    const bool fromBottom = orientation == 6 || orientation == 7; // source row h-1-x
    const bool fromRight = orientation == 7 || orientation == 8;  // source column w-1-y
    constexpr int kTile = 64;
    for (int ty = 0; ty < oh; ty += kTile) {
        const int endY = std::min(oh, ty + kTile);
        for (int tx = 0; tx < ow; tx += kTile) {
            const int endX = std::min(ow, tx + kTile);
            for (int x = tx; x < endX; ++x) {
                const QRgb* s = in + (fromBottom ? h - 1 - x : x) * inStride;
                QRgb* d = outBits + x;
                for (int y = ty; y < endY; ++y)
                    d[y * outStride] = s[fromRight ? w - 1 - y : y];
            }
        }
    }
    return out;
}

} // namespace triptona::imaging::detail
