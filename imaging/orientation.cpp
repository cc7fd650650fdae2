#include "imaging/orientation.h"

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
    // For each output pixel (x, y) the source pixel it shows:
    //   2 mirror left-right   (w-1-x, y)       6 turn clockwise      (y, h-1-x)
    //   3 half turn           (w-1-x, h-1-y)   7 transverse          (w-1-y, h-1-x)
    //   4 mirror top-bottom   (x, h-1-y)       8 turn anticlockwise  (w-1-y, x)
    //   5 transpose           (y, x)
    for (int y = 0; y < oh; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        switch (orientation) {
        case 2: {
            const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(y));
            for (int x = 0; x < ow; ++x)
                line[x] = s[w - 1 - x];
            break;
        }
        case 3: {
            const auto* s = reinterpret_cast<const QRgb*>(src.constScanLine(h - 1 - y));
            for (int x = 0; x < ow; ++x)
                line[x] = s[w - 1 - x];
            break;
        }
        case 4:
            std::memcpy(line, src.constScanLine(h - 1 - y), size_t(w) * sizeof(QRgb));
            break;
        case 5:
            for (int x = 0; x < ow; ++x)
                line[x] = reinterpret_cast<const QRgb*>(src.constScanLine(x))[y];
            break;
        case 6:
            for (int x = 0; x < ow; ++x)
                line[x] = reinterpret_cast<const QRgb*>(src.constScanLine(h - 1 - x))[y];
            break;
        case 7:
            for (int x = 0; x < ow; ++x)
                line[x] = reinterpret_cast<const QRgb*>(src.constScanLine(h - 1 - x))[w - 1 - y];
            break;
        case 8:
            for (int x = 0; x < ow; ++x)
                line[x] = reinterpret_cast<const QRgb*>(src.constScanLine(x))[w - 1 - y];
            break;
        default:
            break;
        }
    }
    return out;
}

} // namespace triptona::imaging::detail
