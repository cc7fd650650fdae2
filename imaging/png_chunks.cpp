#include "imaging/png_chunks.h"

#include "imaging/codec_internal.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstring>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Pictures)
};

} // namespace

namespace triptona::imaging::detail {

namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr qint64 kSignatureBytes = 8;
constexpr qint64 kHeaderBytes = 8; // length and type; the CRC follows the data
constexpr qint64 kCrcBytes = 4;
constexpr qint64 kLongestChunk = 0x7fffffff; // PNG lengths are 31-bit

// Chunk headers are read through a window of this many bytes: a run of small
// chunks costs one read per window, a long chunk one read of its header.
constexpr qint64 kWindow = 4096;

// Reads the 8-byte chunk headers of a device through a window.
class HeaderReader {
public:
    explicit HeaderReader(QIODevice& device) : device_(device), kept_(device.pos()) {}
    ~HeaderReader() { device_.seek(kept_); }
    HeaderReader(const HeaderReader&) = delete;
    HeaderReader& operator=(const HeaderReader&) = delete;

    // The 8 bytes at offset, or nullptr when the data ends before them.
    const uchar* at(qint64 offset) {
        if (offset < start_ || offset + kHeaderBytes > start_ + window_.size()) {
            if (!device_.seek(offset))
                return nullptr;
            window_ = device_.read(kWindow);
            start_ = offset;
            if (window_.size() < kHeaderBytes)
                return nullptr;
        }
        return reinterpret_cast<const uchar*>(window_.constData()) + (offset - start_);
    }

private:
    QIODevice& device_;
    qint64 kept_;
    QByteArray window_;
    qint64 start_ = 0;
};

qint64 be32(const uchar* p) {
    return qint64(p[0]) << 24 | qint64(p[1]) << 16 | qint64(p[2]) << 8 | qint64(p[3]);
}

bool isLetter(uchar c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

Error incomplete(const QString& why) {
    return Error{Text::tr("PNG-Datei ist unvollständig (%1)").arg(why)};
}

Error damaged(const QString& why) {
    return Error{Text::tr("PNG-Datei ist fehlerhaft (%1)").arg(why)};
}

} // namespace

bool looksLikePng(QByteArrayView head) {
    return head.startsWith(QByteArrayView(kSignature, kSignatureBytes));
}

Result<QList<ByteSpan>> pngPixelChunks(QIODevice& device, qint64 length) {
    HeaderReader headers(device);
    QList<ByteSpan> spans{{0, kSignatureBytes}};
    for (qint64 at = kSignatureBytes;;) {
        const uchar* header = headers.at(at);
        if (!header)
            return incomplete(Text::tr("sie endet vor ihrem Endblock \"IEND\""));
        const QString type = QString::fromLatin1(reinterpret_cast<const char*>(header) + 4, 4);
        if (!std::all_of(header + 4, header + 8, isLetter))
            return damaged(Text::tr("kein gültiger Block an Byte %1").arg(at));
        const qint64 dataLength = be32(header);
        if (dataLength > kLongestChunk)
            return damaged(
                Text::tr("Block \"%1\" mit unmöglicher Länge %2").arg(type).arg(dataLength));
        if (dataLength + kCrcBytes > length - at - kHeaderBytes)
            return incomplete(Text::tr("Block \"%1\" mit %2 Bytes reicht über das Dateiende hinaus")
                                  .arg(type)
                                  .arg(dataLength));
        if (at == kSignatureBytes && type != QLatin1String("IHDR"))
            return Error{notAPictureData()};
        // Bit 5 of the first letter marks an ancillary chunk.
        const bool ancillary = (header[4] & 0x20) != 0;
        const qint64 chunkLength = kHeaderBytes + dataLength + kCrcBytes;
        // Of the ancillary chunks, transparency and the colour profile matter
        // to the pixels.
        if (!ancillary || type == QLatin1String("tRNS") || type == QLatin1String("iCCP")) {
            ByteSpan& last = spans.back();
            if (last.offset + last.length == at)
                last.length += chunkLength;
            else
                spans.append({at, chunkLength});
        }
        if (type == QLatin1String("IEND"))
            return spans;
        at += chunkLength;
    }
}

SpanDevice::SpanDevice(QIODevice& source, QList<ByteSpan> spans)
    : source_(source), spans_(std::move(spans)) {
    starts_.reserve(spans_.size());
    for (const ByteSpan& span : spans_) {
        starts_.append(size_);
        size_ += span.length;
    }
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 SpanDevice::readData(char* data, qint64 maxSize) {
    qint64 at = pos();
    qint64 done = 0;
    while (done < maxSize && at < size_) {
        // The span holding position at: the last one starting at or before it.
        const auto next = std::upper_bound(starts_.cbegin(), starts_.cend(), at);
        const qsizetype index = (next - starts_.cbegin()) - 1;
        const ByteSpan& span = spans_[index];
        const qint64 within = at - starts_[index];
        if (source_.pos() != span.offset + within && !source_.seek(span.offset + within))
            break;
        const qint64 got =
            source_.read(data + done, std::min(maxSize - done, span.length - within));
        if (got <= 0)
            break;
        done += got;
        at += got;
    }
    return done == 0 && at < size_ ? -1 : done;
}

} // namespace triptona::imaging::detail
