#pragma once
// A lock file that marks a folder as in use by one running process, so that a
// second process can tell a live owner from the remains of one that died.

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <memory>

namespace triptona {

inline constexpr const char* kLockFileName = "triptona.lock";

enum class FolderLockOutcome {
    Taken,       // this process holds the lock now
    HeldByOther, // a process that still runs holds it
    Stuck,       // no live process holds it, but the old lock cannot be removed
    Unavailable, // no lock file can be made there (no folder, no permission, disk full)
};

struct FolderLock {
    FolderLockOutcome outcome = FolderLockOutcome::Unavailable;
    std::unique_ptr<QLockFile> file; // set while Taken; destroying it releases the lock
    QString reason; // Stuck: why the old lock cannot be removed, German, a sentence
};

// The lock file inside folder.
QString lockFilePath(const QString& folder);

// Tries once, without waiting, to take the lock of folder. The lock counts
// only while a live process holds it: the holder keeps an operating-system
// lock on the file for as long as it runs (on Windows: keeps it open without
// letting others delete it), which ends with the process however it ends.
// Everything else under the lock's name is stale and cleared away: a lock
// file nobody holds (whatever it says: empty, damaged, copied from another
// machine, left before a restart, or naming a process id that now belongs to
// another program), a folder, a link (never what it points to). Age alone
// never makes a lock stale: the program may run for days. Where the file
// system keeps no operating-system locks, the lock file's record decides
// (lockRecordIsLive).
FolderLock lockFolder(const QString& folder);

// Whether record, the content of the lock file at lockFile, names a process
// that runs now on this machine, since its last start, as the program the
// record names, and that has that lock file open (where the system shows a
// process's open files; Linux).
bool lockRecordIsLive(const QByteArray& record, const QString& lockFile);

} // namespace triptona
