#include "part_drawing.h"

#include "core/executor.h"

#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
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

// A part whose slot file is a plain JPEG of exactly its placed size, wholly
// on the canvas, is decoded straight into its rectangle: no picture of its own
// is held.
bool decodesInPlace(const SlotSize& source, const PartPlacement& placement, const Region& region) {
    return source.plainJpeg && source.width == placement.width &&
           source.height == placement.height && region.offset.isNull() &&
           region.image.width() == placement.width && region.image.height() == placement.height;
}

// region's image must not be shared with another QImage: writing through a
// shared one would copy it instead of writing into the canvas.
Status drawPart(Region& region, const imaging::PictureFile& file, const SlotSize& source,
                const PartPlacement& placement) {
    if (decodesInPlace(source, placement, region))
        return imaging::decodePictureFileInto(file, region.image);
    Result<imaging::Picture> decoded = decodePart(file, source, placement);
    if (!decoded.ok())
        return decoded.error();
    imaging::Picture part = std::move(decoded).value();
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

// One part to draw: its rectangle of the canvas and whether it holds a
// decoded picture of its own while it is drawn.
struct Job {
    std::size_t slot = 0;
    Region region;
    bool holdsPicture = false;
    bool taken = false;
};

// Hands the parts to the workers. Parts that hold a picture go to the calling
// thread alone, one after the other, so the composition never holds more than
// one decoded part, as when it drew one part after the other, and its large
// buffers come from the calling thread's heap as before (a buffer freed on
// another thread stayed in that thread's malloc arena: 19 MB more at the peak
// and slower, measured). Parts decoded in place run beside them on the other
// workers. After a failure only parts earlier in slot order are still drawn:
// their failure would be the one to report.
class JobQueue {
public:
    explicit JobQueue(std::vector<Job> jobs) : jobs_(std::move(jobs)) {}

    // The next part for this worker, nullptr when none is left for it. The
    // calling thread takes parts that hold a picture first.
    Job* take(bool callingThread) {
        const std::lock_guard lock(mutex_);
        for (const bool holding : {true, false}) {
            if (holding && !callingThread)
                continue;
            for (Job& job : jobs_)
                if (!job.taken && job.holdsPicture == holding && job.slot <= lastToDraw_) {
                    job.taken = true;
                    return &job;
                }
        }
        return nullptr;
    }

    void failed(const Job& job) {
        const std::lock_guard lock(mutex_);
        lastToDraw_ = std::min(lastToDraw_, job.slot);
    }

private:
    std::mutex mutex_;
    std::vector<Job> jobs_;
    std::size_t lastToDraw_ = std::numeric_limits<std::size_t>::max();
};

} // namespace

Result<imaging::Picture> decodePart(const imaging::PictureFile& file, const SlotSize& source,
                                    const PartPlacement& placement) {
    imaging::DecodeOptions options;
    options.minEdge = decodeMinEdge(source, placement);
    Result<imaging::Picture> picture = imaging::decodePictureFile(file, options);
    // Only rounding could make the scaled picture fall short; then full size.
    if (picture.ok() && options.minEdge > 0 &&
        (picture->width() < placement.width || picture->height() < placement.height))
        picture = imaging::decodePictureFile(file);
    return picture;
}

Status drawParts(imaging::Picture& canvas, const std::array<imaging::PictureFile, 3>& files,
                 const SlotSizes& sizes, const Layout& layout, int workers) {
    QImage& image = canvas.mutableImage();
    const CanvasPixels pixels{image.bits(), image.bytesPerLine(), image.rect()};
    std::vector<Job> jobs;
    for (std::size_t i = 0; i < layout.parts.size(); ++i) {
        const PartPlacement& placement = layout.parts[i];
        if (!placement.present)
            continue;
        Region region = regionOf(pixels, placement);
        const bool inPlace = decodesInPlace(sizes[i], placement, region);
        jobs.push_back({i, std::move(region), !inPlace});
    }
    // Helpers only draw parts decoded in place.
    const auto inPlace = static_cast<std::size_t>(
        std::count_if(jobs.begin(), jobs.end(), [](const Job& job) { return !job.holdsPicture; }));
    const std::size_t threads = std::min<std::size_t>(
        static_cast<std::size_t>(std::max(workers, 1)), std::min(jobs.size(), 1 + inPlace));

    std::array<Status, 3> results;
    JobQueue queue(std::move(jobs));
    auto work = [&](bool callingThread) {
        while (Job* job = queue.take(callingThread)) {
            results[job->slot] =
                drawPart(job->region, files[job->slot], sizes[job->slot], layout.parts[job->slot]);
            if (!results[job->slot].ok())
                queue.failed(*job);
        }
    };
    {
        // The helpers run on the executor's composition lane. When the
        // calling thread is done, every part is taken: the group's end drops
        // a helper that has not started and waits for a running one.
        JobGroup helpers(Lane::Composition);
        for (std::size_t t = 1; t < threads; ++t)
            helpers.post([&work](const CancelToken&) { work(false); });
        work(true);
    }
    for (const Status& status : results)
        if (!status.ok())
            return status;
    return {};
}

} // namespace triptona::combine
