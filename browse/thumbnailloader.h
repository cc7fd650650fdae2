#pragma once
// Runs makeThumbnail for a list of pictures on the executor's thumbnail lane
// and hands every result to the thread the loader lives on (queued). Each job
// makes one thumbnail, the next the queue holds when it starts, and then
// posts its successor: the loader can re-order the queue at any time, so the
// pictures on screen are made first. A new request cancels what the previous
// one still has pending; results of a cancelled request are never delivered.
// The loader's end waits for the thumbnails being made.

#include "thumbnailcache.h"

#include "core/executor.h"
#include "core/result.h"

#include <QImage>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

namespace triptona::browse {

// Sort key of the job at position pos when positions first..last are on screen
// and the user last scrolled by direction (> 0 towards higher positions, < 0
// towards lower ones, 0 unknown): smaller keys are made first. On screen come
// first (top to bottom), then the next screenful in the scroll direction
// (downwards when unknown), then the rest by their distance from the screen.
std::pair<int, int> thumbnailPriority(int pos, int first, int last, int direction);

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    // What a job runs; makeThumbnail unless a test puts its own in.
    using MakeFunction =
        std::function<Result<QImage>(const QString& path, int pixelEdge, const ThumbnailCache&)>;

    explicit ThumbnailLoader(QObject* parent = nullptr);
    ~ThumbnailLoader() override;

    // Used by later requests; called on the workers, so it must be thread-safe.
    void setMakeFunction(MakeFunction make) { make_ = std::move(make); }

    // The cache used by later requests (a default-constructed one is off).
    void setCache(const ThumbnailCache& cache) { cache_ = cache; }
    const ThumbnailCache& cache() const { return cache_; }

    // Queues one job per path; index i of a result is paths[i]. positions[i]
    // is where the picture stands in the list the user sees (i when positions
    // is empty); prioritise() speaks of these. Until then jobs run in order.
    // Cancels the jobs of the previous request first.
    void request(const QStringList& paths, int pixelEdge, const QList<int>& positions = {});
    // Re-orders the jobs not started yet by thumbnailPriority(); takes effect
    // for the next job any worker takes.
    void prioritise(int firstVisible, int lastVisible, int direction);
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
    // Posts a job that makes the batch's next thumbnail under token.
    void postNext(const std::shared_ptr<Batch>& batch, const CancelToken& token);
    void deliver(quint64 generation, int index, const QImage& image, const QString& failure);

    ThumbnailCache cache_;
    MakeFunction make_;
    std::shared_ptr<Batch> batch_;
    quint64 generation_ = 0;
    int pending_ = 0;
    JobGroup jobs_{Lane::Thumbnails};
};

} // namespace triptona::browse
