#pragma once
// FIFOs under picture names, and a deadline for operations that must not wait
// on them. POSIX only: callers guard their tests with #ifdef Q_OS_UNIX.

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <chrono>
#include <fcntl.h>
#include <future>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace triptona::test {

// Makes a FIFO at path (the folder must exist).
inline void makeFifo(const QString& path) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

// Runs work on a thread of its own and returns its result when it ends within
// the deadline. A call that is still waiting then (in an open or a read of
// the FIFO) is released by opening the FIFO for writing and closing it again,
// so that the test fails instead of hanging; the result is then nothing.
template <class Work>
auto finishesWithin(std::chrono::milliseconds deadline, const QString& fifo, Work work)
    -> std::optional<decltype(work())> {
    auto result = std::async(std::launch::async, std::move(work));
    if (result.wait_for(deadline) == std::future_status::ready)
        return result.get();
    ADD_FAILURE() << "still waiting on " << fifo.toStdString() << " after " << deadline.count()
                  << " ms";
    const QByteArray name = QFile::encodeName(fifo);
    while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
        const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }
    result.get();
    return std::nullopt;
}

} // namespace triptona::test
#endif
