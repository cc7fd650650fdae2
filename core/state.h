#pragma once
// The run-time values that every handler shares. One instance lives from
// program start to exit and is touched only from the user-interface thread.

#include "settings.h"
#include "workspace.h"

#include <QString>

#include <array>

namespace triptona {

struct SharedState {
    ProgramFolders Folders;            // set first thing at start; portable: all three are AppDir
    QString InDir;                     // with trailing delimiter, or empty
    QString OutDir;                    // with trailing delimiter, or empty
    std::array<QString, 3> SlotSource; // full path last loaded into each slot view
    Settings settings;
    bool DirsValid = false;
    bool Starting = true;

    QString& slotSource(Slot s) { return SlotSource[static_cast<std::size_t>(index(s))]; }
    QString slotFile(Slot s) const { return triptona::slotFile(Folders.workDir, s); }
    QString combinedFile() const { return triptona::combinedFile(Folders.workDir); }
    QString settingsFile() const { return triptona::settingsFile(Folders.settingsDir); }
    QString stateBitmapFile(SlotState s) const { return Folders.dataDir + stateBitmapName(s); }
};

} // namespace triptona
