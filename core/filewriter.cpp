#include "filewriter.h"

#include "computer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtGlobal>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <system_error>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(Q_OS_LINUX)
#include <sys/syscall.h>
#endif
#elif defined(Q_OS_WIN)
#include <windows.h>
#endif

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Files)
};

} // namespace

namespace triptona {

namespace {

std::function<int(WriteStep, const QString&)>& faultHook() {
    static std::function<int(WriteStep, const QString&)> hook;
    return hook;
}

// The errno value a test wants this step in folder to fail with, or 0.
int injectedFault(WriteStep step, const QString& folder) {
    const auto& hook = faultHook();
    return hook ? hook(step, folder) : 0;
}

Error errorFor(int errorNumber) {
    return Error{systemErrorReason(errorNumber), ErrorKind::Failed, errorNumber};
}
// The same failure in other words.
Status reworded(const Status& failure, const QString& reason) {
    return Error{reason, ErrorKind::Failed, failure.systemError()};
}

QString pathNotFound() { return Text::tr("Das System kann den angegebenen Pfad nicht finden."); }
QString noFolderOnPath() { return Text::tr("Ein Teil des Pfades ist kein Ordner."); }

// Temporaries: ".<name>.triptona-<computer>-<pid>-<random>.tmp", <computer>
// being computerTag(). The name is cut so that a long target name cannot make
// the temporary's name too long to create.
constexpr qsizetype kHintLength = 64;

// A temporary nobody wrote to for this long is a leftover, whoever made it: no
// write takes that long, and for a writer on another computer (or one of an
// earlier version, whose temporaries name no computer) nothing else tells.
constexpr qint64 kLeftoverAgeMs = 24 * 60 * 60 * 1000;

// What the name of a temporary tells of its writer.
struct TemporaryWriter {
    QString computer; // empty: named by an earlier version, which named no computer
    qint64 pid = 0;
};

std::optional<TemporaryWriter> writerOf(const QString& name) {
    static const QRegularExpression current(
        QStringLiteral("^\\..*\\.triptona-([0-9a-f]{%1})-(\\d+)-[0-9a-z]+\\.tmp$")
            .arg(kComputerTagLength));
    static const QRegularExpression earlier(
        QStringLiteral("^\\..*\\.triptona-(\\d+)-[0-9a-z]+\\.tmp$"));
    if (const QRegularExpressionMatch match = current.match(name); match.hasMatch())
        return TemporaryWriter{match.captured(1), match.captured(2).toLongLong()};
    if (const QRegularExpressionMatch match = earlier.match(name); match.hasMatch())
        return TemporaryWriter{QString(), match.captured(1).toLongLong()};
    return std::nullopt;
}

// Whether a write into folder looks for what dead writers left there: the
// first write of this process into it does, and the first after a pause, so
// that a folder of many thousand files (the thumbnail cache) is not read
// through at every one of a burst of writes. Writes run on several threads.
bool sweepDue(const QString& folder) {
    constexpr qint64 kPauseMs = 10000;
    static QMutex mutex;
    static QHash<QString, QElapsedTimer> lastSweep;
    const QMutexLocker locker(&mutex);
    QElapsedTimer& last = lastSweep[folder];
    if (last.isValid() && !last.hasExpired(kPauseMs))
        return false;
    last.start();
    return true;
}

QString temporaryName(const QString& nameHint) {
    QString hint = nameHint.left(kHintLength);
    if (!hint.isEmpty() && hint.back().isHighSurrogate())
        hint.chop(1);
    const quint64 random = QRandomGenerator::global()->generate64() % 2176782336u; // 36^6
    // One arg() for all four: a "%2" in the hint stays as it is.
    return QStringLiteral(".%1.triptona-%2-%3-%4.tmp")
        .arg(hint, computerTag(), QString::number(QCoreApplication::applicationPid()),
             QStringLiteral("%1").arg(random, 6, 36, QLatin1Char('0')));
}

// The operating system's file operations, each returning its failure.
#if defined(Q_OS_UNIX)

using Handle = int;

// Unix permission bits of Qt's owner, group and other flags.
unsigned modeOf(QFileDevice::Permissions permissions) {
    using P = QFileDevice;
    const std::pair<P::Permission, unsigned> bits[] = {
        {P::ReadOwner, 0400}, {P::WriteOwner, 0200}, {P::ExeOwner, 0100},
        {P::ReadGroup, 040},  {P::WriteGroup, 020},  {P::ExeGroup, 010},
        {P::ReadOther, 04},   {P::WriteOther, 02},   {P::ExeOther, 01},
    };
    unsigned mode = 0;
    for (const auto& [flag, bit] : bits)
        if (permissions.testFlag(flag))
            mode |= bit;
    return mode;
}

Error lastError() { return errorFor(errno); }

Status createExclusive(const QString& path, const std::optional<QFileDevice::Permissions>& mode,
                       Handle& handle) {
    const QByteArray name = QFile::encodeName(path);
    do {
        handle = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (handle < 0 && errno == EINTR);
    if (handle < 0)
        return lastError();
    // Explicit permissions are meant as given, not narrowed by the umask. A
    // file system without Unix permissions refuses; that is no reason to fail.
    if (mode)
        (void)::fchmod(handle, mode_t(modeOf(*mode)));
    return {};
}

Status writeAll(Handle handle, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(handle, data, size_t(std::min<qsizetype>(left, 1 << 30)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        if (n == 0) // nothing written and no error: the device takes no more
            return errorFor(ENOSPC);
        data += n;
        left -= n;
    }
    return {};
}

Status syncFile(Handle handle) {
    int rc = 0;
    do {
        rc = ::fsync(handle);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 ? Status() : Status(lastError());
}

Status closeFile(Handle handle) {
    // After EINTR the descriptor is gone on Linux; retrying could close another.
    if (::close(handle) != 0 && errno != EINTR)
        return lastError();
    return {};
}

void removeFile(const QString& path) { (void)::unlink(QFile::encodeName(path).constData()); }

Status renameReplacing(const QString& from, const QString& to) {
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return lastError();
    return {};
}

// A file system without hard links (FAT, some network shares).
bool noHardLinks(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK ||
           error == ENOTSUP;
}

Status moveNoReplace(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // A hard link is created only where the name is free, whatever is there
    // (a file, a folder, a link, a link to nothing); then the temporary goes.
    if (::link(source.constData(), target.constData()) == 0) {
        (void)::unlink(source.constData());
        return {};
    }
    const int linkError = errno;
    if (!noHardLinks(linkError))
        return errorFor(linkError);
#if defined(Q_OS_LINUX) && defined(SYS_renameat2)
    constexpr unsigned kRenameNoReplace = 1; // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                  kRenameNoReplace) == 0)
        return {};
    if (errno == EEXIST || (errno != EINVAL && errno != ENOSYS))
        return lastError();
#endif
    return Error{Text::tr("Das Dateisystem kann keine Datei anlegen, ohne eine "
                          "vorhandene Datei gleichen Namens zu ersetzen."),
                 ErrorKind::Failed, linkError};
}

// Makes a rename in folder durable. The rename is done already and cannot be
// taken back, so a failure here (some file systems cannot sync a folder)
// changes nothing for the caller.
void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    (void)::fsync(fd);
    (void)::close(fd);
}

Status createFolder(const QString& path, bool ownerOnly) {
    if (::mkdir(QFile::encodeName(path).constData(), ownerOnly ? 0700 : 0777) != 0)
        return lastError();
    return {};
}

bool lexists(const QString& path) {
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

#elif defined(Q_OS_WIN)

using Handle = HANDLE;

// Windows' own codes of the common cases, as errno values.
int errnoOf(DWORD code) {
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return EACCES;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_FILE_NOT_FOUND: return ENOENT;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY: return ENOTDIR;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    default: return EIO;
    }
}

Error lastError() {
    const DWORD code = GetLastError();
    const int number = errnoOf(code);
    QString reason = knownSystemErrorReason(number);
    if (reason.isEmpty())
        reason = qt_error_string(int(code)).trimmed();
    return Error{reason, ErrorKind::Failed, number};
}

std::wstring nativeName(const QString& path) {
    return QDir::toNativeSeparators(path).toStdWString();
}

Status createExclusive(const QString& path, const std::optional<QFileDevice::Permissions>&,
                       Handle& handle) {
    handle = CreateFileW(nativeName(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle == INVALID_HANDLE_VALUE ? Status(lastError()) : Status();
}

Status writeAll(Handle handle, QByteArrayView bytes) {
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        DWORD written = 0;
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 30));
        if (!WriteFile(handle, data, chunk, &written, nullptr))
            return lastError();
        if (written == 0)
            return errorFor(ENOSPC);
        data += written;
        left -= written;
    }
    return {};
}

Status syncFile(Handle handle) { return FlushFileBuffers(handle) ? Status() : Status(lastError()); }

Status closeFile(Handle handle) { return CloseHandle(handle) ? Status() : Status(lastError()); }

void removeFile(const QString& path) { DeleteFileW(nativeName(path).c_str()); }

// NTFS holds at most 255 UTF-16 units in a name; a longer one is refused as
// too long here, since not every system says so (wine reports "not found").
Status nameTooLong(const QString& path) {
    if (QFileInfo(path).fileName().size() > 255)
        return errorFor(ENAMETOOLONG);
    return {};
}

Status renameReplacing(const QString& from, const QString& to) {
    if (Status tooLong = nameTooLong(to); !tooLong)
        return tooLong;
    if (!MoveFileExW(nativeName(from).c_str(), nativeName(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return lastError();
    return {};
}

Status moveNoReplace(const QString& from, const QString& to) {
    if (Status tooLong = nameTooLong(to); !tooLong)
        return tooLong;
    // Without MOVEFILE_REPLACE_EXISTING the move fails on any existing entry.
    if (!MoveFileExW(nativeName(from).c_str(), nativeName(to).c_str(), MOVEFILE_WRITE_THROUGH))
        return lastError();
    return {};
}

void syncFolder(const QString&) {} // MOVEFILE_WRITE_THROUGH covers the folder

// A new folder inherits the access rules of its parent; ownerOnly changes
// nothing here (the user's temporary folder is the user's alone already).
Status createFolder(const QString& path, bool) {
    if (Status tooLong = nameTooLong(path); !tooLong)
        return tooLong;
    if (!CreateDirectoryW(nativeName(path).c_str(), nullptr))
        return lastError();
    return {};
}

bool lexists(const QString& path) {
    // Not followed through a link: the link itself counts.
    return GetFileAttributesW(nativeName(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

#endif

// Writes, syncs and closes; the handle is closed whatever happens.
Status writeSyncClose(Handle handle, QByteArrayView bytes, const QString& folder) {
    auto failed = [&](Status error) {
        (void)closeFile(handle);
        return error;
    };
    const qsizetype half = bytes.size() / 2;
    if (Status error = writeAll(handle, bytes.first(half)); !error)
        return failed(error);
    if (const int fault = injectedFault(WriteStep::Write, folder))
        return failed(errorFor(fault));
    if (Status error = writeAll(handle, bytes.sliced(half)); !error)
        return failed(error);
    if (const int fault = injectedFault(WriteStep::Sync, folder))
        return failed(errorFor(fault));
    if (Status error = syncFile(handle); !error)
        return failed(error);
    if (const int fault = injectedFault(WriteStep::Close, folder))
        return failed(errorFor(fault));
    return closeFile(handle);
}

} // namespace

#if defined(Q_OS_UNIX)
bool processAlive(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

#elif defined(Q_OS_WIN)
bool processAlive(qint64 pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(pid));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER; // no such process
    DWORD code = 0;
    const bool alive = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return alive;
}
#endif

QString knownSystemErrorReason(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
#if defined(EDQUOT)
    case EDQUOT:
#endif
        return Text::tr("Nicht genügend Speicherplatz auf dem Datenträger.");
    case EROFS: return Text::tr("Das Medium ist schreibgeschützt.");
    case EACCES:
    case EPERM: return Text::tr("Zugriff verweigert.");
    case ENAMETOOLONG: return Text::tr("Der Dateiname oder die Erweiterung ist zu lang.");
    case ENOENT: return Text::tr("Das System kann die angegebene Datei nicht finden.");
    case ENOTDIR: return pathNotFound();
    case EISDIR: return Text::tr("Unter diesem Namen liegt ein Ordner.");
    default: return {};
    }
}

QString systemErrorReason(int errorNumber) {
    QString reason = knownSystemErrorReason(errorNumber);
    if (reason.isEmpty())
        reason = QString::fromStdString(std::generic_category().message(errorNumber)).trimmed();
    if (!reason.endsWith(QLatin1Char('.')))
        reason += QLatin1Char('.');
    return reason;
}

Error lastSystemError() { return lastError(); }

QString writeFailedMessage(const QString& path, const Error& reason) {
    return Text::tr("Datei \"%1\" kann nicht geschrieben werden. %2")
        .arg(QDir::toNativeSeparators(path), reason.message);
}

bool entryExists(const QString& path) { return !path.isEmpty() && lexists(path); }

QString notAFileReason(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir())
        return knownSystemErrorReason(EISDIR);
    if (info.exists() && !info.isFile())
        return Text::tr("Unter diesem Namen liegt keine gewöhnliche Datei.");
    return {};
}

Status makeNewFolder(const QString& path, bool ownerOnly) {
    const QString parent = QFileInfo(path).absolutePath();
    if (const int fault = injectedFault(WriteStep::MakeFolder, parent))
        return errorFor(fault);
    const Status created = createFolder(path, ownerOnly);
    // Not "not found" when the parent is there, but no folder.
    if (!created && (created.systemError() == ENOTDIR || created.systemError() == ENOENT) &&
        entryExists(parent) && !QFileInfo(parent).isDir())
        return reworded(created, noFolderOnPath());
    return created;
}

Status makeFolders(const QString& path) {
    const QString absolute = QDir(path).absolutePath();
    if (QFileInfo(absolute).isDir())
        return {};
    if (entryExists(absolute))
        return Error{Text::tr("Unter diesem Namen liegt eine Datei."), ErrorKind::Failed, EEXIST};
    const QString parent = QFileInfo(absolute).absolutePath();
    if (parent != absolute) { // the root is never missing
        if (const Status above = makeFolders(parent); !above)
            return above.systemError() == EEXIST ? reworded(above, noFolderOnPath()) : above;
    }
    const Status made = makeNewFolder(absolute);
    // Made by another program meanwhile: there it is.
    if (!made && made.systemError() == EEXIST && QFileInfo(absolute).isDir())
        return {};
    return made;
}

StagedFile::StagedFile(const QString& folder, const QString& nameHint, QByteArrayView bytes,
                       const WriteOptions& options) {
    const QString dir = QDir(folder.isEmpty() ? QStringLiteral(".") : folder).absolutePath();
    // A writer killed in this folder left its temporary here; this write is
    // the first chance to clear it away.
    if (sweepDue(dir))
        removeDeadTemporaries(dir);
    Handle handle{};
    Status created;
    // A random name that exists already is tried again under another.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = dir + QLatin1Char('/') + temporaryName(nameHint);
        if (const int fault = injectedFault(WriteStep::Create, dir))
            created = errorFor(fault);
        else
            created = createExclusive(temporary_, options.permissions, handle);
        if (created || created.systemError() != EEXIST)
            break;
    }
    if (!created) {
        // Creating a file in a missing folder: the path, not the file, is missing.
        error_ = created.systemError() == ENOENT ? reworded(created, pathNotFound()) : created;
        temporary_.clear();
        return;
    }
    error_ = writeSyncClose(handle, bytes, dir);
    if (!error_) {
        removeFile(temporary_);
        temporary_.clear();
    }
#if defined(Q_OS_WIN)
    if (error_ && options.permissions)
        QFile::setPermissions(temporary_, *options.permissions);
#endif
}

StagedFile::~StagedFile() {
    if (!published_ && !temporary_.isEmpty())
        removeFile(temporary_);
}

Status StagedFile::replace(const QString& target) { return publish(target, true); }

Status StagedFile::publishAsNew(const QString& target) { return publish(target, false); }

Status StagedFile::publish(const QString& target, bool replacing) {
    if (!error_)
        return error_;
    const QString folder = QFileInfo(target).absolutePath();
    if (const int fault = injectedFault(WriteStep::Publish, folder))
        return errorFor(fault);
    if (Status moved =
            replacing ? renameReplacing(temporary_, target) : moveNoReplace(temporary_, target);
        !moved)
        return moved;
    published_ = true;
    // The new file is in place; only its durability is left to do.
    (void)injectedFault(WriteStep::SyncFolder, folder);
    syncFolder(folder);
    return {};
}

Status replaceFile(const QString& path, QByteArrayView bytes, const WriteOptions& options) {
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink()) {
        const QString resolved = info.canonicalFilePath();
        if (!resolved.isEmpty())
            target = resolved;
    }
    WriteOptions staging = options;
    const QFileInfo targetInfo(target);
    if (!staging.permissions && targetInfo.isFile())
        staging.permissions = QFile::permissions(target);
    StagedFile staged(targetInfo.absolutePath(), targetInfo.fileName(), bytes, staging);
    return staged.replace(target);
}

Status writeFileAtomically(const QString& path, QByteArrayView bytes, const WriteOptions& options) {
    if (const Status replaced = replaceFile(path, bytes, options); !replaced)
        return Error{writeFailedMessage(path, replaced.error()), ErrorKind::Failed,
                     replaced.systemError()};
    return Status::success();
}

void removeDeadTemporaries(const QString& folder) {
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral(".*.tmp")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    const qint64 self = QCoreApplication::applicationPid();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QString& name : names) {
        const std::optional<TemporaryWriter> writer = writerOf(name);
        if (!writer)
            continue;
        // A process id is looked up only where it was given out: a writer on
        // another computer sharing the folder is not found here, yet runs.
        const bool here = writer->computer == computerTag();
        if (here && writer->pid == self)
            continue; // being written by this process now
        const QString path = dir.filePath(name);
        if ((here && !processAlive(writer->pid)) ||
            QFileInfo(path).lastModified().msecsTo(now) > kLeftoverAgeMs)
            removeFile(path);
    }
}

void setWriteFaultHook(std::function<int(WriteStep, const QString&)> hook) {
    faultHook() = std::move(hook);
}

} // namespace triptona
