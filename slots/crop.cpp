#include "crop.h"

namespace triptona::subimages {

namespace {
// A picture over the pixels of a rectangle inside source, without copying:
// the new image reads the source's rows in place and keeps them alive.
// Writing to either side later detaches it (Qt's copy on write).
imaging::Picture sharedPart(const imaging::Picture& source, const CropRect& r) {
    const QImage& image = source.image();
    auto* keeper = new QImage(image); // holds a reference on the pixels
    const uchar* first = keeper->constBits() + qsizetype(r.top) * keeper->bytesPerLine() +
                         qsizetype(r.left) * qsizetype(sizeof(QRgb));
    const QImage part(
        first, r.width, r.height, keeper->bytesPerLine(), image.format(),
        [](void* info) { delete static_cast<QImage*>(info); }, keeper);
    return imaging::Picture::fromImage(part);
}
} // namespace

std::optional<Result<imaging::Picture>> cropPicture(const imaging::Picture& picture,
                                                    const CropRect& rect) {
    if (picture.isEmpty())
        return Result<imaging::Picture>(Error{imaging::kEmptyImageMessage});
    const auto r = normalisedToPicture(rect, QSize(picture.width(), picture.height()));
    if (!r)
        return std::nullopt;
    // After clipping, the new picture lies wholly inside the old one (its size
    // never exceeds right - left, bottom - top). A large part (a quarter of the
    // picture or more, the usual cut around a specimen) shares the photo's
    // pixels: copying 12 of 20 megapixels would take a tenth of the photo's
    // load time, while sharing keeps at most four times the part's memory. A
    // small part is copied so that the whole photo can be released.
    const qint64 whole = qint64(picture.width()) * picture.height();
    if (picture.image().format() == QImage::Format_RGB32 &&
        4 * qint64(r->width) * r->height >= whole)
        return Result<imaging::Picture>(sharedPart(picture, *r));
    return imaging::copyRect(picture, r->width, r->height, r->left, r->top, r->right, r->bottom);
}

Status writeSlotJpeg(const imaging::Picture& picture, const QString& path) {
    if (picture.isEmpty())
        return Error{imaging::kEmptyImageMessage};
    return imaging::encodeToFile(picture, path, imaging::EncodeOptions{100, 0});
}

} // namespace triptona::subimages
