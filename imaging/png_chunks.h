#pragma once
// A PNG's chunks walked before Qt's reader sees the file. libpng (as Qt sets
// it up, without its chunk limits) allocates every chunk's announced length
// before it reads the chunk, and Qt reads every text chunk: a 44-byte file
// whose tEXt chunk announces 2 GiB cost 2 GB and some 14 s, in the probe too.
// The walk reads only the 8-byte chunk headers and seeks over the rest; Qt
// then reads the file through a view that holds only the chunks that make the
// pixels. Internal to the imaging layer.

#include "core/result.h"

#include <QByteArrayView>
#include <QIODevice>
#include <QList>

namespace triptona::imaging::detail {

bool looksLikePng(QByteArrayView head);

// A run of bytes of the underlying device.
struct ByteSpan {
    qint64 offset = 0;
    qint64 length = 0;
};

// Walks the chunks of the PNG in device (random access, `length` bytes),
// from the signature to IEND, and gives the spans Qt's reader is to see: the
// signature, every critical chunk (IHDR, PLTE, IDAT, IEND and any unknown
// one, which libpng then refuses) and tRNS, which changes pixels. Every other
// ancillary chunk (text, colour profile, EXIF, time, ...) is passed over,
// however long, without being read. Refused, with a German message: a chunk
// that reaches past the end of the file, a file that ends before IEND, a
// chunk type that is not four letters or a length beyond 2^31 - 1 (both
// damage); a first chunk other than IHDR gives notAPictureData(). The
// device's position is kept.
Result<QList<ByteSpan>> pngPixelChunks(QIODevice& device, qint64 length);

// The spans of a device read one after another as one random-access device,
// open for reading (unbuffered) from the start. The source must stay open
// while it is used; reading moves its position.
class SpanDevice final : public QIODevice {
public:
    SpanDevice(QIODevice& source, QList<ByteSpan> spans);
    bool isSequential() const override { return false; }
    qint64 size() const override { return size_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QIODevice& source_;
    QList<ByteSpan> spans_;
    QList<qint64> starts_; // where each span starts in this device
    qint64 size_ = 0;
};

} // namespace triptona::imaging::detail
