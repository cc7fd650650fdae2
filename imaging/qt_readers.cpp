// Reading pictures: the public probe and decode, which choose the reader by
// the file's content, never by its name (JPEG through jpeg_decode.cpp, TIFF
// and HEIF through photo_readers.h, PNG through Qt's PNG reader), with the
// checks that a file can hold the pixels its header announces before any are
// read. No other Qt image plugin (ICO, BMP, GIF, ...) ever sees a file: they
// read what they hold by rules of their own (an ICO hands an embedded PNG to
// libpng past the PNG checks here: 66 bytes cost 2 GB and 20 s), and the
// program lists no such photos. Also the conversion of any QImage into the
// layer's pixel format.

#include "core/readfile.h"
#include "imaging/codec_internal.h"
#include "imaging/content_bounds.h"
#include "imaging/imaging.h"
#include "imaging/photo_readers.h"
#include "imaging/picture_memory.h"
#include "imaging/png_chunks.h"

#include <QBuffer>
#include <QColorSpace>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Pictures)
};

} // namespace

namespace triptona::imaging {

using namespace detail;

namespace {

bool looksLikeJpeg(QByteArrayView head) {
    return head.size() >= 2 && uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8;
}

QString nativePath(const QString& path) { return QDir::toNativeSeparators(path); }

QString notAPictureMessage(const QString& path) {
    return Text::tr("Datei \"%1\" ist kein lesbares Bild").arg(nativePath(path));
}

QString emptyFileData() { return Text::tr("Die Daten sind leer (0 Bytes)"); }

QString emptyFileMessage(const QString& path) {
    return Text::tr("Datei \"%1\" ist leer (0 Bytes)").arg(nativePath(path));
}

QString withFile(const QString& path, const QString& message) {
    return QStringLiteral("%1: %2").arg(nativePath(path), message);
}

// The memory Qt's PNG reader may take for a picture: what the pixel cap
// needs at 4 bytes a pixel (1 GiB) and an eighth more, so that a 16-bit PNG,
// which Qt reads at 8 bytes a pixel, may have up to 12288 x 12288 pixels
// (151 megapixels). Its picture is then made 8-bit in its own memory: the
// decode of 144 megapixels at 16 bits peaked at 1120 MiB, within the
// program's budget of 1.25 GiB. Larger 16-bit PNGs are refused from the
// header.
constexpr qint64 kQtReaderBytes = qint64(1152) << 20;

// Qt refuses to allocate pictures above a limit of its own (256 MB by
// default), which would refuse pictures our cap admits. It is one setting for
// the whole process, so it is set once, for the default cap; smaller caps are
// enforced here. It also bounds a file whose header understates its size.
void allowQtReadersOurCap() {
    static const bool once = [] {
        const qint64 mib = kQtReaderBytes / (1024 * 1024);
        if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < mib)
            QImageReader::setAllocationLimit(int(mib));
        return true;
    }();
    (void)once;
}

// The first bytes of a device, leaving its position where it was.
QByteArray headOf(QIODevice& device, qint64 bytes = kProbeBudget) {
    const qint64 pos = device.pos();
    device.seek(0);
    const QByteArray head = device.read(bytes);
    device.seek(pos);
    return head;
}

// A file that cannot hold the pixels its header announces, or whose data
// ends before them: damaged, like a truncated JPEG.
Error incomplete(QSize announced) {
    return Error{Text::tr("Bilddatei ist unvollständig (die Bilddaten reichen nicht für "
                          "%1 x %2 Pixel)")
                     .arg(announced.width())
                     .arg(announced.height())};
}

// The size Qt's PNG reader announces from the header, the reader set up to
// read PNG alone (no plugin chosen by content). A picture whose header gives
// no size is not read: its size could not be checked against the cap before
// the allocation. One within the cap whose picture in Qt's reader takes more
// than kQtReaderBytes (a 16-bit PNG, read at 8 bytes a pixel) is refused, by
// the probe as by the decode.
Result<QSize> announcedSize(QImageReader& reader) {
    reader.setFormat("png");
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(false);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (!size.isValid() || size.isEmpty())
        return Error{notAPictureData()};
    const qint64 bits = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
    const qint64 pixels = qint64(size.width()) * size.height();
    if (fitsPixelCap(size.width(), size.height()) && pixels * bits / 8 > kQtReaderBytes)
        return Error{Text::tr("Bild zu groß: %1 x %2 Pixel mit 16 Bit je Farbwert (höchstens %3 "
                              "Megapixel)")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(kQtReaderBytes * 8 / bits / 1000000)};
    return size;
}

// Runs read (a probe or a decode by Qt's PNG reader) on the view of the
// chunks that make the PNG's pixels (png_chunks.h), so that probe and decode
// refuse the same damaged files before Qt reads any chunk.
template <class Read>
auto throughPngWalk(QIODevice& device, qint64 length, Read&& read) -> decltype(read(device, 0)) {
    const Result<QList<ByteSpan>> spans = pngPixelChunks(device, length);
    if (!spans.ok())
        return spans.error();
    SpanDevice view(device, *spans);
    return read(view, view.size());
}

// The ICC profile a Qt reader found (a PNG's iCCP chunk, for example).
QByteArray iccOf(const QImage& image) {
    const QColorSpace space = image.colorSpace();
    return space.isValid() ? space.iccProfile() : QByteArray();
}

// Qt's PNG reader, on the view of the chunks that make the pixels.
Result<Picture> decodeWithQtReader(QIODevice& device, const DecodeOptions& options) {
    allowQtReadersOurCap();
    QImageReader reader(&device);
    const Result<QSize> announced = announcedSize(reader);
    if (!announced.ok())
        return announced.error();
    const QSize size = *announced;
    if (qint64(size.width()) * size.height() > options.maxPixels)
        return tooLargeError(size.width(), size.height(), options.maxPixels);
    if (!detail::canHold(headOf(device), device.size(), size))
        return incomplete(size);
    QImage image = reader.read();
    if (image.isNull())
        return Error{Text::tr("Bild kann nicht gelesen werden (%1)").arg(reader.errorString())};
    // The probe reports the header's size; a picture that turns out otherwise
    // is malformed, and refused rather than shown in a size nobody announced.
    if (image.size() != size)
        return sizeMismatch(size, image.size());
    // A 16-bit picture (8 bytes a pixel) is made 8-bit in its own memory
    // (with alpha through premultiplied pixels, which Qt converts in place);
    // then it is converted to sRGB from the profile it carries, if any,
    // before transparent pixels are laid onto white.
    const QByteArray icc = iccOf(image);
    if (image.depth() == 64) {
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);
        if (image.hasAlphaChannel())
            image.convertTo(QImage::Format_ARGB32);
    }
    if (convertToSrgb(image, icc))
        image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    Picture picture = Picture::fromImage(image);
    if (picture.isEmpty())
        return outOfMemory(size.width(), size.height());
    return picture;
}

