#include "imaging/hevc_headers.h"

#include <QByteArray>
#include <QByteArrayView>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

namespace triptona::imaging::detail {

namespace {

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
constexpr std::size_t kMostExtentsKept = 256;
struct Location {
    int method = 0; // 0: in the file, 1: in the idat box
    std::vector<Extent> extents;
};

// The items' locations from an iloc box (ISO/IEC 14496-12 8.11.3), and how
// many entries its data hold.
struct Locations {
    std::map<uint32_t, Location> items;
    uint64_t entries = 0;
};
Locations readIloc(QByteArrayView payload) {
    Locations locations;
    std::map<uint32_t, Location>& items = locations.items;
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
        // Extents of no bytes at all (every size 0) all say the same and
        // cost no data: one stands for them, else 65535 of them per item
        // made hundreds of megabytes from a few kilobytes. Of real ones the
        // first kMostExtentsKept are kept; writers use one, or a few.
        const bool empty = indexSize + offsetSize + lengthSize == 0;
        for (uint64_t e = 0; e < extents && f.ok(); ++e) {
            f.take(indexSize);
            const uint64_t offset = f.take(offsetSize);
            const uint64_t length = f.take(lengthSize);
            if (location.extents.size() < kMostExtentsKept)
                location.extents.push_back({base + offset, length});
            if (empty)
                break;
        }
        if (!f.ok())
            break;
        items[id] = std::move(location);
        ++locations.entries;
    }
    return locations;
}

// The entries of an ipma box (ISO/IEC 23008-12 9.3.2), one per item, that
// its data hold.
uint64_t ipmaEntries(QByteArrayView payload) {
    Fields f(payload);
    const auto version = int(f.take(1));
    const bool wide = (f.take(3) & 1) != 0;
    const uint64_t count = f.take(4);
    uint64_t entries = 0;
    for (; entries < count; ++entries) {
        f.take(version < 1 ? 2 : 4);
        const uint64_t associations = f.take(1);
        for (uint64_t a = 0; a < associations && f.ok(); ++a)
            f.take(wide ? 2 : 1);
        if (!f.ok())
            break;
    }
    return entries;
}

// The items of an iinf box: its entries and the ids of the grid items among
// them.
struct ItemInfo {
    uint64_t count = 0;
    std::vector<uint32_t> grids;
};
ItemInfo readIinf(QByteArrayView payload) {
    ItemInfo items;
    Fields f(payload);
    const auto version = int(f.take(1));
    f.take(3);
    f.take(version == 0 ? 2 : 4);
    if (!f.ok())
        return items;
    const qsizetype header = 4 + (version == 0 ? 2 : 4);
    forEachBox(payload.sliced(header), [&](QByteArrayView type, QByteArrayView infe) {
        ++items.count;
        Fields e(infe);
        const auto v = int(e.take(1));
        e.take(3);
        if (type != QByteArrayView("infe") || v < 2)
            return;
        const auto id = uint32_t(e.take(v == 2 ? 2 : 4));
        e.take(2); // item_protection_index
        const uint64_t itemType = e.take(4);
        if (e.ok() && itemType == (uint64_t('g') << 24 | 'r' << 16 | 'i' << 8 | 'd'))
            items.grids.push_back(id);
    });
    return items;
}

// The references of an iref box (ISO/IEC 14496-12 8.11.12): how many in
// all, and the items each item names by dimg (a grid's tiles, in order).
struct References {
    qint64 count = 0;
    qint64 boxes = 0;
    std::map<uint32_t, std::vector<uint32_t>> tiles;
};
References readIref(QByteArrayView payload) {
    References refs;
    Fields head(payload);
    const int idBytes = head.take(1) == 0 ? 2 : 4;
    if (payload.size() < 4)
        return refs;
    forEachBox(payload.sliced(4), [&](QByteArrayView type, QByteArrayView box) {
        ++refs.boxes;
        Fields f(box);
        const auto from = uint32_t(f.take(idBytes));
        const uint64_t count = f.take(2);
        if (!f.ok())
            return;
        refs.count += qint64(count);
        if (type != QByteArrayView("dimg"))
            return;
        std::vector<uint32_t>& to = refs.tiles[from];
        for (uint64_t i = 0; i < count && f.ok(); ++i)
            to.push_back(uint32_t(f.take(idBytes)));
    });
    return refs;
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

// A run of the file's bytes.
struct Span {
    qint64 offset = 0, length = 0;
};

// The coded data of a grid's tiles, in file offsets: data in the idat box
// are placed at the box's offset in the file.
void countTiles(HeifGrid& grid, const std::vector<uint32_t>& tiles,
                const std::map<uint32_t, Location>& locations, Span idat, qint64 fileSize) {
    const std::set<uint32_t> distinct(tiles.begin(), tiles.end());
    grid.tiles = int(tiles.size());
    grid.distinctTiles = int(distinct.size());
    std::vector<Span> spans;
    qint64 total = 0;
    for (const uint32_t id : distinct) {
        const auto found = locations.find(id);
        if (found == locations.end())
            continue; // libheif refuses a grid of missing tiles
        const Location& l = found->second;
        if (l.method != 0 && l.method != 1) {
            grid.uncounted = true;
            return;
        }
        const qint64 start = l.method == 1 ? idat.offset : 0;
        const qint64 end = l.method == 1 ? idat.offset + idat.length : fileSize;
        for (const Extent& e : l.extents) {
            // Only what lies within the file or the box is data; a length
            // of 0 reaches to its end.
            const qint64 from = start + qint64(std::min<uint64_t>(e.offset, uint64_t(end - start)));
            const qint64 to =
                e.length == 0 ? end
                              : from + qint64(std::min<uint64_t>(e.length, uint64_t(end - from)));
            spans.push_back({from, to - from});
            total += to - from;
        }
    }
    std::sort(spans.begin(), spans.end(),
              [](const Span& a, const Span& b) { return a.offset < b.offset; });
    qint64 covered = 0, reached = 0;
    for (const Span& s : spans) {
        const qint64 from = std::max(s.offset, reached);
        const qint64 to = s.offset + s.length;
        if (to > from) {
            covered += to - from;
            reached = to;
        }
    }
    grid.codedBytes = covered;
    grid.sharedData = covered < total;
}

// Calls visit(type, offset of the payload, its length) for each box between
// from and to in the file, as long as visit returns true.
template <class Visit>
void forEachBoxAt(const ReadAt& read, qint64 from, qint64 to, Visit&& visit) {
    for (qint64 at = from; to - at >= 8;) {
        const QByteArray head = read(at, 16);
        const std::optional<BoxHeader> box = boxHeader(head, to - at);
        if (!box || !visit(box->type.toByteArray(), at + box->header, box->size - box->header))
            return;
        at += box->size;
    }
}

} // namespace

HeifBoxes heifBoxes(const ReadAt& read, qint64 size) {
    HeifBoxes boxes;
    std::optional<Span> meta;
    forEachBoxAt(read, 0, size, [&](const QByteArray& type, qint64 at, qint64 length) {
        if (type == "meta" && !meta)
            meta = Span{at, length};
        return ++boxes.topLevelBoxes <= kMaxHeifTopLevelBoxes;
    });
    if (boxes.topLevelBoxes > kMaxHeifTopLevelBoxes || !meta || meta->length < 4)
        return boxes;

    // The boxes read whole, each at most kMaxReadBoxBytes.
    const auto whole = [&](const QByteArray& type, qint64 at, qint64 length) {
        if (length <= kMaxReadBoxBytes)
            return read(at, length);
        if (boxes.oversizedBox.isEmpty()) {
            boxes.oversizedBox = type;
            boxes.oversizedBytes = length;
        }
        return QByteArray();
    };
    const auto counted = [&] { return ++boxes.metaBoxes <= kMaxHeifMetaBoxes; };
    std::map<uint32_t, Location> locations;
    std::vector<uint32_t> grids;
    References refs;
    Span idat;
    // A full box: version and flags, then the boxes.
    const qint64 metaEnd = meta->offset + meta->length;
    forEachBoxAt(
        read, meta->offset + 4, metaEnd, [&](const QByteArray& type, qint64 at, qint64 length) {
            if (type == "iinf") {
                ItemInfo items = readIinf(whole(type, at, length));
                boxes.items = std::max(boxes.items, qint64(items.count));
                grids = std::move(items.grids);
            } else if (type == "iloc") {
                Locations iloc = readIloc(whole(type, at, length));
                boxes.items = std::max(boxes.items, qint64(iloc.entries));
                locations = std::move(iloc.items);
            } else if (type == "iref") {
                refs = readIref(whole(type, at, length));
                boxes.references = refs.count;
                boxes.metaBoxes += refs.boxes;
            } else if (type == "idat") {
                idat = {at, length};
            } else if (type == "iprp" || type == "dinf" || type == "grpl") {
                forEachBoxAt(read, at, at + length, [&](const QByteArray& t, qint64 a, qint64 l) {
                    if (t == "ipco")
                        forEachBoxAt(read, a, a + l, [&](const QByteArray& u, qint64 b, qint64 m) {
                            if (u == "hvcC")
                                readHvcc(whole(u, b, m), boxes.streams);
                            return counted();
                        });
                    else if (t == "ipma")
                        boxes.items = std::max(boxes.items, qint64(ipmaEntries(whole(t, a, l))));
                    return counted();
                });
            }
            return counted() && boxes.items <= kMaxHeifItems;
        });
    if (boxes.items > kMaxHeifItems || boxes.metaBoxes > kMaxHeifMetaBoxes)
        return boxes;

    for (const uint32_t id : grids) {
        const auto found = locations.find(id);
        if (found == locations.end() || found->second.extents.empty())
            continue;
        // The grid's few bytes lie in its first extent.
        const Extent& e = found->second.extents.front();
        QByteArray data;
        if (found->second.method == 1 && e.offset < uint64_t(idat.length))
            data = read(idat.offset + qint64(e.offset),
                        std::min<qint64>(12, idat.length - qint64(e.offset)));
        else if (found->second.method == 0 && e.offset < uint64_t(size))
            data = read(qint64(e.offset), 12);
        const std::optional<QSize> gridOutput = gridSize(data);
        if (!gridOutput)
            continue;
        HeifGrid grid;
        grid.size = *gridOutput;
        const auto tiles = refs.tiles.find(id);
        if (tiles != refs.tiles.end())
            countTiles(grid, tiles->second, locations, idat, size);
        boxes.grids.push_back(grid);
    }
    return boxes;
}

} // namespace triptona::imaging::detail
