#pragma once
// The one way the program writes a file. The bytes go to a temporary file in
// the target's folder; every step (create, write, sync to disk, close) is
// checked, and only a complete file is renamed over the target in one step,
// or linked under a new name without replacing anything. On any failure the
// temporary is removed, the target keeps its old bytes, and the message names
// the user's file once and says why, in German.

#include "result.h"

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

namespace triptona {

// The German reason for an operating-system error number (errno values; the
// Windows branch maps its codes onto them). The common cases in the words of a
// German Windows: no space (also a full quota) "Nicht genügend Speicherplatz
// auf dem Datenträger.", a read-only file system, permission denied, a name
// too long, not found. Empty for any other number.
QString knownSystemErrorReason(int errorNumber);
// As knownSystemErrorReason, but any other number gives the system's own text.
// Always ends with a full stop.
QString systemErrorReason(int errorNumber);

// The functions below that write fail with an Error whose message is the
// reason alone (German, ending with a full stop) and whose systemError is the
// errno value behind it (EEXIST: the name is taken).

// Why the last failed system call of this thread failed: errno, or on Windows
// GetLastError() mapped as the writer's own failures are.
Error lastSystemError();

// "Datei "<path>" kann nicht geschrieben werden. <reason>", the path in the
// platform's separators.
QString writeFailedMessage(const QString& path, const Error& reason);

struct WriteOptions {
    // Permissions of the written file. Unset: those of the file replaced, or
    // the system's default for a new file.
    std::optional<QFileDevice::Permissions> permissions;
};

// Replaces the file at path with bytes, whole or not at all: written under a
// temporary name beside it, synced, renamed over it, and the folder synced.
// A symbolic link at path is written through (its target is replaced).
Status replaceFile(const QString& path, QByteArrayView bytes, const WriteOptions& options = {});
// The same, failing with writeFailedMessage(path, ...).
Status writeFileAtomically(const QString& path, QByteArrayView bytes,
                           const WriteOptions& options = {});

// True when anything has this name: a file, a folder, a symbolic link (also
// one whose target is missing).
bool entryExists(const QString& path);

// Why no file can be read or replaced at path although something has that
// name: "Unter diesem Namen liegt ein Ordner." or, for a FIFO, a device or a
// socket, "Unter diesem Namen liegt keine gewöhnliche Datei.". Empty for a
// regular file (a link to one counts) and for nothing at all.
QString notAFileReason(const QString& path);

// Creates the new folder path; its parent must exist. A taken name fails with
// EEXIST; ownerOnly makes it accessible to its owner alone.
Status makeNewFolder(const QString& path, bool ownerOnly = false);
// Creates the folder path with every missing folder above it; a folder there
// already is fine. In the way may be "Unter diesem Namen liegt eine Datei."
// (anything but a folder under path itself) or "Ein Teil des Pfades ist kein
// Ordner." (above it).
Status makeFolders(const QString& path);

// A complete copy of some bytes, synced to disk under a temporary name in a
// folder and not yet visible under its own name. The temporary is removed when
// the object goes, unless it was published. Temporary names begin with "."
// and end with ".tmp", and name the writing computer (computerTag()) and the
// writing process's id. A write first removes what dead writers left in its
// folder (removeDeadTemporaries): the first write of a process into a folder
// does, and the first after a pause of some seconds.
class StagedFile {
public:
    // Writes bytes to a new temporary file in folder; nameHint (the name the
    // file is meant to get) makes the temporary recognisable. Check ok().
    StagedFile(const QString& folder, const QString& nameHint, QByteArrayView bytes,
               const WriteOptions& options = {});
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    bool ok() const { return error_.ok(); }
    const Status& status() const { return error_; }
    const QString& temporaryPath() const { return temporary_; }

    // Renames the file over target in one step, replacing a file there.
    Status replace(const QString& target);
    // Gives the file the name target only if nothing has that name, never
    // replacing an entry of any kind. A taken name fails with systemError
    // EEXIST; the staged file stays and can be published under another name.
    Status publishAsNew(const QString& target);

private:
    Status publish(const QString& target, bool replacing);

    QString temporary_;
    Status error_;
    bool published_ = false;
};

// Removes the temporaries that StagedFile left in folder from processes that
// no longer run (a killed or crashed run): those that name this computer and
// a process that does not run here, and any not written to for a day (of
// another computer sharing the folder, or of an earlier version that named no
// computer, where nothing else tells whether the writer lives). Leaves
// everything else alone: the temporaries of live processes, and of processes
// on other computers, whose ids mean nothing here.
void removeDeadTemporaries(const QString& folder);

// True while a process with this id runs (also one of another user).
bool processAlive(qint64 pid);

// Test hook: the steps of a write, in order. Write is reached when half of
// the bytes are written; Publish is the rename or link. MakeFolder, apart
// from them, is the creation of a folder (makeNewFolder, makeFolders).
enum class WriteStep { Create, Write, Sync, Close, Publish, SyncFolder, MakeFolder };
// hook(step, folder) runs just before each step of a write into folder (Write:
// in the middle of it; MakeFolder: folder is the new folder's parent) and returns 0 to go on or an
// errno value to fail that step with; at SyncFolder the new file is in place already and a failure
// is ignored. An empty function removes the hook. For tests only; not thread-safe.
void setWriteFaultHook(std::function<int(WriteStep, const QString&)> hook);

} // namespace triptona