// Everything that is not JPEG, chosen by content: TIFF, HEIF or PNG; any
// other content is no picture the program reads.
Result<Picture> decodeOther(QIODevice& device, const DecodeOptions& options) {
    const QByteArray head = headOf(device, 12);
    if (looksLikeTiff(head))
        return decodeTiff(device, options);
    if (looksLikeHeif(head))
        return decodeHeif(device, options);
    if (!looksLikePng(head))
        return Error{notAPictureData()};
    return throughPngWalk(device, device.size(), [&options](QIODevice& input, qint64) {
        return decodeWithQtReader(input, options);
    });
}

// The device holds the first part of a file of length bytes, or all of it.
Result<ProbeInfo> probeWithQtReader(QIODevice& device, qint64 length) {
    QImageReader reader(&device);
    const Result<QSize> announced = announcedSize(reader);
    if (!announced.ok())
        return announced.error();
    if (!detail::canHold(headOf(device), length, *announced))
        return incomplete(*announced);
    ProbeInfo info;
    info.width = announced->width();
    info.height = announced->height();
    return info;
}

Result<ProbeInfo> probeOther(QIODevice& device, qint64 length) {
    const QByteArray head = headOf(device, 12);
    if (looksLikeTiff(head))
        return probeTiff(device);
    if (looksLikeHeif(head))
        return probeHeif(device);
    if (!looksLikePng(head))
        return Error{notAPictureData()};
    return throughPngWalk(device, length, probeWithQtReader);
}

// Puts the file's name in front of a message about its content.
Error aboutFile(const QString& path, const QString& message) {
    if (message == notAPictureData())
        return Error{notAPictureMessage(path)};
    return Error{withFile(path, message)};
}

template <class T> Result<T> aboutFile(const QString& path, Result<T> result) {
    if (result.ok())
        return result;
    return aboutFile(path, result.message());
}

Status aboutFile(const QString& path, const Status& status) {
    if (status.ok())
        return status;
    return aboutFile(path, status.message());
}

