/*
 * One mutex guards the lane queues, the per-lane running counts, the group records and the
 * workers. Workers start at the first enqueue and loop in work(), each taking the oldest job of
 * the first lane under its limit and running it with the lock released. Cancelling never stops a
 * running job; it only sets tokens, and queued jobs with a cancelled token are dropped when a
 * worker reaches them or when waitIdle or waitGroup sweep them. Each group counts its queued and
 * running jobs; finished lowers that count and wakes waiters on jobDone_, which JobGroup's
 * destructor needs for its cancel, wait and forget.
 */
#include "executor.h"

#include <QCoreApplication>

#include <algorithm>

namespace triptona {

namespace {
std::size_t slot(Lane lane) { return static_cast<std::size_t>(lane); }
} // namespace

ThreadBudget ThreadBudget::forCores(int cores) {
    ThreadBudget budget;
    // hardware_concurrency() may report 0; the budget still has 2 workers. Examples: 8 cores give
    // 8 threads and 7 thumbnails; 2 cores give 2 and 2.
    budget.threads = std::max(2, cores);
    budget.laneLimit[slot(Lane::Composition)] = 1;
    budget.laneLimit[slot(Lane::Forecast)] = 1;
    budget.laneLimit[slot(Lane::Thumbnails)] = cores <= 2 ? budget.threads : budget.threads - 1;
    return budget;
}

Executor::Executor(ThreadBudget budget) : budget_(budget) {
    // At least one worker, and every lane limit between 1 and the worker count, so no lane can be
    // shut out.
    budget_.threads = std::max(1, budget_.threads);
    for (int& limit : budget_.laneLimit)
        limit = std::clamp(limit, 1, budget_.threads);
}

Executor::~Executor() { shutdown(); }

Executor& Executor::shared() {
    static Executor executor(
        ThreadBudget::forCores(static_cast<int>(std::thread::hardware_concurrency())));
    // A job still running when Qt's plugins are unloaded (say, an image
    // reader) would crash: the application object's end is the latest end.
    static const bool shutDownWithTheApplication = [] {
        // Runs when the application object is destroyed; the static flag makes sure it is
        // registered only once.
        qAddPostRoutine([] { shared().shutdown(); });
        return true;
    }();
    (void)shutDownWithTheApplication;
    return executor;
}

ThreadBudget Executor::budget() const {
    const std::lock_guard lock(mutex_);
    return budget_;
}

void Executor::setLaneLimit(Lane lane, int limit) {
    {
        const std::lock_guard lock(mutex_);
        budget_.laneLimit[slot(lane)] = std::clamp(limit, 1, budget_.threads);
    }
    // notify_all, since a wider limit may let several waiting workers start at once.
    workAvailable_.notify_all();
}

bool Executor::enqueue(Lane lane, const CancelToken& token, std::uint64_t group, Job& job) {
    {
        const std::lock_guard lock(mutex_);
        if (closed_ || token.cancelled())
            return false;
        if (group != 0) {
            const auto it = groups_.find(group);
            // A group that was closed, or forgotten, takes no more jobs.
            if (it == groups_.end() || it->second.closed)
                return false;
            // Counted at enqueue, so waitGroup waits for queued jobs as well as running ones.
            ++it->second.active;
        }
        queues_[slot(lane)].push_back({token, group, std::move(job)});
        // Started under the lock, so concurrent first posts start only one set of workers.
        if (threads_.empty())
            for (int i = 0; i < budget_.threads; ++i)
                threads_.emplace_back([this] { work(); });
    }
    // Any waiting worker can take any lane: when the one woken cannot, none can.
    workAvailable_.notify_one();
    return true;
}

int Executor::nextLane() const {
    // Lanes are tried in preference order; a lane at its limit is skipped, not waited on.
    for (std::size_t lane = 0; lane < kLaneCount; ++lane)
        if (!queues_[lane].empty() && runningIn_[lane] < budget_.laneLimit[lane])
            return static_cast<int>(lane);
    return -1;
}

void Executor::finished(std::uint64_t group) {
    if (group != 0)
        if (const auto it = groups_.find(group); it != groups_.end())
            --it->second.active;
    // Notified on every job's end, so waitIdle wakes as well as waitGroup.
    jobDone_.notify_all();
}

template <class Pred> void Executor::dropQueued(Pred drop, std::vector<Entry>& dropped) {
    for (auto& queue : queues_) {
        for (auto it = queue.begin(); it != queue.end();) {
            if (!drop(*it)) {
                ++it;
                continue;
            }
            // Cancelled so that the owner sees the job will never run; it is moved out so the
            // caller destroys it, and what it captures, after letting go of the lock.
            it->token.cancel();
            finished(it->group);
            dropped.push_back(std::move(*it));
            it = queue.erase(it);
        }
    }
}

void Executor::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        int lane = -1;
        // The predicate stores the chosen lane in lane as it checks.
        workAvailable_.wait(lock, [&] { return closed_ || (lane = nextLane()) >= 0; });
        if (closed_)
            return;
        auto& queue = queues_[static_cast<std::size_t>(lane)];
        Entry entry = std::move(queue.front());
        queue.pop_front();
        if (entry.token.cancelled()) {
            // Cancelled before it started: never run.
            finished(entry.group);
            lock.unlock();
            entry = {}; // what the job holds goes outside the lock
            lock.lock();
            continue;
        }
        ++runningIn_[static_cast<std::size_t>(lane)];
        running_.push_back({entry.token, entry.group});
        lock.unlock();
        entry.job(entry.token);
        // The job's captures are released before the lock is taken again, not under it.
        entry.job = nullptr;
        lock.lock();
        --runningIn_[static_cast<std::size_t>(lane)];
        // Entries with the same token and group are interchangeable, so erasing the first match
        // keeps running_ right.
        const auto mine = std::find_if(running_.begin(), running_.end(), [&](const Running& r) {
            return r.group == entry.group && r.token == entry.token;
        });
        running_.erase(mine);
        finished(entry.group);
        // The lane has room again: another waiting worker may take its next job.
        workAvailable_.notify_all();
    }
}

