#include "png_fixtures.h"

#include <cstring>

namespace triptona::test {

namespace {

void appendBe32(QByteArray& b, quint32 v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        b.append(char((v >> shift) & 0xFF));
}

} // namespace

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

QByteArray insertedAt(const QByteArray& png, qsizetype at, const QByteArray& bytes) {
    return png.left(at) + bytes + png.mid(at);
}

} // namespace triptona::test
