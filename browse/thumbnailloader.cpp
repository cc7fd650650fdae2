#include "thumbnailloader.h"

#include "thumbnailer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QPointer>
#include <QRunnable>

#include <atomic>

namespace triptona::browse {

namespace {

// Runs while the application object is destroyed, before static objects go:
// jobs not started are dropped and the running ones finish while Qt's image
// readers still exist. Left to the pool's own destructor, a job still decoding
// at exit would run after them and crash.
void drainThumbnailPool() {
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

// What every job of one request shares.
struct ThumbnailLoader::Batch {
    std::atomic<bool> cancelled{false};
    quint64 generation = 0;
    int pixelEdge = 0;
    ThumbnailCache cache;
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

void ThumbnailLoader::request(const QStringList& paths, int pixelEdge) {
    cancel();
    if (paths.isEmpty())
        return;
    auto batch = std::make_shared<Batch>();
    batch->generation = generation_;
    batch->pixelEdge = pixelEdge;
    batch->cache = cache_;
    batch_ = batch;
    pending_ = static_cast<int>(paths.size());

    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths.at(i);
        std::shared_ptr<Sink> sink = sink_;
        thumbnailPool().start(new ThumbnailJob([batch, sink, path, i] {
            if (batch->cancelled)
                return;
            Result<QImage> thumb = makeThumbnail(path, batch->pixelEdge, batch->cache);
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
                [loader, generation, i, image = std::move(image), failure = std::move(failure)] {
                    loader->deliver(generation, i, image, failure);
                },
                Qt::QueuedConnection);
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