void Executor::shutdown() {
    std::vector<Entry> dropped;
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(mutex_);
        closed_ = true;
        dropQueued([](const Entry&) { return true; }, dropped);
        for (const Running& job : running_)
            job.token.cancel();
        // Taken out under the lock, so a second shutdown finds no threads to join.
        threads.swap(threads_);
    }
    workAvailable_.notify_all();
    // The dropped jobs are destroyed outside the lock.
    dropped.clear();
    for (std::thread& thread : threads) {
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach(); // a job ending the program: its worker ends with it
        else
            thread.join();
    }
}

void Executor::waitIdle() {
    std::unique_lock lock(mutex_);
    for (;;) {
        std::vector<Entry> dropped;
        // Cancelled queued jobs would otherwise count as pending until a worker reaches them;
        // after a sweep the state is checked again from the start.
        dropQueued([](const Entry& e) { return e.token.cancelled(); }, dropped);
        if (!dropped.empty()) {
            lock.unlock();
            dropped.clear();
            lock.lock();
            continue;
        }
        const bool queued = std::any_of(queues_.begin(), queues_.end(),
                                        [](const auto& queue) { return !queue.empty(); });
        if (!queued && running_.empty())
            return;
        jobDone_.wait(lock);
    }
}

std::uint64_t Executor::openGroup() {
    const std::lock_guard lock(mutex_);
    const std::uint64_t id = nextGroup_++;
    // Ids start at 1, since group 0 means a job posted without a group.
    groups_[id] = {};
    return id;
}

void Executor::cancelGroup(std::uint64_t group, bool close) {
    std::vector<Entry> dropped;
    {
        const std::lock_guard lock(mutex_);
        if (close)
            groups_[group].closed = true;
        dropQueued([group](const Entry& e) { return e.group == group; }, dropped);
        for (const Running& job : running_)
            if (job.group == group)
                job.token.cancel();
    }
}

void Executor::waitGroup(std::uint64_t group) {
    std::unique_lock lock(mutex_);
    for (;;) {
        std::vector<Entry> dropped;
        // Only this group's cancelled jobs are swept; other queued jobs in the lane stay.
        dropQueued([group](const Entry& e) { return e.group == group && e.token.cancelled(); },
                   dropped);
        if (!dropped.empty()) {
            lock.unlock();
            dropped.clear();
            lock.lock();
            continue;
        }
        const auto it = groups_.find(group);
        // A group that is unknown counts as idle.
        if (it == groups_.end() || it->second.active == 0)
            return;
        jobDone_.wait(lock);
    }
}

void Executor::forgetGroup(std::uint64_t group) {
    const std::lock_guard lock(mutex_);
    groups_.erase(group);
}

bool Executor::groupBusy(std::uint64_t group) const {
    const std::lock_guard lock(mutex_);
    const auto it = groups_.find(group);
    return it != groups_.end() && it->second.active > 0;
}

JobGroup::JobGroup(Lane lane, Executor& executor)
    : executor_(executor), lane_(lane), id_(executor.openGroup()) {}

JobGroup::~JobGroup() {
    // Closing first keeps running jobs from posting successors while the destructor waits; the
    // record is erased only after the wait.
    executor_.cancelGroup(id_, /*close=*/true);
    executor_.waitGroup(id_);
    executor_.forgetGroup(id_);
}

CancelToken JobGroup::post(Executor::Job job) {
    CancelToken token;
    if (!executor_.enqueue(lane_, token, id_, job))
        token.cancel();
    return token;
}

bool JobGroup::post(const CancelToken& token, Executor::Job job) {
    return executor_.enqueue(lane_, token, id_, job);
}

void JobGroup::cancel() { executor_.cancelGroup(id_, /*close=*/false); }

void JobGroup::wait() { executor_.waitGroup(id_); }

bool JobGroup::busy() const { return executor_.groupBusy(id_); }

} // namespace triptona
