#include "slot_geometry.h"

#include <QLocale>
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
    // The fit of ui::fitScale (the combined view's) on the inner size, computed
    // here in the same double precision: this library knows no widgets.
    const double fx = double(outerViewSize.width() - kFitMargin) / pictureSize.width();
    const double fy = double(outerViewSize.height() - kFitMargin) / pictureSize.height();
    return clampScalePercent(static_cast<float>(100.0 * std::min(fx, fy)));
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

std::optional<double> parseAngle(const QString& text) {
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = locale.toDouble(text, &ok);
    if (!ok) {
        // A full stop where the user's format has a comma (or the other way
        // round) is a decimal point too: "12.5" and "12,5" alike. With more
        // than one of them it is no number.
        QString t = text.trimmed();
        if (t.count(QLatin1Char(',')) + t.count(QLatin1Char('.')) <= 1) {
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            QLocale c = QLocale::c();
            c.setNumberOptions(QLocale::RejectGroupSeparator);
            value = c.toDouble(t, &ok);
        }
    }
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace triptona::subimages
