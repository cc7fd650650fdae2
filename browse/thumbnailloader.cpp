#include "thumbnailloader.h"

#include "thumbnailer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QRunnable>

#include <algorithm>
#include <atomic>
#include <vector>

namespace triptona::browse {

namespace {

// Set when the pool is drained at exit: workers then take no further job.
std::atomic<bool> poolClosing{false};

// Runs while the application object is destroyed, before static objects go:
// jobs not started are dropped and the running ones finish while Qt's image
// readers still exist. Left to the pool's own destructor, a job still decoding
// at exit would run after them and crash.
void drainThumbnailPool() {
    poolClosing = true;
    thumbnailPool().clear();
    thumbnailPool().waitForDone();
}

} // namespace

QThreadPool& thumbnailPool() {
    static QThreadPool pool;
    static const bool drainedAtExit = [] {
        qAddPostRoutine(drainThumbnailPool);
        return true;
    }();
    (void)drainedAtExit;
    return pool;
}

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

// What every job of one request shares, with the queue its workers pull from.
struct ThumbnailLoader::Batch {
    std::atomic<bool> cancelled{false};
    quint64 generation = 0;
    int pixelEdge = 0;
    ThumbnailCache cache;
    MakeFunction make;
    QMutex mutex;
    std::vector<int> queue; // job indices, the next one at the back
    QList<int> positions;   // list position of each job

    // The next job, or -1 when none is left or the request is over.
    int take() {
        QMutexLocker lock(&mutex);
        if (cancelled || poolClosing || queue.empty())
            return -1;
        const int index = queue.back();
        queue.pop_back();
        return index;
    }
};

// The loader as the workers see it: cleared under the lock when the loader
// goes away, so no worker posts to a destroyed object.
struct ThumbnailLoader::Sink {
    QMutex mutex;
    ThumbnailLoader* target = nullptr;
};

namespace {

class ThumbnailJob : public QRunnable {
public:
    using Work = std::function<void()>;
    explicit ThumbnailJob(Work work) : work_(std::move(work)) { setAutoDelete(true); }
    void run() override { work_(); }

private:
    Work work_;
};

} // namespace

ThumbnailLoader::ThumbnailLoader(QObject* parent)
    : QObject(parent), sink_(std::make_shared<Sink>()) {
    sink_->target = this;
}

ThumbnailLoader::~ThumbnailLoader() {
    cancel();
    QMutexLocker lock(&sink_->mutex);
    sink_->target = nullptr;
}

void ThumbnailLoader::cancel() {
    if (batch_)
        batch_->cancelled = true;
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
    batch_ = batch;
    pending_ = static_cast<int>(paths.size());

    batch->make = make_ ? make_ : MakeFunction(makeThumbnail);
    const int count = static_cast<int>(paths.size());
    for (int i = 0; i < count; ++i)
        batch->positions << (positions.size() == count ? positions.at(i) : i);
    for (int i = count - 1; i >= 0; --i)
        batch->queue.push_back(i);

    // A few long-lived workers pull from the queue instead of one pool job per
    // picture, so a later prioritise() still reaches every job not started.
    const int workers = std::min(count, std::max(1, thumbnailPool().maxThreadCount()));
    std::shared_ptr<Sink> sink = sink_;
    for (int w = 0; w < workers; ++w) {
        thumbnailPool().start(new ThumbnailJob([batch, sink, paths] {
            for (int i = batch->take(); i >= 0; i = batch->take()) {
                Result<QImage> thumb = batch->make(paths.at(i), batch->pixelEdge, batch->cache);
                if (batch->cancelled)
                    return;
                QImage image = thumb.ok() ? thumb.value() : QImage();
                QString failure = thumb.ok() ? QString() : thumb.message();
                QMutexLocker lock(&sink->mutex);
                if (!sink->target)
                    return;
                ThumbnailLoader* loader = sink->target;
                const quint64 generation = batch->generation;
                QMetaObject::invokeMethod(
                    loader,
                    [loader, generation, i, image = std::move(image),
                     failure = std::move(failure)] {
                        loader->deliver(generation, i, image, failure);
                    },
                    Qt::QueuedConnection);
            }
        }));
    }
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
