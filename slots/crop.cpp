#include "crop.h"

#include "imaging/metadata.h"
#include <QCoreApplication>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Views)
};

} // namespace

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

Result<imaging::Picture> cropPicture(const imaging::Picture& picture, const CropRect& rect) {
    if (picture.isEmpty())
        return Error{imaging::kEmptyImageMessage};
    const auto r = normalisedToPicture(rect, QSize(picture.width(), picture.height()));
    if (!r)
        return refusal(Text::tr("Das Rechteck liegt außerhalb des Bildes (%1x%2)")
                           .arg(picture.width())
                           .arg(picture.height()));
    if (!imaging::fitsPixelCap(r->width, r->height))
        return Error{Text::tr("Der Ausschnitt wäre zu groß (%1).")
                         .arg(imaging::sizeBeyondCapText(r->width, r->height))};
    // A selection's size never exceeds its clipped corners, so its picture
    // lies inside the photo; a rectangle whose size does is copied, white
    // beyond the photo. A large part (a quarter of the picture or more, the
    // usual cut around a specimen) shares the photo's pixels: copying 12 of 20
    // megapixels would take a tenth of the photo's load time, while sharing
    // keeps at most four times the part's memory. A small part is copied so
    // that the whole photo can be released.
    const bool inside = qint64(r->left) + r->width <= picture.width() &&
                        qint64(r->top) + r->height <= picture.height();
    const qint64 whole = qint64(picture.width()) * picture.height();
    if (inside && picture.image().format() == QImage::Format_RGB32 &&
        4 * qint64(r->width) * r->height >= whole)
        return Result<imaging::Picture>(sharedPart(picture, *r));
    return imaging::copyRect(picture, r->width, r->height, r->left, r->top, r->right, r->bottom);
}

Status writeSlotJpeg(const imaging::Picture& picture, const QString& path, double pxPerMm) {
    if (picture.isEmpty())
        return Error{imaging::kEmptyImageMessage};
    return imaging::encodeToFile(picture, path, imaging::EncodeOptions{100, 0},
                                 {{QRect(0, 0, picture.width(), picture.height()), pxPerMm}});
}

double slotCalibration(QByteArrayView bytes, int width, int height) {
    return imaging::calibrationOf(imaging::readScales(bytes, width, height), width, height);
}

} // namespace triptona::subimages
