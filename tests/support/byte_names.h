#pragma once
// Entries whose names are raw bytes, not valid UTF-8: Qt cannot name them at
// all. POSIX only (Windows names are UTF-16); a test that needs them runs its
// body under #ifdef Q_OS_UNIX and skips with kNoByteNames elsewhere.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace triptona::test {
inline constexpr const char* kNoByteNames =
    "Windows names are UTF-16: every name a folder holds can be named";
} // namespace triptona::test

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace triptona::test {

// The full path of name (raw bytes) in dir, as the system takes it.
inline QByteArray bytePath(const QString& dir, const QByteArray& name) {
    return QFile::encodeName(dir) + '/' + name;
}

// Writes bytes to the file name in dir; true on success.
inline bool writeByteNamed(const QString& dir, const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::open(bytePath(dir, name).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) ==
                         static_cast<ssize_t>(bytes.size());
    return ::close(fd) == 0 && written;
}

} // namespace triptona::test
#endif
