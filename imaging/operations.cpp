// Pixel operations on pictures: resample, rotate, copy a rectangle, place,
// draw text, sharpen. Each returns a new picture and leaves its input alone.

#include "imaging/imaging.h"
#include "imaging/orientation.h"
#include "imaging/picture_memory.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Pictures)
};

} // namespace

namespace triptona::imaging {

using detail::outOfMemory;

namespace {

Error emptyInput() { return Error{kEmptyImageMessage}; }

Error badSize(qint64 width, qint64 height) {
    return Error{Text::tr("Ungültige Bildgröße %1 x %2 Pixel").arg(width).arg(height)};
}

// The picture's pixels in the layer's format (callers may have changed it
// through mutableImage()).
QImage rgb32(const Picture& picture) {
    const QImage& image = picture.image();
    return image.format() == QImage::Format_RGB32 ? image
                                                  : image.convertToFormat(QImage::Format_RGB32);
}

Result<Picture> wrap(const QImage& image, qint64 width, qint64 height) {
    if (image.isNull())
        return outOfMemory(width, height);
    return Picture::fromImage(image);
}

} // namespace

Result<Picture> resample(const Picture& picture, int width, int height) {
    if (picture.isEmpty())
        return emptyInput();
    if (width <= 0 || height <= 0 || qint64(width) * height > kDefaultPixelCap)
        return badSize(width, height);
    if (width == picture.width() && height == picture.height())
        return picture;
    // Qt's smooth scaling averages every source pixel that falls into a target
    // pixel when it reduces (an area filter) and interpolates when it enlarges,
    // so large reductions do not alias and need no pre-shrink.
    const QImage scaled =
        rgb32(picture).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return wrap(scaled, width, height);
}

Result<Picture> rotate(const Picture& picture, double degrees) {
    if (picture.isEmpty())
        return emptyInput();
    if (!std::isfinite(degrees))
        return Error{Text::tr("Ungültiger Drehwinkel")};
    const QImage src = rgb32(picture);
    if (std::fmod(degrees, 90.0) == 0.0) {
        // Quarter turns move pixels only: exact, and undone by the opposite turn.
        const int quarters = int(std::fmod(degrees / 90.0, 4.0) + 4) % 4; // anticlockwise
        static constexpr int kOrientationFor[4] = {1, 8, 3, 6};
        if (quarters == 0)
            return picture;
        const QImage turned = detail::applyOrientation(src, kOrientationFor[quarters]);
        return wrap(turned, src.height(), src.width());
    }
    // Other angles: a smooth transform into the bounding box; the corners it
    // leaves transparent become white. QTransform turns clockwise for a positive
    // angle on a y-down picture, so anticlockwise is the negative angle.
    const PixelSize box = rotatedSize(src.width(), src.height(), degrees);
    if (!fitsPixelCap(box.width, box.height))
        return Error{Text::tr("Das gedrehte Bild wäre zu groß (%1).")
                         .arg(sizeBeyondCapText(box.width, box.height))};
    QTransform turn;
    turn.rotate(-degrees);
    const QImage turned = src.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              .transformed(turn, Qt::SmoothTransformation);
    if (turned.isNull())
        return outOfMemory(box.width, box.height);
    QImage out(turned.size(), QImage::Format_RGB32);
    if (out.isNull())
        return outOfMemory(turned.width(), turned.height());
    for (int y = 0; y < out.height(); ++y) {
        const auto* s = reinterpret_cast<const QRgb*>(turned.constScanLine(y));
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Premultiplied: colour + white * (1 - alpha).
            const int rest = 255 - qAlpha(s[x]);
            d[x] = qRgb(std::min(255, qRed(s[x]) + rest), std::min(255, qGreen(s[x]) + rest),
                        std::min(255, qBlue(s[x]) + rest));
        }
    }
    return Picture::fromImage(out);
}

Result<Picture> copyRect(const Picture& picture, int width, int height, int left, int top,
                         int right, int bottom) {
    if (picture.isEmpty())
        return emptyInput();
    if (width < 0 || height < 0)
        return badSize(width, height);
    if (width == 0 || height == 0) {
        width = picture.width();
        height = picture.height();
    }
    if (qint64(width) * height > kDefaultPixelCap)
        return badSize(width, height);
    QRect rect;
    if (left == 0 && top == 0 && right == 0 && bottom == 0)
        rect = QRect(0, 0, picture.width(), picture.height());
    else // right and bottom are exclusive: (40, 80, 1240, 1280) is 1200 x 1200
        rect = QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                     QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
    rect = rect.intersected(QRect(0, 0, picture.width(), picture.height()));
    // A rectangle without pixels (a click without a drag, or one wholly beside
    // the picture) copies nothing: the caller keeps its picture.
    if (rect.isEmpty())
        return Error{Text::tr("Der Ausschnitt enthält keine Bildpunkte")};
    Picture out = Picture::filled(width, height);
    if (out.isEmpty())
        return outOfMemory(width, height);
    const QImage src = rgb32(picture);
    QImage& dst = out.mutableImage();
    const int w = std::min(width, rect.width());
    const int h = std::min(height, rect.height());
    for (int y = 0; y < h; ++y)
        std::memcpy(dst.scanLine(y),
                    src.constScanLine(rect.top() + y) + size_t(rect.left()) * sizeof(QRgb),
                    size_t(w) * sizeof(QRgb));
    return out;
}

