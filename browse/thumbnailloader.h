#pragma once
// Runs makeThumbnail for a list of pictures on the shared worker pool and
// hands every result to the thread the loader lives on (queued). A new request
// cancels what the previous one still has pending; results of a cancelled
// request are never delivered.

#include "thumbnailcache.h"

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <memory>

namespace triptona::browse {

// The worker pool every thumbnail job runs on (one thread per core).
QThreadPool& thumbnailPool();

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailLoader(QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    // The cache used by later requests (a default-constructed one is off).
    void setCache(const ThumbnailCache& cache) { cache_ = cache; }
    const ThumbnailCache& cache() const { return cache_; }

    // Queues one job per path, in order; index i of a result is paths[i].
    // Cancels the jobs of the previous request first.
    void request(const QStringList& paths, int pixelEdge);
    // Drops every pending job; nothing more of the current request arrives.
    void cancel();
    // Jobs of the current request whose result has not arrived yet.
    int pending() const { return pending_; }

signals:
    // A thumbnail arrived; a null image and a message when the picture could
    // not be read.
    void thumbnailReady(int index, const QImage& image, const QString& failure);
    // Every job of the current request has delivered its result.
    void finished();

private:
    struct Batch;
    struct Sink;
    void deliver(quint64 generation, int index, const QImage& image, const QString& failure);

    ThumbnailCache cache_;
    std::shared_ptr<Sink> sink_;
    std::shared_ptr<Batch> batch_;
    quint64 generation_ = 0;
    int pending_ = 0;
};

} // namespace triptona::browse
