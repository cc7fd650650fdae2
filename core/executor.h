#pragma once
// The one way work leaves the user-interface thread: a fixed set of worker
// threads shared by every kind of background work. Each kind runs in its own
// lane with a limit of its own, so thumbnails never take the threads a
// composition or a forecast waits for.
//
// The thread budget (ThreadBudget::forCores), for N cores:
//   threads       max(2, N) workers, started at the first job
//   Composition   1: the helper that draws beside the calling thread
//   Forecast      1: an overtaken forecast is not worth a second core
//   Thumbnails    N on 2 cores (both: the user waits for them), else N - 1,
//                 so that one thread stays free for the other lanes
// 2 cores: 2 workers, at most 2 thumbnails, 1 forecast, 1 helper at once.
// 8 cores: 8 workers, at most 7 thumbnails, 1 forecast, 1 helper at once.
// Never more jobs run at once than there are workers; a free worker takes the
// oldest job of the first lane in Lane's order that is under its limit.
//
// The rule for cancelling and ending, the same for every job:
//   - every job carries a CancelToken; a job whose token is cancelled before
//     a worker takes it never runs, a running job may look at its token and
//     stop early;
//   - an owner keeps its jobs in a JobGroup; the group's end (or cancel())
//     drops the jobs not started and cancels the running ones' tokens, and
//     the group's end waits for the running ones: no job outlives its owner;
//   - results are handed back by the job itself, queued to the owner's thread;
//     a job whose token is cancelled hands nothing back, and the owner drops
//     what an outdated job still handed back;
//   - shutdown() (at the latest when the application object goes, or at exit)
//     drops every job not started, cancels the running ones, waits for them
//     and refuses every later job (it never runs).
// Standard library threads only: no window system, portable to Windows.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace triptona {

// Set by whoever owns a job, read by the job. Copies share one flag.
class CancelToken {
public:
    CancelToken() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    void cancel() const { flag_->store(true); }
    bool cancelled() const { return flag_->load(); }
    bool operator==(const CancelToken& other) const { return flag_ == other.flag_; }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

// The kinds of background work, in the order a free worker prefers them.
enum class Lane {
    Composition, // parts of the combined picture, while the user waits
    Forecast,    // the save's forecast in the status panel
    Thumbnails,  // one thumbnail per job
};
inline constexpr std::size_t kLaneCount = 3;

struct ThreadBudget {
    int threads = 2;
    std::array<int, kLaneCount> laneLimit{1, 1, 2};

    int limit(Lane lane) const { return laneLimit[static_cast<std::size_t>(lane)]; }
    // The budget described above for a machine with `cores` cores.
    static ThreadBudget forCores(int cores);
};

class Executor {
public:
    using Job = std::function<void(const CancelToken&)>;

    explicit Executor(ThreadBudget budget);
    // shutdown().
    ~Executor();
    Executor(const Executor&) = delete;
    Executor& operator=(const Executor&) = delete;

    // The program's executor, with the budget of this machine's cores. Shut
    // down when the application object goes (before Qt's plugins do) and at
    // exit.
    static Executor& shared();

    ThreadBudget budget() const;
    // Narrows (or widens, up to the number of workers) a lane; for tests and
    // measurements. Jobs already running go on.
    void setLaneLimit(Lane lane, int limit);

    // Queues job in lane under token. False when it will never run: the
    // token is cancelled already, or the executor was shut down.
    bool post(Lane lane, const CancelToken& token, Job job) { return enqueue(lane, token, 0, job); }

    // See the rule above. Safe to call more than once; never from a job.
    void shutdown();

    // Waits until no job is queued or running (cancelled queued jobs are
    // dropped first). For tests and measurements; never from a job.
    void waitIdle();

private:
    friend class JobGroup;
    struct Entry {
        CancelToken token;
        std::uint64_t group = 0;
        Job job;
    };
    struct Running {
        CancelToken token;
        std::uint64_t group = 0;
    };
    struct Group {
        int active = 0; // queued or running
        bool closed = false;
    };

    bool enqueue(Lane lane, const CancelToken& token, std::uint64_t group, Job& job);
    std::uint64_t openGroup();
    // Drops the group's queued jobs and cancels its running ones' tokens;
    // with close, later posts to the group are refused.
    void cancelGroup(std::uint64_t group, bool close);
    void waitGroup(std::uint64_t group);
    void forgetGroup(std::uint64_t group);
    bool groupBusy(std::uint64_t group) const;

    void work();
    // Under the lock: the lane a free worker takes its next job from, or -1.
    int nextLane() const;
    // Under the lock: one job of group is over (run or dropped).
    void finished(std::uint64_t group);
    // Under the lock: moves queued jobs matching `drop` (all lanes) into
    // dropped, counting them as finished.
    template <class Pred> void dropQueued(Pred drop, std::vector<Entry>& dropped);

    mutable std::mutex mutex_;
    std::condition_variable workAvailable_;
    std::condition_variable jobDone_;
    ThreadBudget budget_;
    std::array<std::deque<Entry>, kLaneCount> queues_;
    std::array<int, kLaneCount> runningIn_{};
    std::vector<Running> running_;
    std::map<std::uint64_t, Group> groups_;
    std::uint64_t nextGroup_ = 1;
    std::vector<std::thread> threads_;
    bool closed_ = false;
};

// The jobs of one owner, all in one lane. Its end (the owner's) drops the
// jobs not started and waits for the running ones, whose tokens it cancels.
class JobGroup {
public:
    explicit JobGroup(Lane lane, Executor& executor = Executor::shared());
    ~JobGroup();
    JobGroup(const JobGroup&) = delete;
    JobGroup& operator=(const JobGroup&) = delete;

    // Queues job under a fresh token and returns the token (cancelled
    // already when the job will never run).
    CancelToken post(Executor::Job job);
    // Queues job under token (a job posting its successor passes its own):
    // false when it will never run.
    bool post(const CancelToken& token, Executor::Job job);
    // Drops the group's jobs not started and cancels the running ones' tokens.
    void cancel();
    // Until none of the group's jobs is queued or running. From a worker
    // thread only after cancel(): queued jobs might wait for this very worker.
    void wait();
    // A job of the group is queued or running.
    bool busy() const;

    Executor& executor() const { return executor_; }
    Lane lane() const { return lane_; }

private:
    Executor& executor_;
    Lane lane_;
    std::uint64_t id_;
};

} // namespace triptona
