#pragma once
// Pieces of PNG files for the imaging tests: chunks with their checksums,
// put into a PNG that Qt wrote.

#include <QByteArray>
#include <QByteArrayView>

namespace triptona::test {

// Where the first chunk after IHDR starts: the signature (8 bytes) and IHDR
// (12 bytes around its 13 bytes of data).
inline constexpr qsizetype kPngAfterHeader = 33;

// PNG's CRC-32 over bytes.
quint32 pngCrc(QByteArrayView bytes);

// A chunk of the given type and data, with its length and checksum.
QByteArray pngChunk(const char* type, const QByteArray& data);

// The 8 bytes that start a chunk: a length (announced, whatever follows) and the type.
QByteArray pngChunkHeader(const char* type, quint32 announcedLength);

// png with bytes put in at offset at.
QByteArray insertedAt(const QByteArray& png, qsizetype at, const QByteArray& bytes);

} // namespace triptona::test
