#pragma once
// The run-time values that every handler shares. One instance lives from
// program start to exit and is touched only from the user-interface thread.

#include "settings.h"
#include "workspace.h"

#include <QString>

#include <array>
#include <optional>

namespace triptona {

struct SharedState {
    ProgramFolders folders;             // set first thing at start; portable: all three are AppDir
    QString inDir;                      // with trailing delimiter, or empty
    QString outDir;                     // with trailing delimiter, or empty
    std::array<QString, 3> slotSources; // full path last loaded into each slot view
    Settings settings;
    bool dirsValid = false;
    bool starting = true;

    QString& slotSource(Slot s) { return slotSources[static_cast<std::size_t>(index(s))]; }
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
