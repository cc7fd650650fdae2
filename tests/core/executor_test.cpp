// The executor's rules: the thread budget, a cancelled job never starting,
// the shutdown's and a group's end, and the lanes' limits and order.
#include "core/executor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace triptona {
namespace {

// Holds the jobs that pass it until opened.
class Gate {
public:
    void pass() {
        std::unique_lock lock(mutex_);
        ++waiting_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return open_; });
    }
    void open() {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    // Until count jobs wait at the gate (false after 5 s).
    bool awaitWaiting(int count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] { return waiting_ >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int waiting_ = 0;
    bool open_ = false;
};

// Counts the jobs running at once, per lane and in all, and the most seen.
struct Concurrency {
    std::mutex mutex;
    int now[kLaneCount]{};
    int most[kLaneCount]{};
    int total = 0;
    int mostTotal = 0;

    Executor::Job job(Lane lane, std::chrono::milliseconds hold) {
        const auto i = static_cast<std::size_t>(lane);
        return [this, i, hold](const CancelToken&) {
            {
                const std::lock_guard lock(mutex);
                most[i] = std::max(most[i], ++now[i]);
                mostTotal = std::max(mostTotal, ++total);
            }
            std::this_thread::sleep_for(hold);
            const std::lock_guard lock(mutex);
            --now[i];
            --total;
        };
    }
    int mostIn(Lane lane) { return most[static_cast<std::size_t>(lane)]; }
};

ThreadBudget budget(int threads, int composition, int forecast, int thumbnails) {
    ThreadBudget b;
    b.threads = threads;
    b.laneLimit = {composition, forecast, thumbnails};
    return b;
}

TEST(ThreadBudget, TwoCoresShareBothEightKeepOneThreadFromTheThumbnails) {
    const struct {
        int cores, threads, composition, forecast, thumbnails;
    } cases[] = {
        {0, 2, 1, 1, 2}, {1, 2, 1, 1, 2}, {2, 2, 1, 1, 2}, {4, 4, 1, 1, 3}, {8, 8, 1, 1, 7}};
    for (const auto& c : cases) {
        const ThreadBudget b = ThreadBudget::forCores(c.cores);
        EXPECT_EQ(b.threads, c.threads) << c.cores;
        EXPECT_EQ(b.limit(Lane::Composition), c.composition) << c.cores;
        EXPECT_EQ(b.limit(Lane::Forecast), c.forecast) << c.cores;
        EXPECT_EQ(b.limit(Lane::Thumbnails), c.thumbnails) << c.cores;
    }
}

TEST(Executor, AJobCancelledBeforeItStartsNeverRuns) {
    Executor executor(budget(1, 1, 1, 1));
    Gate gate;
    ASSERT_TRUE(executor.post(Lane::Thumbnails, {}, [&](const CancelToken&) { gate.pass(); }));
    ASSERT_TRUE(gate.awaitWaiting(1)); // the only worker is taken

    std::atomic<int> ran{0};
    const auto count = [&](const CancelToken&) { ++ran; };
    CancelToken token;
    ASSERT_TRUE(executor.post(Lane::Thumbnails, token, count));
    token.cancel();
    JobGroup group(Lane::Forecast, executor);
    const CancelToken inGroup = group.post(count);
    EXPECT_FALSE(inGroup.cancelled());
    group.cancel();
    EXPECT_TRUE(inGroup.cancelled());
    EXPECT_FALSE(group.busy()); // dropped at once, not when a worker comes by
    // A token cancelled already, or a successor posted under it, is refused.
    EXPECT_FALSE(executor.post(Lane::Thumbnails, token, count));
    EXPECT_FALSE(group.post(inGroup, count));

    // A job queued behind the cancelled one: when it has run, the worker
    // has come by the cancelled one.
    JobGroup later(Lane::Thumbnails, executor);
    std::atomic<bool> laterRan{false};
    later.post([&](const CancelToken&) { laterRan = true; });
    gate.open();
    later.wait();
    EXPECT_TRUE(laterRan);
    EXPECT_EQ(ran, 0);
    // The group goes on with later jobs.
    group.post(count);
    group.wait();
    EXPECT_EQ(ran, 1);
}

// Ends a running job only when told, and notes what it saw.
struct HeldJob {
    Gate gate;
    std::atomic<bool> done{false};
    std::atomic<bool> sawCancel{false};
    Executor::Job job() {
        return [this](const CancelToken& token) {
            gate.pass();
            std::this_thread::sleep_for(20ms); // still running when the waiter looks
            sawCancel = token.cancelled();
            done = true;
        };
    }
};

TEST(Executor, ShutdownWaitsForRunningJobsAndDropsQueuedOnes) {
    Executor executor(budget(2, 1, 1, 2));
    HeldJob a, b;
    ASSERT_TRUE(executor.post(Lane::Thumbnails, {}, a.job()));
    ASSERT_TRUE(executor.post(Lane::Thumbnails, {}, b.job()));
    ASSERT_TRUE(a.gate.awaitWaiting(1) && b.gate.awaitWaiting(1));
    std::atomic<int> ran{0};
    CancelToken queued;
    ASSERT_TRUE(executor.post(Lane::Thumbnails, queued, [&](const CancelToken&) { ++ran; }));

    std::atomic<bool> returned{false};
    bool runningDoneAtReturn = false;
    std::thread closer([&] {
        executor.shutdown();
        runningDoneAtReturn = a.done && b.done;
        returned = true;
    });
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(returned); // the running jobs hold it
    a.gate.open();
    b.gate.open();
    closer.join();
    EXPECT_TRUE(runningDoneAtReturn);
    EXPECT_TRUE(a.sawCancel && b.sawCancel);
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(queued.cancelled());
    // Refused from now on.
    EXPECT_FALSE(executor.post(Lane::Composition, {}, [&](const CancelToken&) { ++ran; }));
    executor.shutdown(); // a second time does nothing
    EXPECT_EQ(ran, 0);
}

TEST(JobGroup, ItsEndWaitsForItsRunningJobAndDropsItsQueuedOnes) {
    Executor executor(budget(2, 1, 1, 2));
    HeldJob running;
    std::atomic<int> ran{0};
    std::atomic<bool> returned{false};
    bool doneAtReturn = false;
    std::thread owner([&] {
        {
            JobGroup group(Lane::Forecast, executor);
            group.post(running.job());
            group.post([&](const CancelToken&) { ++ran; }); // waits: one forecast at a time
            running.gate.awaitWaiting(1);
        }
        doneAtReturn = running.done;
        returned = true;
    });
    ASSERT_TRUE(running.gate.awaitWaiting(1));
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(returned);
    running.gate.open();
    owner.join();
    EXPECT_TRUE(doneAtReturn);
    EXPECT_TRUE(running.sawCancel);
    EXPECT_EQ(ran, 0);
}

TEST(Executor, NoLaneRunsMoreJobsAtOnceThanItsLimitNorAllMoreThanTheWorkers) {
    Executor executor(budget(3, 1, 1, 2));
    Concurrency seen;
    // Thumbnails alone, with three idle workers: two at once, never three.
    for (int i = 0; i < 6; ++i)
        executor.post(Lane::Thumbnails, {}, seen.job(Lane::Thumbnails, 50ms));
    executor.waitIdle();
    EXPECT_EQ(seen.mostIn(Lane::Thumbnails), 2);

    // Every lane at once: each within its limit, three jobs at most.
    Concurrency mixed;
    // Thumbnails get the third worker beside the others, both once they are done.
    for (int i = 0; i < 8; ++i)
        for (Lane lane : {Lane::Thumbnails, Lane::Forecast, Lane::Composition})
            if (lane == Lane::Thumbnails || i < 4)
                executor.post(lane, {}, mixed.job(lane, 30ms));
    executor.waitIdle();
    EXPECT_EQ(mixed.mostIn(Lane::Thumbnails), 2);
    EXPECT_EQ(mixed.mostIn(Lane::Forecast), 1);
    EXPECT_EQ(mixed.mostIn(Lane::Composition), 1);
    EXPECT_EQ(mixed.mostTotal, 3);

    // A narrowed lane keeps to its new limit.
    executor.setLaneLimit(Lane::Thumbnails, 1);
    Concurrency narrowed;
    for (int i = 0; i < 4; ++i)
        executor.post(Lane::Thumbnails, {}, narrowed.job(Lane::Thumbnails, 30ms));
    executor.waitIdle();
    EXPECT_EQ(narrowed.mostIn(Lane::Thumbnails), 1);
}

TEST(Executor, AFreeWorkerTakesTheCompositionFirstAndTheThumbnailsLast) {
    Executor executor(budget(1, 1, 1, 1));
    Gate gate;
    executor.post(Lane::Thumbnails, {}, [&](const CancelToken&) { gate.pass(); });
    ASSERT_TRUE(gate.awaitWaiting(1));
    std::mutex mutex;
    std::vector<int> order;
    const auto record = [&](int n) {
        return [&, n](const CancelToken&) {
            const std::lock_guard lock(mutex);
            order.push_back(n);
        };
    };
    executor.post(Lane::Thumbnails, {}, record(3));
    executor.post(Lane::Forecast, {}, record(2));
    executor.post(Lane::Composition, {}, record(1));
    executor.post(Lane::Thumbnails, {}, record(4));
    gate.open();
    executor.waitIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

} // namespace
} // namespace triptona
