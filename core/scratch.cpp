#include "scratch.h"

#include "filewriter.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>

namespace triptona {

namespace {

// Removes folder, whose lock this process holds: its content first, then the
// lock, then the empty folder. Another run looking in meanwhile sees a live
// lock or no lock at all, and leaves the folder alone either way.
void removeLockedFolder(const QString& folder, FolderLock& lock) {
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName() == QLatin1String(kLockFileName))
            continue;
        // A link is removed itself, never what it points to.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
    lock.file.reset();
    QDir().rmdir(folder);
}

// Six random letters and digits that make a scratch folder's name its own.
QString randomSuffix() {
    static const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(36)]);
    return suffix;
}

} // namespace

QString scratchPrefix(const QString& kind) {
    return QStringLiteral("triptona-") + kind + QLatin1Char('-');
}

ScratchFolder::ScratchFolder(const QString& kind, const QString& parent) {
    // The stale folders go first, so the new one is never among those looked at.
    removeStaleScratchFolders(parent, kind);
    Status made;
    // A name that exists already is tried again under another.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = QDir(parent).filePath(scratchPrefix(kind) + randomSuffix());
        made = makeNewFolder(path, true);
        if (made) {
            path_ = path;
            break;
        }
        if (made.systemError() != EEXIST)
            break;
    }
    if (!path_.isEmpty()) {
        // Without a lock (no room for it) the folder is only left behind by a
        // killed run; the run itself goes on.
        lock_ = lockFolder(path_);
    } else if (!made) {
        error_ = made.message();
    }
}

ScratchFolder::~ScratchFolder() {
    if (path_.isEmpty())
        return;
    lock_.file.reset();
    QDir(path_).removeRecursively();
}

int removeStaleScratchFolders(const QString& parent, const QString& kind) {
    int removed = 0;
    const QFileInfoList candidates =
        QDir(parent).entryInfoList({scratchPrefix(kind) + QLatin1Char('*')},
                                   QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& candidate : candidates) {
        const QFileInfo lockInfo(lockFilePath(candidate.filePath()));
        if (!lockInfo.isFile() || lockInfo.isSymLink())
            continue;
        FolderLock lock = lockFolder(candidate.filePath());
        if (lock.outcome != FolderLockOutcome::Taken)
            continue;
        removeLockedFolder(candidate.filePath(), lock);
        ++removed;
    }
    return removed;
}

} // namespace triptona
