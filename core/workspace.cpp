/*
 * Decides where the program keeps its files and builds the paths inside those folders.
 * locateProgramFolders checks for the install marker and whether the executable's folder is
 * writable, then returns one ProgramFolders either from the executable's folder or from the user's
 * locations. The path helpers join a folder text with fixed names through QDir::cleanPath, and the
 * directory-text helpers add or strip the trailing delimiter that every stored folder text
 * carries. StatusPanels' three show methods write the status bar through its virtual setPanelText.
 */
#include "workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Workspace)
};

} // namespace

#ifdef Q_OS_WIN
extern Q_CORE_EXPORT int qt_ntfs_permission_lookup; // Qt's switch for reading access rights
#endif

namespace triptona {

namespace {

constexpr std::array<SlotInfo, 3> kSlots{{
    {"ILDocumentImage2", "AdvPopupMenu4", "links.jpg"},
    {"ILDocumentImage1", "AdvPopupMenu1", "mitte.jpg"},
    {"ILDocumentImage3", "AdvPopupMenu3", "rechts.jpg"},
}};
} // namespace

const SlotInfo& slotInfo(Slot slot) { return kSlots[static_cast<std::size_t>(index(slot))]; }

QString stateBitmapName(SlotState state) {
    switch (state) {
    case SlotState::NotLoaded: return QStringLiteral("notloaded.bmp");
    case SlotState::Loaded: return QStringLiteral("loaded.bmp");
    case SlotState::Ready: return QStringLiteral("ready.bmp");
    }
    // Reached only for a value outside the three enumerators, which yields an empty name.
    return {};
}

QString withTrailingDelimiter(const QString& dir) {
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('/')) || dir.endsWith(QDir::separator()))
        return dir;
    return dir + QLatin1Char('/');
}

// Unlike withTrailingDelimiter, this appends QDir::separator(), so a typed folder keeps the
// platform's own separator; either delimiter that is already present is left alone.
QString withPlatformDelimiter(const QString& dir) {
    if (dir.isEmpty() || dir.endsWith(QLatin1Char('/')) || dir.endsWith(QDir::separator()))
        return dir;
    return dir + QDir::separator();
}

QString withoutTrailingDelimiter(const QString& dir) {
    QString d = dir;
    // The size check keeps a lone "/" as it is; "C:/Fotos//" loses both slashes and becomes
    // "C:/Fotos".
    while (d.size() > 1 && (d.endsWith(QLatin1Char('/')) || d.endsWith(QDir::separator())))
        d.chop(1);
    return d;
}

bool isNoDirectory(const QString& dirText) {
    return dirText.isEmpty() || !QDir::isAbsolutePath(dirText);
}

ProgramFolders ProgramFolders::portable(const QString& appDir) {
    const QString dir = withTrailingDelimiter(appDir);
    return {dir, dir, dir};
}

ProgramFolders ProgramFolders::installed(const QString& dataDir, const QString& configHome,
                                         const QString& dataHome) {
    // Joins the home, "/" and the user folder name, then cleans and ends the result with "/":
    // "/home/u/.config" becomes "/home/u/.config/triptona/".
    const auto own = [](const QString& home) {
        return withTrailingDelimiter(
            QDir::cleanPath(home + QLatin1Char('/') + QLatin1String(kUserFolderName)));
    };
    return {withTrailingDelimiter(dataDir), own(configHome), own(dataHome)};
}

bool isWritableFolder(const QString& dir) {
#ifdef Q_OS_WIN
    // Without this Qt answers from the read-only attribute alone, and a folder
    // under "C:\Program Files" looks writable to every user.
    ++qt_ntfs_permission_lookup;
    const bool writable = QFileInfo(dir).isWritable();
    --qt_ntfs_permission_lookup;
    return writable;
#else
    return QFileInfo(dir).isWritable();
#endif
}