// The public probes and decodes below catch std::bad_alloc, which a library
// or a container in a reader may throw: a reader's allocation failure is
// answered as memory that is not there, never as an exception.
Error noMemory(const QString& path = {}) {
    return path.isEmpty() ? Error{noMemoryText()} : aboutFile(path, noMemoryText());
}

// Opens path for decoding; true when it holds a JPEG, read from the start.
Result<bool> openForDecoding(QFile& file, const QString& path) {
    if (const Status opened =
            openRegularFile(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered);
        !opened.ok())
        return Error{opened.message()};
    if (file.size() == 0)
        return Error{emptyFileMessage(path)};
    char head[2] = {};
    const bool jpeg = file.read(head, 2) == 2 && looksLikeJpeg(QByteArrayView(head, 2));
    file.seek(0);
    return jpeg;
}

} // namespace

Error detail::sizeMismatch(QSize announced, QSize found) {
    return Error{Text::tr("Bild passt nicht zu seinem Kopf (%1 x %2 Pixel angegeben, "
                          "%3 x %4 Pixel gefunden)")
                     .arg(announced.width())
                     .arg(announced.height())
                     .arg(found.width())
                     .arg(found.height())};
}

Error detail::tooLargeError(qint64 width, qint64 height, qint64 maxPixels) {
    Session s;
    s.abort = Abort::TooLarge;
    s.width = width;
    s.height = height;
    s.maxPixels = maxPixels;
    return Error{jpegMessage(s)};
}

void setUpReaders() {
    allowQtReadersOurCap();
    (void)QImageReader::supportedImageFormats();
}

Status detail::copyWhole(const QImage& picture, QImage& target) {
    if (picture.size() != target.size())
        return sizeMismatch(target.size(), picture.size());
    const QImage rgb = picture.format() == QImage::Format_RGB32
                           ? picture
                           : picture.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return outOfMemory(picture.width(), picture.height());
    const size_t bytes = size_t(rgb.width()) * sizeof(QRgb);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(target.scanLine(y), rgb.constScanLine(y), bytes);
    return {};
}

// ---------------------------------------------------------------------------

Picture Picture::fromImage(const QImage& image) {
    Picture p;
    if (image.isNull())
        return p;
    if (image.format() == QImage::Format_RGB32) {
        p.image_ = image;
        return p;
    }
    if (!image.hasAlphaChannel()) {
        p.image_ = image.convertToFormat(QImage::Format_RGB32);
        return p;
    }
    // Transparent pictures (PNG, GIF) are laid onto white, as a 24-bit
    // picture shows them.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage out(argb.size(), QImage::Format_RGB32);
    if (argb.isNull() || out.isNull())
        return p;
    for (int y = 0; y < out.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = qAlpha(s[x]);
            auto over = [a](int c) { return (c * a + 255 * (255 - a) + 127) / 255; };
            d[x] = qRgb(over(qRed(s[x])), over(qGreen(s[x])), over(qBlue(s[x])));
        }
    }
    p.image_ = out;
    return p;
}

Picture Picture::filled(int width, int height, QRgb colour) {
    Picture p;
    if (width <= 0 || height <= 0)
        return p;
    QImage image = detail::pictureBuffer(width, height);
    if (image.isNull())
        return p;
    image.fill(colour | 0xff000000u);
    p.image_ = image;
    return p;
}

Result<ProbeInfo> probe(const QString& path) try {
    QFile file;
    // Unbuffered: every byte the probe asks for is one the system reads, no more.
    if (const Status opened =
            openRegularFile(file, path, QIODevice::ReadOnly | QIODevice::Unbuffered);
        !opened.ok())
        return Error{opened.message()};
    const qint64 length = file.size();
    if (length == 0)
        return Error{emptyFileMessage(path)};
    char head[12] = {};
    const QByteArrayView start(head, std::max<qint64>(0, file.read(head, sizeof head)));
    file.seek(0);
    Result<ProbeInfo> info = Error{};
    if (looksLikeJpeg(start)) {
        info = probeJpeg(Input{&file, {}});
    } else if (looksLikePng(start) || looksLikeTiff(start) || looksLikeHeif(start)) {
        // The chunk walk reads the chunk headers of the whole file, and Qt
        // then reads the header chunks through its view. libtiff and libheif
        // read the directories and boxes they need from the file itself.
        info = probeOther(file, length);
    } else {
        // No picture the program reads: told from its signature, nothing
        // more is read.
        info = Error{notAPictureData()};
    }
    if (info.ok())
        info->bytes = length;
    return aboutFile(path, std::move(info));
} catch (const std::bad_alloc&) {
    return noMemory(path);
}

