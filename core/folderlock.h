#pragma once
// A lock file that marks a folder as in use by one running process, so that a
// second process can tell a live owner from the remains of one that died.

#include <QLockFile>
#include <QString>

#include <memory>

namespace triptona {

inline constexpr const char* kLockFileName = "triptona.lock";

enum class FolderLockOutcome {
    Taken,       // this process holds the lock now
    HeldByOther, // a process that still runs holds it
    Unavailable, // no lock file can be made there (no folder, no permission, disk full)
};

struct FolderLock {
    FolderLockOutcome outcome = FolderLockOutcome::Unavailable;
    std::unique_ptr<QLockFile> file; // set while Taken; destroying it releases the lock
};

// The lock file inside folder.
QString lockFilePath(const QString& folder);

// Tries once, without waiting, to take the lock of folder. A lock left by a
// process that no longer runs (its process id is gone or belongs to another
// program now, or the machine has been restarted since) is taken over. Age
// alone never makes a lock stale: the program may run for days.
FolderLock lockFolder(const QString& folder);

} // namespace triptona
