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

// A valid PNG of one colour, made without an encoder so that it can be large:
// every sample of every pixel is `sample` (in the file's bit depth), the rows
// compressed with fixed-code deflate, 258 bytes to 13 bits. colourType 0 grey,
// 2 RGB, 4 grey and alpha, 6 RGBA; bitDepth 8 or 16. A 12000 x 12000 16-bit
// RGB file is 5.5 MB. With transparent, a tRNS chunk makes that grey or
// colour transparent (colour types 0 and 2; here the value 0).
QByteArray flatPng(int width, int height, int bitDepth, int colourType, quint16 sample,
                   bool transparent = false);

// An icon file (ICO) of one 256 x 256 picture stored as the PNG png.
QByteArray iconHolding(const QByteArray& png);

// png with bytes put in at offset at.
QByteArray insertedAt(const QByteArray& png, qsizetype at, const QByteArray& bytes);

} // namespace triptona::test
