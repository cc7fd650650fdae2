/*
 * Opens a path for reading only when it names a regular file, and reads such a file whole. On
 * POSIX the descriptor is opened non-blocking, its type is checked with fstat on that same
 * descriptor, and only then is it handed to the QFile. Elsewhere QFileInfo checks the type by name
 * before QFile opens it. Each failure becomes an Error whose text names the path in native
 * separators, with a reason chosen for each case.
 */
#include "readfile.h"

#include "filewriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Files)
};

} // namespace

namespace triptona {

namespace {

QString notFoundReason() { return Text::tr("Das System kann die angegebene Datei nicht finden"); }

QString deniedReason() { return Text::tr("Zugriff verweigert"); }

// The platform's file-open error, in the words a German Windows uses.
Error cannotOpen(const QString& path, const QString& reason) {
    return Error{Text::tr("Datei \"%1\" kann nicht geöffnet werden. %2")
                     .arg(QDir::toNativeSeparators(path), reason)};
}

#ifdef Q_OS_UNIX
// Missing path components read as not found. Permission errors and EISDIR read as denied, as the
// folder case below does.
QString reasonOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return notFoundReason();
    case EACCES:
    case EPERM:
    case EISDIR: return deniedReason();
    default: return systemErrorReason(error);
    }
}

Status openUnix(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return cannotOpen(path, reasonOf(errno));
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // errno is saved first, since close could overwrite it.
        const int error = errno;
        ::close(fd);
        return cannotOpen(path, reasonOf(error));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        if (S_ISDIR(status.st_mode))
            return cannotOpen(path, deniedReason());
        return Error{notRegularFileMessage(path)};
    }
    // A regular file never blocks; reads go on as usual without the flag.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file.setFileName(path);
    // With AutoCloseHandle the QFile closes the descriptor when it is closed itself.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return cannotOpen(path, file.errorString());
    }
    return Status::success();
}
#else
Status openPortable(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    const QFileInfo info(path);
    if (!info.exists())
        return cannotOpen(path, notFoundReason());
    if (info.isDir())
        return cannotOpen(path, deniedReason());
    if (!info.isFile())
        return Error{notRegularFileMessage(path)};
    file.setFileName(path);
    if (!file.open(mode)) {
        // Either a permissions error from QFile or an unreadable QFileInfo gives the fixed denied
        // reason; any other failure keeps QFile's own text.
        const bool denied = file.error() == QFileDevice::PermissionsError || !info.isReadable();
        return cannotOpen(path, denied ? deniedReason() : file.errorString());
    }
    return Status::success();
}
#endif

} // namespace

Status openRegularFile(QFile& file, const QString& path, QIODevice::OpenMode mode) {
    // An empty name is reported as not found before any system call.
    if (path.isEmpty())
        return cannotOpen(path, notFoundReason());
#ifdef Q_OS_UNIX
    return openUnix(file, path, mode);
#else
    return openPortable(file, path, mode);
#endif
}

Result<QByteArray> readRegularFile(const QString& path) {
    QFile file;
    if (const Status opened = openRegularFile(file, path); !opened.ok())
        return Error{opened.message()};
    QByteArray bytes = file.readAll();
    // readAll returns whatever it got, so an error shows only through error(); an empty file
    // succeeds with no bytes.
    if (file.error() != QFileDevice::NoError)
        return Error{Text::tr("Datei \"%1\" kann nicht gelesen werden. %2")
                         .arg(QDir::toNativeSeparators(path), file.errorString())};
    return bytes;
}

QString notRegularFileMessage(const QString& path) {
    return Text::tr("\"%1\" ist keine gewöhnliche Datei.").arg(QDir::toNativeSeparators(path));
}

} // namespace triptona
