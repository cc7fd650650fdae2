#include "thumbnailloader.h"

#include "thumbnailer.h"

#include <QMetaObject>
#include <QMutex>

#include <algorithm>
#include <vector>

namespace triptona::browse {

std::pair<int, int> thumbnailPriority(int pos, int first, int last, int direction) {
    if (pos >= first && pos <= last)
        return {0, pos - first};
    const int span = std::max(1, last - first + 1);
    const int distance = pos < first ? first - pos : pos - last;
    const bool ahead = direction < 0 ? pos < first : pos > last;
    if (ahead && distance <= span)
        return {1, distance};
    return {2, distance};
}

// What every job of one request shares, with the queue its jobs take from.
struct ThumbnailLoader::Batch {
    CancelToken token; // cancelled with the request
    quint64 generation = 0;
    int pixelEdge = 0;
    ThumbnailCache cache;
    MakeFunction make;
    QStringList paths;
    QMutex mutex;
    std::vector<int> queue; // job indices, the next one at the back
    QList<int> positions;   // list position of each job

    // The next job, or -1 when none is left or the request is over.
    int take() {
        QMutexLocker lock(&mutex);
        if (token.cancelled() || queue.empty())
            return -1;
        const int index = queue.back();
        queue.pop_back();
        return index;
    }
};

ThumbnailLoader::ThumbnailLoader(QObject* parent) : QObject(parent) {}

ThumbnailLoader::~ThumbnailLoader() {
    // No job outlives the loader: it delivers to this object.
    cancel();
    jobs_.wait();
}

void ThumbnailLoader::cancel() {
    if (batch_)
        batch_->token.cancel();
    jobs_.cancel();
    batch_.reset();
    ++generation_;
    pending_ = 0;
}

void ThumbnailLoader::prioritise(int firstVisible, int lastVisible, int direction) {
    if (!batch_)
        return;
    Batch& batch = *batch_;
    QMutexLocker lock(&batch.mutex);
    // Largest key first: the queue is taken from the back.
    std::stable_sort(batch.queue.begin(), batch.queue.end(), [&](int a, int b) {
        const int posA = batch.positions.at(a);
        const int posB = batch.positions.at(b);
        return std::pair(thumbnailPriority(posA, firstVisible, lastVisible, direction), posA) >
               std::pair(thumbnailPriority(posB, firstVisible, lastVisible, direction), posB);
    });
}

void ThumbnailLoader::request(const QStringList& paths, int pixelEdge,
                              const QList<int>& positions) {
    cancel();
    if (paths.isEmpty())
        return;
    auto batch = std::make_shared<Batch>();
    batch->generation = generation_;
    batch->pixelEdge = pixelEdge;
    batch->cache = cache_;
    batch->paths = paths;
    batch_ = batch;
    pending_ = static_cast<int>(paths.size());

    batch->make = make_ ? make_ : MakeFunction(makeThumbnail);
    const int count = static_cast<int>(paths.size());
    for (int i = 0; i < count; ++i)
        batch->positions << (positions.size() == count ? positions.at(i) : i);
    for (int i = count - 1; i >= 0; --i)
        batch->queue.push_back(i);

    // As many chains of jobs as the lane runs at once; each job takes the
    // next picture when it starts, so a later prioritise() reaches every
    // picture not started.
    const int chains = std::min(count, jobs_.executor().budget().limit(Lane::Thumbnails));
    for (int c = 0; c < chains; ++c)
        postNext(batch, batch->token);
}

void ThumbnailLoader::postNext(const std::shared_ptr<Batch>& batch, const CancelToken& token) {
    // Refused once the request is cancelled; the loader waits for the running
    // job at its end, so the job may use it.
    jobs_.post(token, [this, batch](const CancelToken& job) {
        const int i = batch->take();
        if (i < 0)
            return;
        Result<QImage> thumb = batch->make(batch->paths.at(i), batch->pixelEdge, batch->cache);
        if (job.cancelled())
            return;
        QImage image = thumb.ok() ? thumb.value() : QImage();
        QString failure = thumb.ok() ? QString() : thumb.message();
        const quint64 generation = batch->generation;
        QMetaObject::invokeMethod(
            this,
            [this, generation, i, image = std::move(image), failure = std::move(failure)] {
                deliver(generation, i, image, failure);
            },
            Qt::QueuedConnection);
        postNext(batch, job);
    });
}

void ThumbnailLoader::deliver(quint64 generation, int index, const QImage& image,
                              const QString& failure) {
    if (generation != generation_)
        return; // a result of a request that was cancelled meanwhile
    emit thumbnailReady(index, image, failure);
    if (generation != generation_)
        return; // a receiver started a new request
    if (--pending_ == 0) {
        batch_.reset();
        emit finished();
    }
}

} // namespace triptona::browse