Result<Picture> place(const Picture& canvas, const Picture& part, int x, int y) {
    if (canvas.isEmpty() || part.isEmpty())
        return emptyInput();
    Picture out = Picture::fromImage(rgb32(canvas));
    const QRect target = QRect(x, y, part.width(), part.height())
                             .intersected(QRect(0, 0, canvas.width(), canvas.height()));
    if (target.isEmpty())
        return out;
    const QImage src = rgb32(part);
    QImage& dst = out.mutableImage(); // detaches from the caller's canvas here
    if (dst.isNull())
        return outOfMemory(canvas.width(), canvas.height());
    for (int row = target.top(); row <= target.bottom(); ++row)
        std::memcpy(dst.scanLine(row) + size_t(target.left()) * sizeof(QRgb),
                    src.constScanLine(row - y) + size_t(target.left() - x) * sizeof(QRgb),
                    size_t(target.width()) * sizeof(QRgb));
    return out;
}

namespace {

const QString kNoGuiMessage = Text::tr("Text kann ohne QGuiApplication nicht gezeichnet werden");

// The system's dialog font at 8 pt, that is 11 pixels at 96 dpi, given in
// pixels so that the stamp does not change with the screen's resolution.
QFont textFont() {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(11);
    return font;
}

// The text as the one line that is drawn.
QString singleLine(const QString& text) {
    QString line = text;
    return line.replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '));
}

bool haveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

} // namespace

Result<int> textWidth(const QString& text) {
    if (!haveGui())
        return Error{kNoGuiMessage};
    return QFontMetrics(textFont()).horizontalAdvance(singleLine(text));
}

Result<Picture> drawText(const Picture& picture, int x, int y, const QString& text) {
    if (picture.isEmpty())
        return emptyInput();
    if (!haveGui())
        return Error{kNoGuiMessage};
    Picture out = Picture::fromImage(rgb32(picture));
    if (text.isEmpty())
        return out;
    const QFont font = textFont();
    const QString line = singleLine(text);
    const QFontMetrics metrics(font);
    const QRect box(x, y, metrics.horizontalAdvance(line), metrics.height());
    QImage& image = out.mutableImage();
    QPainter painter(&image);
    painter.setFont(font);
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
    painter.end();
    return out;
}

Result<QSize> textSize(const QString& text) {
    if (!haveGui())
        return Error{kNoGuiMessage};
    const QFontMetrics metrics(textFont());
    return QSize(metrics.horizontalAdvance(singleLine(text)), metrics.height());
}

Result<Picture> drawScaleBars(const Picture& picture, const std::vector<ScaleBarShape>& bars) {
    if (picture.isEmpty())
        return emptyInput();
    if (!haveGui())
        return Error{kNoGuiMessage};
    Picture out = Picture::fromImage(rgb32(picture));
    if (bars.empty())
        return out;
    const QFont font = textFont();
    const QFontMetrics metrics(font);
    QImage& image = out.mutableImage();
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const ScaleBarShape& bar : bars) {
        painter.fillRect(bar.box, Qt::white);
        const QString line = singleLine(bar.label);
        painter.drawText(
            QRect(bar.labelAt, QSize(metrics.horizontalAdvance(line), metrics.height())),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, line);
        painter.fillRect(bar.bar, Qt::black);
    }
    painter.end();
    return out;
}

Result<Picture> sharpen(const Picture& picture, int strength) {
    if (picture.isEmpty())
        return emptyInput();
    if (strength <= 0)
        return picture;
    // Unsharp mask over the 3 x 3 neighbourhood: out = p + a * (p - mean of the
    // 8 neighbours) with a = strength / 2, so strength 2 adds the full detail
    // once. Edge pixels repeat the border.
    const QImage src = rgb32(picture);
    const int w = src.width();
    const int h = src.height();
    QImage out(w, h, QImage::Format_RGB32);
    if (out.isNull())
        return outOfMemory(w, h);
    // Per row: the column sums of the three rows (each channel in its own
    // 16-bit lane of a 64-bit word), then each pixel's 3 x 3 sum from three
    // neighbouring column sums.
    std::vector<quint64> columns(size_t(w) + 2);
    auto lanes = [](QRgb c) {
        return quint64(qRed(c)) << 32 | quint64(qGreen(c)) << 16 | quint64(qBlue(c));
    };
    for (int y = 0; y < h; ++y) {
        const auto* up = reinterpret_cast<const QRgb*>(src.constScanLine(std::max(0, y - 1)));
        const auto* mid = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        const auto* down = reinterpret_cast<const QRgb*>(src.constScanLine(std::min(h - 1, y + 1)));
        for (int x = 0; x < w; ++x)
            columns[size_t(x) + 1] = lanes(up[x]) + lanes(mid[x]) + lanes(down[x]);
        columns[0] = columns[1]; // the border repeats
        columns[size_t(w) + 1] = columns[size_t(w)];
        auto* d = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const quint64 all =
                columns[size_t(x)] + columns[size_t(x) + 1] + columns[size_t(x) + 2];
            const QRgb p = mid[x];
            auto channel = [&](int shift, int value) {
                const int sum = int((all >> shift) & 0xFFFF) - value; // the 8 neighbours
                // p + (strength / 2) * (p - sum / 8), rounded half away from zero
                const int detail = strength * (8 * value - sum);
                const int result =
                    value + (detail >= 0 ? (detail + 8) / 16 : -((-detail + 8) / 16));
                return std::clamp(result, 0, 255);
            };
            d[x] = qRgb(channel(32, qRed(p)), channel(16, qGreen(p)), channel(0, qBlue(p)));
        }
    }
    return Picture::fromImage(out);
}

} // namespace triptona::imaging
