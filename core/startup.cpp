#include "startup.h"

#include "filewriter.h"
#include "result.h"

#include <QCoreApplication>
#include <QDir>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Startup)
};

} // namespace

namespace triptona {

QString alreadyRunningText(const QString& workspaceFolder) {
    return Text::tr("Triptona läuft bereits (Arbeitsbereich: %1, Sperrdatei: %2).")
        .arg(QDir::toNativeSeparators(workspaceFolder),
             QDir::toNativeSeparators(lockFilePath(workspaceFolder)));
}

QString stuckLockText(const QString& lockFile, const QString& reason) {
    return Text::tr("Triptona kann nicht starten: die verwaiste Sperrdatei %1 kann nicht "
                    "entfernt werden. %2")
        .arg(QDir::toNativeSeparators(lockFile), reason);
}

namespace {
// A directory setting passes the start-up check when it names a directory and
// an entry of that name exists.
bool directoryFound(const QString& dir) {
    return !isNoDirectory(dir) && directoryEntryExists(withoutTrailingDelimiter(dir));
}
} // namespace

void applyFirstRunValues(SharedState& state) {
    state.dirsValid = false;
    state.settings = Settings{}; // thumbnails 200, 640 pixels, 80 kB, row, equalised
    state.inDir.clear();
    state.outDir.clear();
}

StartupOutcome runStartup(SharedState& state, Messages& messages, const ProgramFolders& folders) {
    StartupOutcome outcome;
    state.folders = folders;

    // Portable, the settings folder is the program's own and exists; installed,
    // the user's folders come into being on the first start. makeFolders also
    // succeeds when a second program starting at the same moment made one first.
    const QString workspace = workspacePath(folders.workDir, QString());
    for (const QString& folder : {withoutTrailingDelimiter(folders.settingsDir), workspace}) {
        if (directoryEntryExists(folder))
            continue;
        if (const Status made = makeFolders(folder); !made)
            throw Failure(Text::tr("E/A-Fehler: der Ordner %1 kann nicht angelegt werden. %2")
                              .arg(QDir::toNativeSeparators(folder), made.message()));
    }

    // Two programs in one folder would overwrite each other's settings and
    // delete each other's slot files: the second one leaves everything alone.
    outcome.workspaceLock = lockFolder(workspace);
    if (outcome.workspaceLock.outcome == FolderLockOutcome::HeldByOther) {
        outcome.refused = true;
        messages.information(alreadyRunningText(workspace));
        return outcome;
    }
    // No program holds the old lock, but while it stays no other can take
    // it either: the user has to remove it.
    if (outcome.workspaceLock.outcome == FolderLockOutcome::Stuck) {
        outcome.refused = true;
        messages.information(stuckLockText(lockFilePath(workspace), outcome.workspaceLock.reason));
        return outcome;
    }

    // What runs killed while writing left behind in the workspace; a writer
    // that still runs (this program's other half, a command-line run) keeps
    // its own.
    removeDeadTemporaries(workspace);

    SettingsStore& store = state.settingsStore();
    if (!store.exists()) {
        applyFirstRunValues(state);
        messages.information(Text::tr("Bitte die Standardeinstellungen festlegen."));
        return outcome;
    }

    outcome.settingsFileExisted = true;
    state.dirsValid = true;
    const auto loaded = store.readAll();
    // A file that is not read (too large) is said at once.
    if (const auto notice = store.takeNotice())
        messages.information(*notice);
    state.inDir = loaded.inDir;
    state.outDir = loaded.outDir;
    state.settings = loaded.settings;

    if (!directoryFound(state.outDir)) {
        messages.information(Text::tr("Ausgabeverzeichnis nicht gefunden."));
        state.dirsValid = false;
    }
    if (!directoryFound(state.inDir)) {
        messages.information(Text::tr("Original - Verzeichnis nicht gefunden."));
        state.dirsValid = false;
    }
    return outcome;
}

} // namespace triptona
