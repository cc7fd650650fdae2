#include "png_fixtures.h"

#include <algorithm>
#include <cstring>

namespace triptona::test {

namespace {

void appendBe32(QByteArray& b, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char((v >> shift) & 0xFF));
}

// Writes a deflate stream bit by bit, least significant bit first.
class DeflateBits {
public:
    void put(quint32 value, int count) {
        for (int i = 0; i < count; ++i) {
            bits_ |= ((value >> i) & 1u) << filled_;
            if (++filled_ == 8)
                flush();
        }
    }
    // Huffman codes go most significant bit first.
    void code(quint32 value, int count) {
        for (int i = count - 1; i >= 0; --i)
            put((value >> i) & 1u, 1);
    }
    // A literal byte in the fixed code.
    void literal(int byte) {
        if (byte < 144)
            code(quint32(0x30 + byte), 8);
        else
            code(quint32(0x190 + byte - 144), 9);
    }
    // A copy of the byte before, length 3 to 258, in the fixed code.
    void repeat(int length) {
        static constexpr int kBase[] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        int i = 28;
        while (kBase[i] > length)
            --i;
        const int symbol = 257 + i;
        if (symbol < 280)
            code(quint32(symbol - 256), 7);
        else
            code(quint32(0xC0 + symbol - 280), 8);
        put(quint32(length - kBase[i]), kExtra[i]);
        code(0, 5); // distance 1
    }
    QByteArray finish() {
        if (filled_ > 0)
            flush();
        return out_;
    }

private:
    void flush() {
        out_.append(char(bits_));
        bits_ = 0;
        filled_ = 0;
    }
    QByteArray out_;
    quint32 bits_ = 0;
    int filled_ = 0;
};

// Adler-32 as zlib keeps it, with runs of zeros added at once.
struct Adler {
    quint64 a = 1, b = 0;
    void add(int byte) {
        a = (a + quint64(byte)) % 65521;
        b = (b + a) % 65521;
    }
    void zeros(quint64 count) { b = (b + a * (count % 65521)) % 65521; }
};

} // namespace

QByteArray flatPng(int width, int height, int bitDepth, int colourType, quint16 sample,
                   bool transparent) {
    const int channels = colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 4 ? 2 : 4;
    const int bytesPerPixel = channels * bitDepth / 8;
    const qint64 rowBytes = qint64(width) * bytesPerPixel;
    QByteArray pixel;
    for (int c = 0; c < channels; ++c) {
        if (bitDepth == 16)
            pixel.append(char(sample >> 8));
        pixel.append(char(sample & 0xFF));
    }
    // Row 0 filtered by "Sub": the first pixel, then zeros; every later row
    // by "Up": all zeros. A zero literal starts each run of zeros copied on.
    DeflateBits deflate;
    deflate.put(1, 1); // the last block
    deflate.put(1, 2); // fixed codes
    Adler adler;
    const auto zeros = [&](qint64 count) {
        if (count <= 0)
            return;
        deflate.literal(0);
        adler.add(0);
        qint64 left = count - 1;
        while (left >= 3) {
            // Never leave 1 or 2 behind: they would need literals.
            const qint64 take =
                left > 258 && left - 258 < 3 ? left - 3 : std::min<qint64>(left, 258);
            deflate.repeat(int(take));
            left -= take;
        }
        for (; left > 0; --left)
            deflate.literal(0);
        adler.zeros(quint64(count - 1));
    };
    for (int y = 0; y < height; ++y) {
        const int filter = y == 0 ? 1 : 2;
        deflate.literal(filter);
        adler.add(filter);
        qint64 zeroCount = rowBytes;
        if (y == 0) {
            for (const char c : pixel) {
                deflate.literal(uchar(c));
                adler.add(uchar(c));
            }
            zeroCount -= bytesPerPixel;
        }
        zeros(zeroCount);
    }
    deflate.code(0, 7); // end of block
    QByteArray idat("\x78\x01", 2);
    idat += deflate.finish();
    appendBe32(idat, quint32(adler.b << 16 | adler.a));
    QByteArray header;
    appendBe32(header, quint32(width));
    appendBe32(header, quint32(height));
    header.append(char(bitDepth)).append(char(colourType)).append(3, '\0');
    const QByteArray trns =
        transparent ? pngChunk("tRNS", QByteArray(colourType == 0 ? 2 : 6, '\0')) : QByteArray();
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + trns +
           pngChunk("IDAT", idat) + pngChunk("IEND", {});
}

quint32 pngCrc(QByteArrayView bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray pngChunkHeader(const char* type, quint32 announcedLength) {
    QByteArray b;
    appendBe32(b, announcedLength);
    b.append(type, qsizetype(std::strlen(type)));
    return b;
}

QByteArray pngChunk(const char* type, const QByteArray& data) {
    QByteArray b = pngChunkHeader(type, quint32(data.size())) + data;
    appendBe32(b, pngCrc(QByteArrayView(b).sliced(4)));
    return b;
}

QByteArray iconHolding(const QByteArray& png) {
    QByteArray ico("\0\0\1\0\1\0", 6);          // reserved, type 1 (icon), one picture
    ico += QByteArray("\0\0\0\0\1\0\x20\0", 8); // 256 x 256, planes, 32 bits
    for (const quint32 v : {quint32(png.size()), quint32(22)}) // its length and offset
        for (int shift = 0; shift < 32; shift += 8)
            ico.append(char((v >> shift) & 0xFF));
    return ico + png;
}

QByteArray insertedAt(const QByteArray& png, qsizetype at, const QByteArray& bytes) {
    return png.left(at) + bytes + png.mid(at);
}

} // namespace triptona::test
