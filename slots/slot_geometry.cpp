#include "slot_geometry.h"

#include "ui/pictureview.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace triptona::subimages {

float clampScalePercent(float percent) {
    // NaN and everything below the minimum end at the minimum.
    return percent >= kMinScalePercent ? percent : kMinScalePercent;
}

float fitScalePercent(QSize outerViewSize, QSize pictureSize) {
    const QSize inner(outerViewSize.width() - kFitMargin, outerViewSize.height() - kFitMargin);
    return clampScalePercent(static_cast<float>(100.0 * ui::fitScale(inner, pictureSize)));
}

long double viewFactorOf(float scalePercent) {
    return 100.0L / static_cast<long double>(scalePercent);
}

long long toPicturePixels(int viewDistance, long double viewFactor) {
    return static_cast<long long>(std::trunc(static_cast<long double>(viewDistance) * viewFactor));
}

CropRect selectionRect(QPoint press, QPoint release, float scalePercent) {
    const double f = 100.0 / static_cast<double>(scalePercent);
    const double x1 = press.x() * f;
    const double y1 = press.y() * f;
    const double x2 = release.x() * f;
    const double y2 = release.y() * f;
    // Corners and sizes are cut separately; the size is not right - left.
    CropRect r;
    r.left = static_cast<int>(std::trunc(x1));
    r.top = static_cast<int>(std::trunc(y1));
    r.right = static_cast<int>(std::trunc(x2));
    r.bottom = static_cast<int>(std::trunc(y2));
    r.width = static_cast<int>(std::trunc(x2 - x1));
    r.height = static_cast<int>(std::trunc(y2 - y1));
    return r;
}

namespace {
// One axis of normalisedToPicture: order, clip, size. False when nothing is left.
bool fitAxis(int& low, int& high, int& size, int extent) {
    if (low > high)
        std::swap(low, high);
    size = std::abs(size);
    bool clipped = false;
    if (low < 0) {
        low = 0;
        clipped = true;
    }
    if (high > extent) {
        high = extent;
        clipped = true;
    }
    if (clipped)
        size = high - low;
    return size > 0 && low < high;
}
} // namespace

std::optional<CropRect> normalisedToPicture(const CropRect& rect, QSize pictureSize) {
    CropRect r = rect;
    if (!fitAxis(r.left, r.right, r.width, pictureSize.width()) ||
        !fitAxis(r.top, r.bottom, r.height, pictureSize.height()))
        return std::nullopt;
    return r;
}

QSize clippedSelectionSize(QPoint start, QPoint end, long double factor, QSize extent) {
    const auto scaled = [factor](int v) { return static_cast<int>(toPicturePixels(v, factor)); };
    CropRect r{scaled(start.x()), scaled(start.y()),           scaled(end.x()),
               scaled(end.y()),   scaled(end.x() - start.x()), scaled(end.y() - start.y())};
    // A side beside the extent comes out negative here and counts as zero.
    fitAxis(r.left, r.right, r.width, extent.width());
    fitAxis(r.top, r.bottom, r.height, extent.height());
    return QSize(std::max(0, r.width), std::max(0, r.height));
}

std::optional<CropRect> parseRectText(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // The sizes as int, which the corners' difference need not be.
    const qint64 width = qint64(v[2]) - v[0];
    const qint64 height = qint64(v[3]) - v[1];
    constexpr qint64 kLimit = std::numeric_limits<int>::max();
    if (width < -kLimit || width > kLimit || height < -kLimit || height > kLimit)
        return std::nullopt;
    return CropRect{v[0], v[1], v[2], v[3], int(width), int(height)};
}

} // namespace triptona::subimages
