#pragma once
// The program's start-up: application directory, workspace folder, settings
// file or first run, and the two directory checks.

#include "folderlock.h"
#include "messages.h"
#include "state.h"

namespace triptona {

struct StartupOutcome {
    bool settingsFileExisted = false; // false: first run
    // The workspace's lock could not be taken (another running program holds
    // it, or a stale one cannot be removed): the user was told, and nothing
    // was read or written. The program ends.
    bool refused = false;
    // The workspace's lock, to be held for the whole run (not taken when the
    // workspace cannot hold a lock file; its later writes fail anyway).
    FolderLock workspaceLock;
};

// Runs the start-up steps on the state: folders := the given folders, the settings and
// workspace folders (created with their parents when missing), the workspace's
// lock, the settings or the first-run values, then the output and original
// directory checks (output first; both messages may appear). When another
// running program holds the workspace's lock, only alreadyRunningText() is
// shown and the steps end there; the same with stuckLockText() when a stale
// lock cannot be removed.
// Throws Failure when a folder cannot be created; the later steps then do not
// run and starting stays true.
StartupOutcome runStartup(SharedState& state, Messages& messages, const ProgramFolders& folders);

// "Triptona läuft bereits (Arbeitsbereich: FOLDER, Sperrdatei: LOCK)." with
// the paths in the platform's separators.
QString alreadyRunningText(const QString& workspaceFolder);
// "Triptona kann nicht starten: die verwaiste Sperrdatei LOCK kann nicht
// entfernt werden. REASON"
QString stuckLockText(const QString& lockFile, const QString& reason);

// The first-run values of the settings.
void applyFirstRunValues(SharedState& state);

} // namespace triptona
