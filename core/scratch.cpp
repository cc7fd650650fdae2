#include "scratch.h"

#include <QFileInfo>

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

// The template of a new scratch folder of kind in parent. The stale folders
// of kind are removed first, so the new one is never among those looked at.
QString clearStaleAndNameNew(const QString& parent, const QString& kind) {
    removeStaleScratchFolders(parent, kind);
    return QDir(parent).filePath(scratchPrefix(kind) + QStringLiteral("XXXXXX"));
}

} // namespace

QString scratchPrefix(const QString& kind) {
    return QStringLiteral("triptona-") + kind + QLatin1Char('-');
}

ScratchFolder::ScratchFolder(const QString& kind, const QString& parent)
    : dir_(clearStaleAndNameNew(parent, kind)) {
    // Without a lock (no room for it) the folder is only left behind by a
    // killed run, as before; the run itself goes on.
    if (dir_.isValid())
        lock_ = lockFolder(dir_.path());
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
