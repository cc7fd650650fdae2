// Which thumbnails are made first, and how many stay in memory while scrolling.
#include "browse/thumbnailloader.h"
#include "browse/widgets/thumbnailview.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

#include <QFileInfo>
#include <QMutex>
#include <QScrollBar>
#include <QSemaphore>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::browse;
using triptona::test::TempDir;
using triptona::test::waitUntil;

namespace {

// A stand-in for makeThumbnail that records which picture ("p<number>.jpg")
// it was asked for, in order, and holds every job until released.
class RecordingMaker {
public:
    // The returned lambda captures this, so the maker must outlive every loader or view that calls
    // it.
    ThumbnailLoader::MakeFunction function() {
        return [this](const QString& path, int edge, const ThumbnailCache&) -> Result<QImage> {
            QMutexLocker lock(&mutex_);
            // "/nowhere/p7.jpg" yields "p7", then "7", then 7, and "p0042.jpg" yields 42. A job is
            // recorded before it waits, so a held job already shows in order().
            order_ << QFileInfo(path).completeBaseName().mid(1).toInt();
            // The wait releases mutex_ while blocked and is looped, so only hold(false) lets a job
            // go on.
            while (held_)
                released_.wait(&mutex_);
            QImage image(edge, edge, QImage::Format_RGB32);
            image.fill(Qt::gray);
            return image;
        };
    }
    // hold(true) must come before the first request so that the first job taken blocks;
    // hold(false) wakes every waiting job.
    void hold(bool held) {
        QMutexLocker lock(&mutex_);
        held_ = held;
        released_.wakeAll();
    }
    // Returns a copy taken under the lock, because workers append concurrently.
    QList<int> order() {
        QMutexLocker lock(&mutex_);
        return order_;
    }

private:
    QMutex mutex_;
    QWaitCondition released_;
    QList<int> order_;
    bool held_ = false;
};

// One worker for the duration of a test, so the recorded order is the order
// the jobs were taken in.
class SingleWorker {
public:
    // The previous Thumbnails lane limit is saved so that the destructor can put it back.
    SingleWorker() : before_(Executor::shared().budget().limit(Lane::Thumbnails)) {
        Executor::shared().setLaneLimit(Lane::Thumbnails, 1);
    }
    // Waiting for idle first lets every job queued under the limit of 1 finish before the limit is
    // raised again.
    ~SingleWorker() {
        Executor::shared().waitIdle();
        Executor::shared().setLaneLimit(Lane::Thumbnails, before_);
    }

private:
    int before_;
};

// The files need not exist, because RecordingMaker only parses the number out of each name.
QStringList numberedPaths(int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << QString("/nowhere/p%1.jpg").arg(i);
    return paths;
}

// A shown view of 420 x 420 pixels with cells of 100 filled from a folder of
// count pictures p0000.jpg, ..., whose thumbnails come from maker.
struct LongFolderView {
    // The names are zero-padded to four digits, so name order matches number order (p0099 before
    // p0100) and row numbers equal the recorded numbers.
    LongFolderView(RecordingMaker& maker, int count) : view("thblist1") {
        for (int i = 0; i < count; ++i)
            dir.write(QString("p%1.jpg").arg(i, 4, 10, QChar('0')), "x");
        // Cache, maker and edge are set before fill(), so the jobs fill() starts go to the
        // recording maker at edge 100.
        view.setThumbnailCache(ThumbnailCache());
        view.setThumbnailMaker(maker.function());
        view.setThumbnailEdge(100);
        view.resize(420, 420);
        view.show();
        view.fill(dir.dirText());
    }
    TempDir dir;
    ThumbnailView view;
};

} // namespace