FolderMode folderMode(bool installMarkerPresent, bool programDirWritable) {
    // Portable only when the marker is absent and the folder is writable; each of the other three
    // combinations gives Installed.
    return installMarkerPresent || !programDirWritable ? FolderMode::Installed
                                                       : FolderMode::Portable;
}

QString installMarkerFile(const QString& appDir) {
    return QDir::cleanPath(appDir + QLatin1Char('/') + QLatin1String(TRIPTONA_DATA_FROM_BIN) +
                           QLatin1Char('/') + QLatin1String(TRIPTONA_INSTALL_MARKER));
}

ProgramFolders locateProgramFolders(const QString& appDir) {
    const QFileInfo markerFile(installMarkerFile(appDir));
    // isFile() does not count a folder or a missing entry of the marker's name as the marker.
    const bool marker = markerFile.isFile();
    if (folderMode(marker, isWritableFolder(appDir)) == FolderMode::Portable)
        return ProgramFolders::portable(appDir);

#ifdef Q_OS_WIN
    // The roaming profile, so the settings follow the user from machine to machine.
    QString configHome = qEnvironmentVariable("APPDATA");
    // When APPDATA is unset or empty, Qt's generic data location is used instead, and it serves
    // for both the settings and the data.
    if (configHome.isEmpty())
        configHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString dataHome = configHome;
#else
    const QString configHome =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    // Without the install's data folder (an unpacked folder the user cannot
    // write) the supplied files still lie beside the executable.
    return ProgramFolders::installed(marker ? markerFile.path() : appDir, configHome, dataHome);
}

// With an empty name the path is the workspace folder itself, as start-up asks: "/a/" gives
// "/a//temp/", which cleanPath turns into "/a/temp".
QString workspacePath(const QString& workDir, const QString& name) {
    return QDir::cleanPath(workDir + QLatin1Char('/') + QLatin1String(kWorkspaceFolder) +
                           QLatin1Char('/') + name);
}

QString slotFile(const QString& workDir, Slot slot) {
    return workspacePath(workDir, QLatin1String(slotInfo(slot).fileName));
}

QString combinedFile(const QString& workDir) {
    return workspacePath(workDir, QLatin1String(kCombinedFileName));
}

QString settingsFile(const QString& settingsDir) {
    return QDir::cleanPath(settingsDir + QLatin1Char('/') + QLatin1String(kSettingsFileName));
}

bool fileExists(const QString& path) {
    if (path.isEmpty())
        return false;
    QFileInfo info(path);
    // The modification time must be readable as well as the entry existing; an empty path returns
    // false before any lookup.
    return info.exists() && info.lastModified().isValid();
}

bool directoryEntryExists(const QString& path) {
    // QFileInfo::exists finds both files and folders, so a file named like the directory also
    // passes.
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString panelLabel(Panel panel) {
    switch (panel) {
    case Panel::Size: return Text::tr("Bildgröße : ");
    case Panel::Selection: return Text::tr("Ausschnittgröße : ");
    case Panel::SelectionRelative: return Text::tr("Ausschnittgröße (relativ) : ");
    }
    return {};
}

QString sizeText(Panel panel, long long width, long long height) {
    return panelLabel(panel) + Text::tr("%1x%2 Pixel").arg(width).arg(height);
}

QString noValueText(Panel panel) { return panelLabel(panel) + QStringLiteral("---"); }

void StatusPanels::showPictureSize(int width, int height) {
    setPanelText(Panel::Size, sizeText(Panel::Size, width, height));
    // Showing a size always resets both selection panels, so they never carry a selection into a
    // new picture size.
    clearSelection();
}

void StatusPanels::showNoPicture() {
    setPanelText(Panel::Size, noValueText(Panel::Size));
    clearSelection();
}

void StatusPanels::clearSelection() {
    setPanelText(Panel::Selection, noValueText(Panel::Selection));
    setPanelText(Panel::SelectionRelative, noValueText(Panel::SelectionRelative));
}

} // namespace triptona
