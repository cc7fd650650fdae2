#pragma once
// The run-time values that every handler shares. One instance lives from
// program start to exit and is touched only from the user-interface thread.

#include "settings.h"
#include "workspace.h"

#include <QString>

#include <optional>

namespace triptona {

struct SharedState {
    ProgramFolders folders; // set first thing at start; portable: all three are AppDir
    QString inDir;          // with trailing delimiter, or empty
    QString outDir;         // with trailing delimiter, or empty
    Settings settings;
    bool dirsValid = false;
    bool starting = true;

    QString slotFile(Slot s) const { return triptona::slotFile(folders.workDir, s); }
    QString combinedFile() const { return triptona::combinedFile(folders.workDir); }
    QString settingsFile() const { return triptona::settingsFile(folders.settingsDir); }
    QString stateBitmapFile(SlotState s) const { return folders.dataDir + stateBitmapName(s); }
    // kombi.ini and its content, for the whole run (made anew if the
    // settings folder changes, as tests do).
    SettingsStore& settingsStore() {
        if (!settingsStore_ || settingsStore_->path() != settingsFile())
            settingsStore_.emplace(settingsFile());
        return *settingsStore_;
    }

private:
    std::optional<SettingsStore> settingsStore_;
};

} // namespace triptona
