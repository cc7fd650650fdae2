#include "imaging/content_bounds.h"

#include <QBuffer>

#include <algorithm>
#include <cstring>
#include <limits>

namespace triptona::imaging::detail {

namespace {

// a * b for non-negative a and b; the largest qint64 where that would overflow.
qint64 times(qint64 a, qint64 b) {
    if (a != 0 && b > std::numeric_limits<qint64>::max() / a)
        return std::numeric_limits<qint64>::max();
    return a * b;
}

// Little-endian numbers at an offset of the head; -1 beyond it.
qint64 le16(QByteArrayView head, qsizetype at) {
    if (at < 0 || at + 2 > head.size())
        return -1;
    return qint64(uchar(head[at])) | qint64(uchar(head[at + 1])) << 8;
}
qint64 le32(QByteArrayView head, qsizetype at) {
    if (at < 0 || at + 4 > head.size())
        return -1;
    return le16(head, at) | le16(head, at + 2) << 16;
}

// Reads a device through a buffer from an offset and puts its position back.
class ByteStream {
public:
    ByteStream(QIODevice& device, qint64 from) : device_(device), kept_(device.pos()) {
        device_.seek(from);
    }
    ~ByteStream() { device_.seek(kept_); }
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    // The next byte, or -1 at the end of the data.
    int next() {
        if (at_ == buffer_.size()) {
            buffer_ = device_.read(kChunk);
            at_ = 0;
            if (buffer_.isEmpty())
                return -1;
        }
        return uchar(buffer_[at_++]);
    }
    int next16() {
        const int low = next();
        const int high = next();
        return low < 0 || high < 0 ? -1 : low | high << 8;
    }
    // Passes over count bytes; false when the data ends first.
    bool skip(qint64 count) {
        const qint64 buffered = std::min<qint64>(count, buffer_.size() - at_);
        at_ += buffered;
        count -= buffered;
        if (count == 0)
            return true;
        const qint64 to = device_.pos() + count;
        return to <= device_.size() && device_.seek(to);
    }

private:
    static constexpr qint64 kChunk = 64 * 1024;
    QIODevice& device_;
    qint64 kept_;
    QByteArray buffer_;
    qsizetype at_ = 0;
};

// ---- GIF ----

// LZW codes are at most 12 bits wide, and a code of b bits names a string of
// fewer than 2^b pixels, so a byte of data gives fewer than 8 * 4096 / 12.
bool lzwCanHold(qint64 pixels, qint64 dataBytes) {
    return times(pixels, 3) <= times(dataBytes, 8192);
}

struct GifFrame {
    int screenWidth = 0, screenHeight = 0;
    int left = 0, top = 0, width = 0, height = 0;
};

int colourTableBytes(int flags) { return (flags & 0x80) ? 3 * (2 << (flags & 7)) : 0; }

// Passes over data sub-blocks up to their zero-length end; adds their
// payload to total. False when the data ends first.
bool skipSubBlocks(ByteStream& in, qint64& total) {
    for (int length = in.next(); length != 0; length = in.next()) {
        if (length < 0 || !in.skip(length))
            return false;
        total += length;
    }
    return true;
}

// Reads the header, the extensions and the first image descriptor up to its
// height; the stream then stands at the descriptor's flags.
std::optional<GifFrame> firstGifFrame(ByteStream& in) {
    QByteArray signature;
    for (int i = 0; i < 6; ++i)
        signature.append(char(in.next()));
    if (signature != "GIF87a" && signature != "GIF89a")
        return std::nullopt;
    GifFrame frame;
    frame.screenWidth = in.next16();
    frame.screenHeight = in.next16();
    const int flags = in.next();
    if (flags < 0 || !in.skip(2) || !in.skip(colourTableBytes(flags)))
        return std::nullopt;
    for (;;) {
        const int block = in.next();
        if (block == 0x21) { // extension: label, then sub-blocks
            qint64 ignored = 0;
            if (in.next() < 0 || !skipSubBlocks(in, ignored))
                return std::nullopt;
        } else if (block == 0x2C) { // image descriptor
            frame.left = in.next16();
            frame.top = in.next16();
            frame.width = in.next16();
            frame.height = in.next16();
            if (frame.height < 0)
                return std::nullopt;
            return frame;
        } else {
            return std::nullopt; // trailer or garbage before any frame
        }
    }
}

QSize canvasOf(const GifFrame& f) {
    return {std::max(f.screenWidth, f.left + f.width), std::max(f.screenHeight, f.top + f.height)};
}

// The first frame's data blocks must end with their terminator, and their
// payload must be able to fill the canvas Qt allocates for them.
bool gifComplete(QIODevice& device, QSize size) {
    ByteStream in(device, 0);
    const std::optional<GifFrame> frame = firstGifFrame(in);
    if (!frame)
        return false;
    const int flags = in.next();
    if (flags < 0 || !in.skip(colourTableBytes(flags)) || in.next() < 0) // LZW code size
        return false;
    qint64 data = 0;
    return skipSubBlocks(in, data) && lzwCanHold(times(size.width(), size.height()), data);
}

// ---- BMP ----

struct BmpLayout {
    qint64 dataStart = 0;
    qint64 bitsPerPixel = 0;
    qint64 compression = 0;
};

std::optional<BmpLayout> bmpLayout(QByteArrayView head) {
    if (!head.startsWith("BM"))
        return std::nullopt;
    const qint64 offset = le32(head, 10);
    const qint64 infoSize = le32(head, 14);
    BmpLayout layout;
    if (infoSize == 12) { // OS/2 core header
        layout.bitsPerPixel = le16(head, 24);
    } else if (infoSize >= 16) {
        layout.bitsPerPixel = le16(head, 28);
        layout.compression = infoSize >= 20 ? le32(head, 30) : 0;
    } else {
        return std::nullopt;
    }
    if (offset < 0 || layout.bitsPerPixel < 0 || layout.compression < 0)
        return std::nullopt;
    // Where the pixels start: the offset the header gives, but never inside it.
    layout.dataStart = std::max(offset, 14 + infoSize);
    return layout;
}

constexpr qint64 kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitfields = 3, kBmpAlphaBitfields = 6;

bool isRle(const BmpLayout& b) {
    return (b.compression == kBmpRle8 && b.bitsPerPixel == 8) ||
           (b.compression == kBmpRle4 && b.bitsPerPixel == 4);
}

bool bmpCanHold(const BmpLayout& b, qint64 length, QSize size) {
    const qint64 w = size.width(), h = size.height();
    const bool plain = b.compression == kBmpRgb || b.compression == kBmpBitfields ||
                       b.compression == kBmpAlphaBitfields;
    if (plain && b.bitsPerPixel > 0 && b.bitsPerPixel <= 64) {
        // Rows are padded to 4 bytes; the last row's padding is not insisted on.
        const qint64 bits = times(w, b.bitsPerPixel);
        const qint64 row = (bits / 32 + (bits % 32 != 0)) * 4;
        const qint64 lastRow = bits / 8 + (bits % 8 != 0);
        const qint64 room = length - b.dataStart - lastRow;
        return room >= 0 && times(row, h - 1) <= room;
    }
    if (isRle(b)) // a run of at most 255 pixels takes two bytes
        return times(times(w, h), 2) <= times(std::max<qint64>(0, length - b.dataStart), 255);
    return true;
}

// Walks the RLE codes: the picture is complete at the end-of-bitmap code or
// once every row has been reached; data that ends before is cut short.
bool rleComplete(QIODevice& device, const BmpLayout& b, QSize size) {
    ByteStream in(device, b.dataStart);
    const qint64 w = size.width(), h = size.height();
    qint64 x = 0, row = 0;
    while (row < h) {
        const int count = in.next();
        const int code = in.next();
        if (code < 0)
            return row == h - 1 && x >= w;
        if (count > 0) { // a run
            x += count;
        } else if (code == 0) { // end of line
            ++row;
            x = 0;
        } else if (code == 1) { // end of bitmap
            return true;
        } else if (code == 2) { // delta
            const int dx = in.next();
            const int dy = in.next();
            if (dy < 0)
                return false;
            x += dx;
            row += dy;
        } else { // literal pixels, padded to an even number of bytes
            qint64 bytes = b.compression == kBmpRle8 ? code : (code + 1) / 2;
            bytes += bytes & 1;
            if (!in.skip(bytes))
                return false;
            x += code;
        }
    }
    return true;
}

// ---- PNG ----

bool pngCanHold(QByteArrayView head, qint64 length, QSize size) {
    if (head.size() < 26 || std::memcmp(head.data() + 12, "IHDR", 4) != 0)
        return true;
    // Samples per pixel by colour type: grey, -, RGB, palette, grey and alpha, -, RGBA.
    constexpr int kChannels[] = {1, 0, 3, 1, 2, 0, 4};
    const int depth = uchar(head[24]);
    const int type = uchar(head[25]);
    const int channels = type < 7 ? kChannels[type] : 0;
    if (channels == 0)
        return true; // Qt refuses it
    // Deflate gives at most 1032 bytes for one: a 258-byte match in two bits.
    const qint64 rawBits = times(times(size.width(), size.height()), qint64(depth) * channels);
    return rawBits <= times(length, 8 * 1032);
}

// ---- text and netpbm formats ----

// Bytes that the pixels of a PBM/PGM/PPM (P1..P6), XPM or XBM file need at
// least, or nothing for other formats.
std::optional<qint64> plainBytesNeeded(QByteArrayView head, QSize size) {
    const qint64 pixels = times(size.width(), size.height());
    const qint64 packedBits = times(qint64(size.width() + 7) / 8, size.height());
    if (head.size() >= 2 && head[0] == 'P' && head[1] >= '1' && head[1] <= '6') {
        switch (head[1]) {
        case '4': // raw bitmap: a bit per pixel, rows of whole bytes
            return packedBits;
        case '3': // ASCII RGB: a digit per sample at least
        case '6': // raw RGB: a byte per sample
            return times(pixels, 3);
        default: // P1 and P2: a character per pixel at least; P5: a byte
            return pixels;
        }
    }
    if (head.startsWith("/* XPM */"))
        return pixels; // a character per pixel at least
    if (head.startsWith("#define"))
        return times(packedBits, 3); // "0x0" per eight pixels at least
    return std::nullopt;
}

// An XBM holds one "0x.." value per eight pixels of a row after its "{".
bool xbmComplete(QIODevice& device, QSize size) {
    ByteStream in(device, 0);
    const qint64 needed = times(qint64(size.width() + 7) / 8, size.height());
    int c = in.next();
    while (c >= 0 && c != '{')
        c = in.next();
    qint64 values = 0;
    for (int previous = 0; values < needed && (c = in.next()) >= 0; previous = c)
        if (previous == '0' && (c == 'x' || c == 'X'))
            ++values;
    return values >= needed;
}

} // namespace

bool canHold(QByteArrayView head, qint64 length, QSize size) {
    if (size.isEmpty())
        return true;
    if (const std::optional<BmpLayout> bmp = bmpLayout(head))
        return bmpCanHold(*bmp, length, size);
    if (head.startsWith("GIF8"))
        return lzwCanHold(times(size.width(), size.height()), length);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return pngCanHold(head, length, size);
    if (const std::optional<qint64> needed = plainBytesNeeded(head, size))
        return *needed <= length;
    return true;
}

bool dataComplete(QIODevice& device, QByteArrayView head, QSize size) {
    if (head.startsWith("GIF8"))
        return gifComplete(device, size);
    if (const std::optional<BmpLayout> bmp = bmpLayout(head); bmp && isRle(*bmp))
        return rleComplete(device, *bmp, size);
    if (head.startsWith("#define"))
        return xbmComplete(device, size);
    return true;
}

std::optional<QSize> gifCanvasBound(QByteArrayView head) {
    QByteArray bytes = QByteArray::fromRawData(head.data(), head.size());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ByteStream in(buffer, 0);
    const std::optional<GifFrame> frame = firstGifFrame(in);
    if (!frame)
        return std::nullopt;
    return canvasOf(*frame);
}

} // namespace triptona::imaging::detail