Result<ProbeInfo> probeMemory(QByteArrayView data) try {
    if (data.isEmpty())
        return Error{emptyFileData()};
    Result<ProbeInfo> info = Error{};
    if (looksLikeJpeg(data)) {
        info = probeJpeg(Input{nullptr, data});
    } else if (looksLikePng(data) || looksLikeTiff(data) || looksLikeHeif(data)) {
        // A PNG's chunks are walked to its end, TIFF and HEIF directories may
        // lie anywhere.
        QByteArray copy = QByteArray::fromRawData(data.data(), data.size());
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        info = probeOther(buffer, data.size());
    } else {
        info = Error{notAPictureData()};
    }
    if (info.ok())
        info->bytes = data.size();
    return info;
} catch (const std::bad_alloc&) {
    return noMemory();
}

Result<ProbeInfo> probeFileBytes(QByteArrayView data, const QString& path) try {
    if (data.isEmpty())
        return Error{emptyFileMessage(path)};
    return aboutFile(path, probeMemory(data));
} catch (const std::bad_alloc&) {
    return noMemory(path);
}

Result<Picture> decode(const QString& path, const DecodeOptions& options) try {
    QFile file;
    const Result<bool> jpeg = openForDecoding(file, path);
    if (!jpeg.ok())
        return jpeg.error();
    if (*jpeg)
        return aboutFile(path, decodeJpeg(Input{&file, {}}, options));
    return aboutFile(path, decodeOther(file, options));
} catch (const std::bad_alloc&) {
    return noMemory(path);
}

Status decodeInto(const QString& path, QImage& target, const DecodeOptions& options) try {
    QFile file;
    const Result<bool> jpeg = openForDecoding(file, path);
    if (!jpeg.ok())
        return jpeg.error();
    if (*jpeg)
        return aboutFile(path, decodeJpegInto(Input{&file, {}}, target, options));
    DecodeOptions fullSize = options;
    fullSize.minEdge = 0;
    const Result<Picture> decoded = decodeOther(file, fullSize);
    if (!decoded.ok())
        return aboutFile(path, decoded.message());
    return aboutFile(path, copyWhole(decoded->image(), target));
} catch (const std::bad_alloc&) {
    return noMemory(path);
}

Result<Picture> decodeMemory(QByteArrayView data, const DecodeOptions& options) try {
    if (data.isEmpty())
        return Error{emptyFileData()};
    if (looksLikeJpeg(data))
        return decodeJpeg(Input{nullptr, data}, options);
    QByteArray copy = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return decodeOther(buffer, options);
} catch (const std::bad_alloc&) {
    return noMemory();
}

Status decodeFileBytesInto(QByteArrayView data, const QString& path, QImage& target,
                           const DecodeOptions& options) try {
    if (data.isEmpty())
        return Error{emptyFileMessage(path)};
    if (looksLikeJpeg(data))
        return aboutFile(path, decodeJpegInto(Input{nullptr, data}, target, options));
    DecodeOptions fullSize = options;
    fullSize.minEdge = 0;
    QByteArray copy = QByteArray::fromRawData(data.data(), data.size());
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    const Result<Picture> decoded = decodeOther(buffer, fullSize);
    if (!decoded.ok())
        return aboutFile(path, decoded.message());
    return aboutFile(path, copyWhole(decoded->image(), target));
} catch (const std::bad_alloc&) {
    return noMemory(path);
}

Result<Picture> decodeFileBytes(QByteArrayView data, const QString& path,
                                const DecodeOptions& options) try {
    if (data.isEmpty())
        return Error{emptyFileMessage(path)};
    return aboutFile(path, decodeMemory(data, options));
} catch (const std::bad_alloc&) {
    return noMemory(path);
}

Result<Picture> decodeBitmap(const QString& path) {
    constexpr qint64 kMaxBytes = 1024 * 1024;
    constexpr int kMaxSide = 1024;
    QFile file;
    if (const Status opened = openRegularFile(file, path); !opened.ok())
        return Error{opened.message()};
    if (file.size() == 0)
        return Error{emptyFileMessage(path)};
    if (file.size() > kMaxBytes)
        return Error{notAPictureMessage(path)};
    QByteArray bytes = file.read(kMaxBytes);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    reader.setAutoDetectImageFormat(false);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (size.isEmpty() || size.width() > kMaxSide || size.height() > kMaxSide)
        return Error{notAPictureMessage(path)};
    const QImage image = reader.read();
    if (image.size() != size)
        return Error{notAPictureMessage(path)};
    return Picture::fromImage(image);
}

} // namespace triptona::imaging
