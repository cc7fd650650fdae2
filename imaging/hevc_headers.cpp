#include "imaging/hevc_headers.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

namespace triptona::imaging::detail {

namespace {

// The meta box of a phone photo is a few kilobytes; a larger one is not read.
constexpr qint64 kMaxMetaBytes = 16 * 1024 * 1024;

uint32_t u32(QByteArrayView d, qsizetype at) {
    return uint32_t(uchar(d[at])) << 24 | uint32_t(uchar(d[at + 1])) << 16 |
           uint32_t(uchar(d[at + 2])) << 8 | uint32_t(uchar(d[at + 3]));
}
int u16(QByteArrayView d, qsizetype at) { return int(uchar(d[at])) << 8 | int(uchar(d[at + 1])); }

// A box's header at the start of head: its type, the header's length and the
// box's whole length; remaining is what the data holds from the box on.
struct BoxHeader {
    QByteArrayView type;
    qint64 header = 8;
    qint64 size = 0;
};
std::optional<BoxHeader> boxHeader(QByteArrayView head, qint64 remaining) {
    if (head.size() < 8)
        return std::nullopt;
    BoxHeader box{head.sliced(4, 4), 8, u32(head, 0)};
    if (box.size == 1) {
        if (head.size() < 16)
            return std::nullopt;
        box.size = qint64(u32(head, 8)) << 32 | qint64(u32(head, 12));
        box.header = 16;
    } else if (box.size == 0) {
        box.size = remaining; // to the end
    }
    if (box.size < box.header || box.size > remaining)
        return std::nullopt;
    return box;
}

// Calls visit(type, payload) for each box in data, in order.
template <class Visit> void forEachBox(QByteArrayView data, Visit&& visit) {
    qsizetype at = 0;
    while (const std::optional<BoxHeader> box = boxHeader(data.sliced(at), data.size() - at)) {
        visit(box->type, data.sliced(at + box->header, qsizetype(box->size - box->header)));
        at += qsizetype(box->size);
    }
}

// Reads bits of a NAL unit's payload, its emulation prevention bytes removed.
class Bits {
public:
    explicit Bits(QByteArrayView nal) {
        int zeros = 0;
        for (const char c : nal) {
            if (zeros >= 2 && uchar(c) == 3) {
                zeros = 0;
                continue;
            }
            zeros = c == 0 ? zeros + 1 : 0;
            bytes_.append(c);
        }
    }
    bool skip(qint64 bits) {
        position_ += bits;
        return position_ <= qint64(bytes_.size()) * 8;
    }
    std::optional<uint32_t> bit() {
        if (position_ >= qint64(bytes_.size()) * 8)
            return std::nullopt;
        const int b = (uchar(bytes_[qsizetype(position_ / 8)]) >> (7 - position_ % 8)) & 1;
        ++position_;
        return uint32_t(b);
    }
    std::optional<uint32_t> bits(int count) {
        uint32_t value = 0;
        for (int i = 0; i < count; ++i) {
            const std::optional<uint32_t> b = bit();
            if (!b)
                return std::nullopt;
            value = value << 1 | *b;
        }
        return value;
    }
    // Exp-Golomb ue(v); values beyond 32 bits are not read.
    std::optional<uint32_t> ue() {
        int zeros = 0;
        for (;;) {
            const std::optional<uint32_t> b = bit();
            if (!b || zeros > 31)
                return std::nullopt;
            if (*b)
                break;
            ++zeros;
        }
        const std::optional<uint32_t> rest = bits(zeros);
        if (!rest)
            return std::nullopt;
        return uint32_t((uint64_t(1) << zeros) - 1 + *rest);
    }

private:
    QByteArray bytes_;
    qint64 position_ = 0;
};

// pic_width_in_luma_samples and pic_height_in_luma_samples of an SPS NAL
// unit (ITU-T H.265 7.3.2.2), after its two-byte header.
std::optional<QSize> spsSize(QByteArrayView nal) {
    Bits in(nal);
    if (!in.skip(16 + 4)) // NAL header, sps_video_parameter_set_id
        return std::nullopt;
    const std::optional<uint32_t> subLayers = in.bits(3);
    if (!subLayers || !in.skip(1 + 88 + 8)) // nesting flag, general profile, level
        return std::nullopt;
    bool profile[8] = {}, level[8] = {};
    for (uint32_t i = 0; i < *subLayers; ++i) {
        const auto p = in.bit(), l = in.bit();
        if (!p || !l)
            return std::nullopt;
        profile[i] = *p;
        level[i] = *l;
    }
    if (*subLayers > 0 && !in.skip(2 * (8 - qint64(*subLayers))))
        return std::nullopt;
    for (uint32_t i = 0; i < *subLayers; ++i)
        if (!in.skip((profile[i] ? 88 : 0) + (level[i] ? 8 : 0)))
            return std::nullopt;
    const auto id = in.ue();
    const auto chroma = in.ue();
    if (!id || !chroma || (*chroma == 3 && !in.skip(1)))
        return std::nullopt;
    const auto width = in.ue();
    const auto height = in.ue();
    if (!width || !height || *width > INT32_MAX || *height > INT32_MAX)
        return std::nullopt;
    return QSize(int(*width), int(*height));
}

// The SPS sizes of an HEVCDecoderConfigurationRecord (ISO/IEC 14496-15).
void readHvcc(QByteArrayView record, std::vector<QSize>& sizes) {
    if (record.size() < 23)
        return;
    const int arrays = uchar(record[22]);
    qsizetype at = 23;
    for (int a = 0; a < arrays && record.size() - at >= 3; ++a) {
        const int type = uchar(record[at]) & 0x3f;
        const int units = u16(record, at + 1);
        at += 3;
        for (int n = 0; n < units && record.size() - at >= 2; ++n) {
            const int length = u16(record, at);
            if (record.size() - at - 2 < length)
                return;
            if (type == 33) // SPS
                if (const std::optional<QSize> size = spsSize(record.sliced(at + 2, length)))
                    sizes.push_back(*size);
            at += 2 + length;
        }
    }
}

} // namespace

namespace {

// Reads big-endian unsigned fields of 0, 1, 2, 4 or 8 bytes from a box's payload.
class Fields {
public:
    explicit Fields(QByteArrayView data) : data_(data) {}
    bool ok() const { return ok_; }
    uint64_t take(int bytes) {
        if (bytes < 0 || bytes > 8 || data_.size() - at_ < bytes) {
            ok_ = false;
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | uchar(data_[at_++]);
        return value;
    }

private:
    QByteArrayView data_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

struct Extent {
    uint64_t offset = 0, length = 0;
};
struct Location {
    int method = 0; // 0: in the file, 1: in the idat box
    std::vector<Extent> extents;
};

// The items' locations from an iloc box (ISO/IEC 14496-12 8.11.3).
std::map<uint32_t, Location> readIloc(QByteArrayView payload) {
    std::map<uint32_t, Location> items;
    Fields f(payload);
    const auto version = int(f.take(1));
    f.take(3);
    const auto sizes = f.take(1);
    const int offsetSize = int(sizes >> 4), lengthSize = int(sizes & 15);
    const auto more = f.take(1);
    const int baseSize = int(more >> 4), indexSize = version >= 1 ? int(more & 15) : 0;
    const uint64_t count = f.take(version < 2 ? 2 : 4);
    for (uint64_t i = 0; i < count && f.ok(); ++i) {
        const auto id = uint32_t(f.take(version < 2 ? 2 : 4));
        Location location;
        if (version >= 1)
            location.method = int(f.take(2) & 15);
        f.take(2); // data_reference_index
        const uint64_t base = f.take(baseSize);
        const uint64_t extents = f.take(2);
        for (uint64_t e = 0; e < extents && f.ok(); ++e) {
            f.take(indexSize);
            const uint64_t offset = f.take(offsetSize);
            location.extents.push_back({base + offset, f.take(lengthSize)});
        }
        if (f.ok())
            items[id] = std::move(location);
    }
    return items;
}

// The ids of the grid items of an iinf box.
std::vector<uint32_t> gridItems(QByteArrayView payload) {
    std::vector<uint32_t> grids;
    Fields f(payload);
    const auto version = int(f.take(1));
    f.take(3);
    f.take(version == 0 ? 2 : 4);
    if (!f.ok())
        return grids;
    const qsizetype header = 4 + (version == 0 ? 2 : 4);
    forEachBox(payload.sliced(header), [&](QByteArrayView type, QByteArrayView infe) {
        Fields e(infe);
        const auto v = int(e.take(1));
        e.take(3);
        if (type != QByteArrayView("infe") || v < 2)
            return;
        const auto id = uint32_t(e.take(v == 2 ? 2 : 4));
        e.take(2); // item_protection_index
        const uint64_t itemType = e.take(4);
        if (e.ok() && itemType == (uint64_t('g') << 24 | 'r' << 16 | 'i' << 8 | 'd'))
            grids.push_back(id);
    });
    return grids;
}

// A grid item's data (ISO/IEC 23008-12 6.6.2.3): version, flags, rows and
// columns less one, output width and height in 16 or 32 bits.
std::optional<QSize> gridSize(QByteArrayView data) {
    Fields f(data);
    f.take(1);
    const bool wide = f.take(1) & 1;
    f.take(2);
    const uint64_t width = f.take(wide ? 4 : 2), height = f.take(wide ? 4 : 2);
    if (!f.ok() || width > INT32_MAX || height > INT32_MAX)
        return std::nullopt;
    return QSize(int(width), int(height));
}

} // namespace

AnnouncedSizes announcedSizes(QIODevice& device) {
    AnnouncedSizes sizes;
    const qint64 start = device.pos();
    qint64 at = 0;
    while (at <= device.size() - 8 && device.seek(at)) {
        const QByteArray head = device.read(16);
        const std::optional<BoxHeader> box = boxHeader(head, device.size() - at);
        if (!box)
            break;
        if (box->type != QByteArrayView("meta")) {
            at += box->size;
            continue;
        }
        if (box->size > kMaxMetaBytes || !device.seek(at + box->header))
            break;
        const QByteArray meta = device.read(box->size - box->header);
        if (meta.size() < 4)
            break;
        std::map<uint32_t, Location> locations;
        std::vector<uint32_t> grids;
        QByteArrayView idat;
        // A full box: version and flags, then the boxes.
        forEachBox(QByteArrayView(meta).sliced(4), [&](QByteArrayView type, QByteArrayView p) {
            if (type == QByteArrayView("iloc"))
                locations = readIloc(p);
            else if (type == QByteArrayView("iinf"))
                grids = gridItems(p);
            else if (type == QByteArrayView("idat"))
                idat = p;
            else if (type == QByteArrayView("iprp"))
                forEachBox(p, [&](QByteArrayView t, QByteArrayView q) {
                    if (t != QByteArrayView("ipco"))
                        return;
                    forEachBox(q, [&](QByteArrayView u, QByteArrayView r) {
                        if (u == QByteArrayView("hvcC"))
                            readHvcc(r, sizes.streams);
                    });
                });
        });
        for (const uint32_t id : grids) {
            const auto found = locations.find(id);
            if (found == locations.end() || found->second.extents.empty())
                continue;
            // The grid's few bytes lie in its first extent.
            const Extent& e = found->second.extents.front();
            QByteArray data;
            if (found->second.method == 1) {
                if (e.offset < uint64_t(idat.size()))
                    data = idat.sliced(qsizetype(e.offset))
                               .first(std::min<qsizetype>(12, idat.size() - qsizetype(e.offset)))
                               .toByteArray();
            } else if (found->second.method == 0 && e.offset < uint64_t(device.size()) &&
                       device.seek(qint64(e.offset))) {
                data = device.read(12);
            }
            if (const std::optional<QSize> grid = gridSize(data))
                sizes.grids.push_back(*grid);
        }
        break;
    }
    device.seek(start);
    return sizes;
}

} // namespace triptona::imaging::detail
