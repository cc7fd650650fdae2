#pragma once
// Waiting on a condition with a deadline instead of a fixed sleep.

#include <QCoreApplication>
#include <QDeadlineTimer>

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

} // namespace triptona::test
