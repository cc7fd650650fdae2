#pragma once
// Scratch folders of command-line runs in the system's temporary folder. Each
// is named "triptona-KIND-XXXXXX" and holds its lock while its run lives, so a
// run that is killed leaves nothing the next run of its kind cannot clear away.

#include "folderlock.h"

#include <QDir>
#include <QString>

namespace triptona {

class ScratchFolder {
public:
    // Removes the stale scratch folders of kind in parent, then creates a new
    // one there, accessible to the user alone, and locks it.
    explicit ScratchFolder(const QString& kind, const QString& parent = QDir::tempPath());
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // Releases the lock, then removes the folder with everything in it.
    ~ScratchFolder();

    bool isValid() const { return !path_.isEmpty(); }
    QString path() const { return path_; }
    // Why no folder could be made, in German (a sentence).
    QString errorString() const { return error_; }

private:
    QString path_;
    QString error_;
    FolderLock lock_;
};

// The name every scratch folder of kind starts with ("triptona-compose-").
QString scratchPrefix(const QString& kind);

// Removes the scratch folders of kind in parent whose lock was left by a
// process that no longer runs. Keeps the folders of live runs, folders without
// a lock file (a run that is just starting), links and everything not named
// like a scratch folder of kind. Returns how many folders were removed.
int removeStaleScratchFolders(const QString& parent, const QString& kind);

} // namespace triptona
