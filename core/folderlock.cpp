#include "folderlock.h"

#include <QDir>

namespace triptona {

QString lockFilePath(const QString& folder) {
    return QDir(folder).filePath(QLatin1String(kLockFileName));
}

FolderLock lockFolder(const QString& folder) {
    FolderLock lock;
    auto file = std::make_unique<QLockFile>(lockFilePath(folder));
    // 0: only a dead owner makes a lock stale, never the lock file's age.
    file->setStaleLockTime(0);
    if (file->tryLock(0)) {
        lock.outcome = FolderLockOutcome::Taken;
        lock.file = std::move(file);
    } else if (file->error() == QLockFile::LockFailedError) {
        lock.outcome = FolderLockOutcome::HeldByOther;
    }
    return lock;
}

} // namespace triptona
