#include "startup.h"

#include "result.h"

#include <QDir>

namespace triptona {

namespace {
// A directory setting passes the start-up check when it names a directory and
// an entry of that name exists.
bool directoryFound(const QString& dir) {
    return !isNoDirectory(dir) && directoryEntryExists(withoutTrailingDelimiter(dir));
}
} // namespace

void applyFirstRunValues(SharedState& state) {
    state.DirsValid = false;
    state.settings = Settings{}; // size 2, Breite 0, Größe 0, Format, adapt, not einBild
    state.InDir.clear();
    state.OutDir.clear();
    state.MaxEdge = 0;
}

StartupOutcome runStartup(SharedState& state, Messages& messages, const QString& appDir) {
    StartupOutcome outcome;
    state.AppDir = withTrailingDelimiter(appDir);

    const QString workspace = withoutTrailingDelimiter(state.AppDir) + QLatin1Char('/') +
                              QLatin1String(kWorkspaceFolder);
    if (!directoryEntryExists(workspace) && !QDir().mkdir(workspace))
        throw Failure(QStringLiteral("E/A-Fehler: der Ordner %1 kann nicht angelegt werden")
                          .arg(QDir::toNativeSeparators(workspace)));

    const SettingsStore store(state.settingsFile());
    if (!store.exists()) {
        applyFirstRunValues(state);
        messages.information(QStringLiteral("Bitte die Standardeinstellungen festlegen."));
        return outcome;
    }

    outcome.settingsFileExisted = true;
    state.DirsValid = true;
    const auto loaded = store.readAll();
    state.InDir = loaded.inDir;
    state.OutDir = loaded.outDir;
    state.settings = loaded.settings;

    if (!directoryFound(state.OutDir)) {
        messages.information(QStringLiteral("Ausgabeverzeichnis nicht gefunden."));
        state.DirsValid = false;
    }
    if (!directoryFound(state.InDir)) {
        messages.information(QStringLiteral("Original - Verzeichnis nicht gefunden."));
        state.DirsValid = false;
    }
    return outcome;
}

} // namespace triptona
