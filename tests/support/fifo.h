#pragma once
// FIFOs under picture names, and a deadline for operations that must not wait
// on them. POSIX only: a test that needs them runs its body under
// #ifdef Q_OS_UNIX and skips with kNoFifos elsewhere.

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

namespace triptona::test {
// Why a FIFO test is skipped on Windows.
inline constexpr const char* kNoFifos =
    "Windows has no FIFOs among files (its named pipes live apart, under \\\\.\\pipe\\)";
} // namespace triptona::test

#ifdef Q_OS_UNIX
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace triptona::test {

// Makes a FIFO at path (the folder must exist).
inline void makeFifo(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

// Runs work on the calling thread (widgets may be touched) and returns its
// result when it ends within the deadline. Work still waiting then (in an open
// or a read of the FIFO) is released by a watchdog that opens the FIFO for
// writing and closes it again, so that the test fails instead of hanging; the
// result is then nothing.
template <class Work>
auto finishesWithin(std::chrono::milliseconds deadline, const QString& fifo, Work work)
    -> std::optional<decltype(work())> {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool released = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, deadline, [&] { return done; }))
            return;
        released = true;
        const QByteArray name = QFile::encodeName(fifo);
        while (!done) {
            const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            finished.wait_for(lock, std::chrono::milliseconds(20), [&] { return done; });
        }
    });
    auto result = work();
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_all();
    watchdog.join();
    if (released) {
        ADD_FAILURE() << "still waiting on " << fifo.toStdString() << " after " << deadline.count()
                      << " ms";
        return std::nullopt;
    }
    return result;
}

} // namespace triptona::test
#endif
