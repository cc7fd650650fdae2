// Sizes checked against the pixel cap before anything is allocated, and the
// extensions of the picture types the program reads.

#include "imaging/imaging.h"

#include <QCoreApplication>
#include <QPolygonF>
#include <QTransform>

#include <cmath>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Pictures)
};

} // namespace

namespace triptona::imaging {

const QStringList& readableExtensions() {
    static const QStringList extensions{QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                        QStringLiteral("jpe"),  QStringLiteral("heic"),
                                        QStringLiteral("heif"), QStringLiteral("tif"),
                                        QStringLiteral("tiff"), QStringLiteral("png")};
    return extensions;
}

bool fitsPixelCap(qint64 width, qint64 height, qint64 maxPixels) {
    if (width < 0 || height < 0)
        return false;
    return width == 0 || height <= maxPixels / width;
}

QString sizeBeyondCapText(qint64 width, qint64 height, qint64 maxPixels) {
    return Text::tr("%1 x %2 Pixel; höchstens %3 Megapixel")
        .arg(width)
        .arg(height)
        .arg(maxPixels / 1000000);
}

PixelSize rotatedSize(int width, int height, double degrees) {
    if (!std::isfinite(degrees))
        return {};
    if (std::fmod(degrees, 90.0) == 0.0) {
        const bool sideways = int(std::fmod(std::fabs(degrees) / 90.0, 2.0)) == 1;
        return sideways ? PixelSize{height, width} : PixelSize{width, height};
    }
    // As QImage::transformed sizes its result: the turned corners' bounding
    // box, its edges moved out to whole pixels (QRectF::toAlignedRect, but
    // without its int range).
    QTransform turn;
    turn.rotate(-degrees);
    const QRectF box = turn.map(QPolygonF(QRectF(0, 0, width, height))).boundingRect();
    const auto left = qint64(std::floor(box.left()));
    const auto top = qint64(std::floor(box.top()));
    const auto right = qint64(std::ceil(box.right()));
    const auto bottom = qint64(std::ceil(box.bottom()));
    return {right - left, bottom - top};
}

} // namespace triptona::imaging