// The table can be read as (tier, distance). Rows on screen get tier 0 at distance pos − first,
// whatever the direction: 59 on 50..59 gives {0, 9}. The next screenful in the scroll direction
// gets tier 1: 60 moving down gives {1, 1}, and 40 moving up gives {1, 10}. Everything else gets
// tier 2 at its distance from the screen: 70 gives {2, 11}. Direction 0 is treated like 1.
TEST(ThumbnailPriority, ScreenThenNextScreenfulThenByDistance) {
    struct Case {
        int pos, first, last, direction;
        std::pair<int, int> key;
    };
    const Case cases[] = {
        {50, 50, 59, 1, {0, 0}},  {59, 50, 59, -1, {0, 9}},  {60, 50, 59, 1, {1, 1}},
        {69, 50, 59, 1, {1, 10}}, {70, 50, 59, 1, {2, 11}},  {49, 50, 59, 1, {2, 1}},
        {49, 50, 59, -1, {1, 1}}, {40, 50, 59, -1, {1, 10}}, {39, 50, 59, -1, {2, 11}},
        {60, 50, 59, -1, {2, 1}}, {60, 50, 59, 0, {1, 1}},   {49, 50, 59, 0, {2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thumbnailPriority(c.pos, c.first, c.last, c.direction), c.key)
            << c.pos << " on screen " << c.first << ".." << c.last << " direction " << c.direction;
}

// With one worker held on its first job, the other 99 wait in the queue and can be reordered by
// prioritise().
TEST(ThumbnailLoader, PrioritisedRowsAreMadeBeforeTheOthers) {
    SingleWorker single;
    RecordingMaker maker;
    maker.hold(true);
    ThumbnailLoader loader;
    loader.setMakeFunction(maker.function());
    int finished = 0;
    QObject::connect(&loader, &ThumbnailLoader::finished, [&] { ++finished; });

    const int count = 100;
    loader.request(numberedPaths(count), 16);
    // The worker now holds the first job it took.
    const int workers = 1;
    // Once one number is recorded, that job is blocked inside the maker and the rest are still
    // queued.
    ASSERT_TRUE(waitUntil([&] { return maker.order().size() == workers; }));
    loader.prioritise(80, 89, 1);
    maker.hold(false);
    ASSERT_TRUE(waitUntil([&] { return finished == 1; }));

    const QList<int> order = maker.order();
    ASSERT_EQ(order.size(), count);
    // The ten after the held job must be exactly 80..89, in any order. Next come 90..99, the next
    // screenful downward.
    QList<int> screen = order.mid(workers, 10);
    std::sort(screen.begin(), screen.end());
    QList<int> expectedScreen;
    for (int row = 80; row <= 89; ++row)
        expectedScreen << row;
    EXPECT_EQ(screen, expectedScreen);
    QList<int> next = order.mid(workers + 10, 10);
    std::sort(next.begin(), next.end());
    EXPECT_EQ(next.first(), 90);
    EXPECT_EQ(next.last(), 99);
    // After the next screenful, row 79 has key {2, 1}, the smallest distance left, so it comes
    // next.
    EXPECT_EQ(order.at(workers + 20), 79);
}

// No job outlives its loader: the loader's end waits for the thumbnails being
// made, and no other one is started.
TEST(ThumbnailLoader, ItsEndWaitsForTheThumbnailsBeingMade) {
    // No SingleWorker here, so several jobs may have started and be blocked at once.
    std::atomic<int> started{0};
    std::atomic<int> made{0};
    QSemaphore release;
    std::thread releaser;
    int madeAtEnd = 0;
    {
        ThumbnailLoader loader;
        loader.setMakeFunction([&](const QString&, int edge, const ThumbnailCache&) {
            ++started;
            release.acquire();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ++made;
            return Result<QImage>(QImage(edge, edge, QImage::Format_RGB32));
        });
        loader.request(numberedPaths(50), 16);
        ASSERT_TRUE(waitUntil([&] { return started >= 1; }));
        // The permits come 100 ms later, while the loader's destructor is already running, so that
        // destructor has to wait for the blocked jobs.
        releaser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            release.release(50);
        });
    }
    madeAtEnd = made;
    releaser.join();
    const int startedAtEnd = started;
    // Every job that started had finished by the time the destructor returned.
    EXPECT_EQ(madeAtEnd, startedAtEnd);
    Executor::shared().waitIdle();
    // After the executor drains, no job has started since the loader was destroyed.
    EXPECT_EQ(started, startedAtEnd);
}

TEST(ThumbnailView, KeepsOnlyThumbnailsNearTheScreenWhileScrolling) {
    const int count = 300;
    RecordingMaker maker;
    LongFolderView shown(maker, count);
    ThumbnailView& view = shown.view;
    ASSERT_EQ(view.pictureCount(), count);

    // This holds only when every visible row is Ready and at least one row is visible.
    const auto screenReady = [&] {
        for (int row = view.firstVisibleRow(); row <= view.lastVisibleRow(); ++row)
            if (view.thumbnails().state(row) != ThumbnailState::Ready)
                return false;
        return view.lastVisibleRow() >= view.firstVisibleRow();
    };
    ASSERT_TRUE(waitUntil([&] { return view.thumbnailsPending() == 0 && screenReady(); }));
    // Partly visible lines at the top and bottom make the screenful vary.
    int span = 0;
    // span keeps the largest count of visible rows seen, since partly visible lines change it
    // between positions.
    const auto screenful = [&] {
        span = std::max(span, view.lastVisibleRow() - view.firstVisibleRow() + 1);
    };
    screenful();

    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    int mostKept = view.thumbnails().keptThumbnails();
    const auto scrollTo = [&](int value) {
        bar->setValue(value);
        ASSERT_TRUE(waitUntil(screenReady)) << "at " << value;
        screenful();
        mostKept = std::max(mostKept, view.thumbnails().keptThumbnails());
    };
    // This steps one page at a time down to the bottom, then samples keptThumbnails at each stop.
    for (int value = 0; value < bar->maximum(); value += bar->pageStep())
        scrollTo(value);
    scrollTo(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return view.thumbnailsPending() == 0; }));
    mostKept = std::max(mostKept, view.thumbnails().keptThumbnails());
    // Back at the top, the dropped thumbnails are made again.
    scrollTo(0);
    // Row 0 being Ready again shows that its dropped thumbnail was remade on the way back.
    EXPECT_EQ(view.thumbnails().state(0), ThumbnailState::Ready);
    // The screen and two screenfuls either side.
    ASSERT_LT(5 * span, count / 2);
    EXPECT_LE(mostKept, 5 * span);
}

TEST(ThumbnailView, AJumpToTheEndMakesTheCellsOnScreenFirst) {
    SingleWorker single;
    const int count = 300;
    RecordingMaker maker;
    maker.hold(true);
    LongFolderView shown(maker, count);
    ThumbnailView& view = shown.view;
    const int workers = 1;
    ASSERT_TRUE(waitUntil([&] { return maker.order().size() == workers; }));

    view.scrollToBottom();
    ASSERT_TRUE(waitUntil([&] { return view.lastVisibleRow() == count - 1; }));
    const int first = view.firstVisibleRow();
    // count − first rows are on screen, from first to count − 1.
    ASSERT_GT(first, workers);
    maker.hold(false);
    ASSERT_TRUE(waitUntil([&] { return view.thumbnailsPending() == 0; }));

    // The jobs taken right after the held one must be exactly the on-screen rows, in any order.
    QList<int> made = maker.order().mid(workers, count - first);
    std::sort(made.begin(), made.end());
    QList<int> onScreen;
    for (int row = first; row < count; ++row)
        onScreen << row;
    EXPECT_EQ(made, onScreen);
    for (int row = first; row < count; ++row)
        EXPECT_EQ(view.thumbnails().state(row), ThumbnailState::Ready) << row;
}
