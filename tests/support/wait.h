#pragma once
// Waiting on a condition with a deadline instead of a fixed sleep.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace triptona::test {

// Processes events until condition holds or timeoutMs has passed; returns
// condition() as it is then.
inline bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Removes the file, waiting while it is open elsewhere: Windows refuses to
// remove a file that is being read (a thumbnail made in the background).
// True when the file is gone.
inline bool removeWhenFree(const QString& path, int timeoutMs = 10000) {
    return waitUntil(
        [&] {
            QFile::remove(path);
            return !QFileInfo::exists(path);
        },
        timeoutMs);
}

} // namespace triptona::test
