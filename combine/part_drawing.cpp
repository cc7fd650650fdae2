#include "part_drawing.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace triptona::combine {

namespace {

// The canvas's pixels, taken once on the calling thread: workers write
// through this and never call the canvas's own (not thread-safe) methods.
struct CanvasPixels {
    uchar* bits = nullptr;
    qsizetype bytesPerLine = 0;
    QRect bounds;
};

// The part of the placement's rectangle that lies on the canvas, as an image
// over the canvas's own pixels (no copy), and where it starts in the placement.
struct Region {
    QImage image;
    QPoint offset;
};

Region regionOf(const CanvasPixels& canvas, const PartPlacement& placement) {
    const QRect rect =
        QRect(placement.x, placement.y, placement.width, placement.height) & canvas.bounds;
    if (rect.isEmpty())
        return {};
    uchar* first = canvas.bits + rect.top() * canvas.bytesPerLine +
                   static_cast<qsizetype>(rect.left()) * qsizetype(sizeof(QRgb));
    return {QImage(first, rect.width(), rect.height(), canvas.bytesPerLine, QImage::Format_RGB32),
            QPoint(rect.left() - placement.x, rect.top() - placement.y)};
}

// Copies the part's pixels that fall into the region, row by row.
void copyInto(Region& region, const QImage& part) {
    const int width = std::min(region.image.width(), part.width() - region.offset.x());
    const int height = std::min(region.image.height(), part.height() - region.offset.y());
    if (width <= 0 || height <= 0)
        return;
    const std::size_t bytes = static_cast<std::size_t>(width) * sizeof(QRgb);
    for (int row = 0; row < height; ++row) {
        const auto* from =
            reinterpret_cast<const QRgb*>(part.constScanLine(row + region.offset.y())) +
            region.offset.x();
        std::memcpy(region.image.scanLine(row), from, bytes);
    }
}

// Enlarges the part into its rectangle in one pass (bilinear, as Qt's smooth
// scaling enlarges), without an enlarged copy of the part: the copy would be
// the largest buffer of the composition besides the canvas.
void drawEnlarged(Region& region, const QImage& part, const PartPlacement& placement) {
    QPainter painter(&region.image);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(
        QRect(-region.offset.x(), -region.offset.y(), placement.width, placement.height), part);
}

Status drawPart(const CanvasPixels& canvas, const QString& file, const SlotSize& source,
                const PartPlacement& placement) {
    Result<imaging::Picture> decoded = decodePart(file, source, placement);
    if (!decoded.ok())
        return decoded.error();
    imaging::Picture part = std::move(decoded).value();
    Region region = regionOf(canvas, placement);
    if (part.width() == placement.width && part.height() == placement.height) {
        if (!region.image.isNull())
            copyInto(region, part.image());
        return {};
    }
    if (part.width() <= placement.width && part.height() <= placement.height) {
        if (part.isEmpty())
            return Error{imaging::kEmptyImageMessage};
        if (!region.image.isNull())
            drawEnlarged(region, part.image(), placement);
        return {};
    }
    Result<imaging::Picture> resampled = imaging::resample(part, placement.width, placement.height);
    part = {}; // the decoded part is not needed beside its resampled copy
    if (!resampled.ok())
        return resampled.error();
    if (!region.image.isNull())
        copyInto(region, resampled->image());
    return {};
}

} // namespace

Result<imaging::Picture> decodePart(const QString& file, const SlotSize& source,
                                    const PartPlacement& placement) {
    imaging::DecodeOptions options;
    options.minEdge = decodeMinEdge(source, placement);
    Result<imaging::Picture> picture = imaging::decode(file, options);
    // Only rounding could make the scaled picture fall short; then full size.
    if (picture.ok() && options.minEdge > 0 &&
        (picture->width() < placement.width || picture->height() < placement.height))
        picture = imaging::decode(file);
    return picture;
}

Status drawParts(imaging::Picture& canvas, const std::array<QString, 3>& files,
                 const SlotSizes& sizes, const Layout& layout, int workers) {
    std::vector<std::size_t> present;
    for (std::size_t i = 0; i < layout.parts.size(); ++i)
        if (layout.parts[i].present)
            present.push_back(i);
    QImage& image = canvas.mutableImage();
    const CanvasPixels pixels{image.bits(), image.bytesPerLine(), image.rect()};

    // Each worker takes the next part in slot order, so that no more than
    // `workers` decoded parts exist at a time.
    // After a failure no further part is taken: every part not yet taken
    // comes later in slot order, so its result could not be the one reported.
    std::array<Status, 3> results;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    auto work = [&] {
        for (std::size_t k = next++; k < present.size() && !failed; k = next++) {
            const std::size_t i = present[k];
            results[i] = drawPart(pixels, files[i], sizes[i], layout.parts[i]);
            if (!results[i].ok())
                failed = true;
        }
    };
    const std::size_t helpers =
        std::min<std::size_t>(static_cast<std::size_t>(std::max(workers, 1)), present.size());
    {
        std::vector<std::jthread> threads;
        for (std::size_t t = 1; t < helpers; ++t)
            threads.emplace_back(work);
        work();
    }
    for (const Status& status : results)
        if (!status.ok())
            return status;
    return {};
}

} // namespace triptona::combine
