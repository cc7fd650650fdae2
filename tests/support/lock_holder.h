#pragma once
// A folder's lock held by another process, live until kill() or the end of
// the holder, so tests see what a second program or a killed one leaves.

#include <QDeadlineTimer>
#include <QProcess>

namespace triptona::test {

class LockHolder {
public:
    // Starts the holder on folder and waits until it has taken the lock or
    // refused it.
    explicit LockHolder(const QString& folder) {
        process_.start(QStringLiteral(TRIPTONA_LOCK_HOLDER), {folder});
        const QDeadlineTimer deadline(20000);
        while (!process_.canReadLine() && process_.state() != QProcess::NotRunning &&
               !deadline.hasExpired())
            process_.waitForReadyRead(100);
        answer_ = process_.readLine().trimmed();
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    // Lets the holder end normally: it releases the lock.
    ~LockHolder() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(20000))
            kill();
    }

    bool holds() const { return answer_ == "taken"; }
    qint64 processId() const { return process_.processId(); }
    // Kills the holder without a chance to release the lock, as a crash would.
    void kill() {
        process_.kill();
        process_.waitForFinished(20000);
    }

private:
    QProcess process_;
    QByteArray answer_;
};

} // namespace triptona::test
