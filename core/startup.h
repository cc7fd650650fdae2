#pragma once
// The program's start-up: application directory, workspace folder, settings
// file or first run, and the two directory checks.

#include "messages.h"
#include "state.h"

namespace triptona {

struct StartupOutcome {
    bool settingsFileExisted = false; // false: first run
};

// Runs the start-up steps on the state: Folders := folders, the settings and
// workspace folders (created with their parents when missing), the settings or
// the first-run values, then the output and original directory checks (output
// first; both messages may appear).
// Throws Failure when a folder cannot be created; the later steps then do not
// run and Starting stays true.
StartupOutcome runStartup(SharedState& state, Messages& messages, const ProgramFolders& folders);

// The first-run values of the settings.
void applyFirstRunValues(SharedState& state);

} // namespace triptona
