#include "folderlock.h"

#include "computer.h"
#include "filewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>

#include <cerrno>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace triptona {

namespace {

// What was found under the lock's name when the lock could not be taken.
struct OldLock {
    enum Verdict {
        Held,    // a live process holds it
        Cleared, // it is gone now (removed here, or by its owner meanwhile): try again
        Stuck,   // nobody holds it, but it cannot be removed
    } verdict;
    QString reason; // Stuck: why
};

OldLock stuck(const Error& error) { return {OldLock::Stuck, error.message}; }

// Removes a folder found under the lock's name, with its content; a link in
// it goes itself, never what it points to.
OldLock removeFolder(const QString& path) {
    QDir(path).removeRecursively();
    if (!entryExists(path))
        return {OldLock::Cleared, {}};
        // Something was left: the folder itself tells why it cannot go.
#if defined(Q_OS_UNIX)
    if (::rmdir(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return {OldLock::Cleared, {}};
#elif defined(Q_OS_WIN)
    if (RemoveDirectoryW(QDir::toNativeSeparators(path).toStdWString().c_str()))
        return {OldLock::Cleared, {}};
#endif
    return stuck(lastSystemError());
}

#if defined(Q_OS_UNIX)

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QByteArray readAll(int fd) {
    QByteArray bytes;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, off_t(bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || bytes.size() > 65536)
            return bytes;
        bytes.append(buffer, n);
    }
}

// The operating system's lock on the file decides: the holder keeps it
// (QLockFile takes it with flock) until it ends, however it ends.
OldLock judgeOldLock(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat found {};
    if (::lstat(name.constData(), &found) != 0)
        return errno == ENOENT ? OldLock{OldLock::Cleared, {}} : stuck(lastSystemError());
    if (S_ISDIR(found.st_mode))
        return removeFolder(path);
    if (!S_ISREG(found.st_mode)) { // a link, a FIFO, a device: never a lock
        if (::unlink(name.constData()) == 0 || errno == ENOENT)
            return {OldLock::Cleared, {}};
        return stuck(lastSystemError());
    }

    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) // gone or swapped meanwhile: look again
        return errno == ENOENT || errno == ELOOP ? OldLock{OldLock::Cleared, {}}
                                                 : stuck(lastSystemError());
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !sameFile(found, opened)) {
        ::close(fd);
        return {OldLock::Cleared, {}};
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        // EWOULDBLOCK: a live process holds it. Any other error: the file
        // system keeps no such locks, and the record has to tell.
        if (error == EWOULDBLOCK || error == EINTR || lockRecordIsLive(readAll(fd), path)) {
            ::close(fd);
            return {OldLock::Held, {}};
        }
    }
    // Nobody holds it. Removed while this process holds its lock, so that a
    // program looking at it meanwhile finds it held; and only if the name
    // still means this file.
    struct stat now {};
    OldLock result{OldLock::Cleared, {}};
    if (::lstat(name.constData(), &now) == 0 && sameFile(now, opened) &&
        ::unlink(name.constData()) != 0 && errno != ENOENT)
        result = stuck(lastSystemError());
    ::close(fd);
    return result;
}

#elif defined(Q_OS_WIN)

// A live holder keeps the file open without sharing its deletion, so a lock
// file that can be deleted is held by nobody.
OldLock judgeOldLock(const QString& path) {
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                   ? OldLock{OldLock::Cleared, {}}
                   : stuck(lastSystemError());
    }
    const bool folder = attributes & FILE_ATTRIBUTE_DIRECTORY;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) { // a link: removed, never followed
        if ((folder ? RemoveDirectoryW(name.c_str()) : DeleteFileW(name.c_str())))
            return {OldLock::Cleared, {}};
        return stuck(lastSystemError());
    }
    if (folder)
        return removeFolder(path);
    if (DeleteFileW(name.c_str()))
        return {OldLock::Cleared, {}};
    const DWORD code = GetLastError();
    if (code == ERROR_SHARING_VIOLATION)
        return {OldLock::Held, {}};
    if (code == ERROR_FILE_NOT_FOUND)
        return {OldLock::Cleared, {}};
    SetLastError(code);
    return stuck(lastSystemError());
}

#endif

#if defined(Q_OS_LINUX)
// The name of the program pid runs, or nothing when the system does not say.
QString programOf(qint64 pid) {
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    return exe.isEmpty() ? QString() : QFileInfo(exe).fileName();
}

// Whether pid has lockFile open; true when its open files cannot be looked at.
bool hasOpen(qint64 pid, const QString& lockFile) {
    struct stat lock {};
    if (::stat(QFile::encodeName(lockFile).constData(), &lock) != 0)
        return false;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    if (!fds.isReadable())
        return true;
    const QStringList names =
        fds.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    if (names.isEmpty()) // a process always has some: the list was refused
        return true;
    for (const QString& fd : names) {
        struct stat open {};
        if (::stat(QFile::encodeName(fds.filePath(fd)).constData(), &open) == 0 &&
            sameFile(open, lock))
            return true;
    }
    return false;
}
#endif

} // namespace

QString lockFilePath(const QString& folder) {
    return QDir(folder).filePath(QLatin1String(kLockFileName));
}

bool lockRecordIsLive(const QByteArray& record, const QString& lockFile) {
    // As QLockFile writes it: id, program, host name, machine id, boot id.
    const QList<QByteArray> lines = record.split('\n');
    if (lines.size() < 5)
        return false;
    bool number = false;
    const qint64 pid = lines[0].toLongLong(&number);
    if (!number || pid <= 0)
        return false;
    const QString program = QString::fromUtf8(lines[1]);
    // QLockFile names the computer as thisComputer() does.
    const Computer here = thisComputer();
    if (QString::fromUtf8(lines[2]) != here.hostName || lines[3] != here.machineId ||
        lines[4] != QSysInfo::bootUniqueId())
        return false;
    if (!processAlive(pid))
        return false;
#if defined(Q_OS_LINUX)
    const QString runs = programOf(pid);
    if (!runs.isEmpty() && runs != QFileInfo(program).fileName())
        return false;
    return hasOpen(pid, lockFile);
#else
    (void)program;
    (void)lockFile;
    return true;
#endif
}

FolderLock lockFolder(const QString& folder) {
    FolderLock lock;
    const QString path = lockFilePath(folder);
    // A stale lock cleared here may be taken first by a program starting at
    // the same moment: then that one holds it, and the next look says so.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto file = std::make_unique<QLockFile>(path);
        // 0: only a dead owner makes a lock stale, never the lock file's age.
        file->setStaleLockTime(0);
        if (file->tryLock(0)) {
            lock.outcome = FolderLockOutcome::Taken;
            lock.file = std::move(file);
            return lock;
        }
        if (file->error() != QLockFile::LockFailedError) {
            lock.outcome = FolderLockOutcome::Unavailable;
            return lock;
        }
        const OldLock old = judgeOldLock(path);
        if (old.verdict == OldLock::Held)
            break;
        if (old.verdict == OldLock::Stuck) {
            lock.outcome = FolderLockOutcome::Stuck;
            lock.reason = old.reason;
            return lock;
        }
    }
    lock.outcome = FolderLockOutcome::HeldByOther;
    return lock;
}

} // namespace triptona
