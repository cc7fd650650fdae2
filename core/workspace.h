#pragma once
// Where the program keeps its files (beside the executable, or in the user's
// folders when installed), the three sub-image slots and what belongs to each,
// and the status bar's texts.

#include <QString>

#include <array>

namespace triptona {

enum class Slot { Left = 0, Middle = 1, Right = 2 };
inline constexpr std::array<Slot, 3> kAllSlots{Slot::Left, Slot::Middle, Slot::Right};
inline int index(Slot s) { return static_cast<int>(s); }

enum class SlotState { NotLoaded, Loaded, Ready };

// Fixed facts of one slot: its view and menu design names, slot file name in
// the workspace. Its page is pageOf(slot).
struct SlotInfo {
    const char* view;     // e.g. "ILDocumentImage2"
    const char* menu;     // e.g. "AdvPopupMenu4"
    const char* fileName; // e.g. "links.jpg" inside the workspace folder
};
const SlotInfo& slotInfo(Slot slot);

// Bitmap file supplied with the program that pictures a slot state on its tab.
QString stateBitmapName(SlotState state);

inline constexpr const char* kWorkspaceFolder = "temp";
inline constexpr const char* kCombinedFileName = "komplett.jpg";
inline constexpr const char* kSettingsFileName = "kombi.ini";

// Directory text with the platform's trailing delimiter ("/" here; Qt maps it).
QString withTrailingDelimiter(const QString& dir);
// A folder as the user gives it, with the platform's own separator added when
// it has no trailing delimiter: "C:\\Fotos" becomes "C:\\Fotos\\" on Windows.
QString withPlatformDelimiter(const QString& dir);
// The directory text without its trailing delimiter (for existence tests).
QString withoutTrailingDelimiter(const QString& dir);
// The one rule for a directory text (inDir, outDir, a folder typed on the
// settings page): an empty or relative text names no directory, wherever it
// is used. Only an absolute text is looked up in the file system.
bool isNoDirectory(const QString& dirText);

// Where a run keeps its files. Every folder text ends with the path delimiter.
// Portable (the build tree, an unpacked folder): all three are the executable's
// folder, AppDir. Installed: the settings and the workspace live in the user's
// own folders, the data supplied with the program where the install put it.
struct ProgramFolders {
    QString dataDir;     // read-only files supplied with the program (state bitmaps)
    QString settingsDir; // holds kombi.ini
    QString workDir;     // holds the workspace folder "temp"

    // Every file beside the program's folder.
    static ProgramFolders portable(const QString& appDir);
    // Data read from dataDir; kombi.ini in configHome/triptona, the workspace in
    // dataHome/triptona (the user's standard settings and data locations).
    static ProgramFolders installed(const QString& dataDir, const QString& configHome,
                                    const QString& dataHome);
    bool operator==(const ProgramFolders&) const = default;
};

// The program's own folder inside the user's settings and data locations.
#ifdef Q_OS_WIN
inline constexpr const char* kUserFolderName = "Triptona";
#else
inline constexpr const char* kUserFolderName = "triptona";
#endif

enum class FolderMode { Portable, Installed };

// Whether the user may create files in dir (on Windows by the folder's access
// rights, not only its read-only attribute).
bool isWritableFolder(const QString& dir);

// Installed when the install left its marker (this holds for root too, who may
// write anywhere) or the program's folder cannot be written; portable otherwise.
FolderMode folderMode(bool installMarkerPresent, bool programDirWritable);

// The marker an install leaves for the program in appDir (PREFIX/bin):
// PREFIX/share/triptona/installed.
QString installMarkerFile(const QString& appDir);

// The one place that decides where the running program keeps its files, from
// the executable's folder: the install's marker in its data folder
// (PREFIX/share/triptona beside PREFIX/bin), whether the folder is writable, and
// the user's locations from QStandardPaths ($XDG_CONFIG_HOME and
// $XDG_DATA_HOME, on Windows %APPDATA%\Triptona). Creates nothing.
ProgramFolders locateProgramFolders(const QString& appDir);

// The folder joined with "temp" and the name; a doubled delimiter counts once.
QString workspacePath(const QString& workDir, const QString& name);
QString slotFile(const QString& workDir, Slot slot);
QString combinedFile(const QString& workDir);
// The folder joined with "kombi.ini".
QString settingsFile(const QString& settingsDir);

// Existence tests: a file exists when its modification time can be read;
// a directory entry exists when a search for it finds a file or a folder.
bool fileExists(const QString& path);
bool directoryEntryExists(const QString& pathWithoutDelimiter);

// Status bar texts.
enum class Panel { Size = 0, Selection = 1, SelectionRelative = 2 };
QString panelLabel(Panel panel); // "Bildgröße : " ...
QString sizeText(Panel panel, long long width, long long height);
QString noValueText(Panel panel); // "Bildgröße : ---" ...

// The status bar as the logic sees it: three writable panels.
class StatusPanels {
public:
    virtual ~StatusPanels() = default;
    virtual void setPanelText(Panel panel, const QString& text) = 0;
    virtual QString panelText(Panel panel) const = 0;
    // A short note beside the panels about the folders shown, with its
    // detail on hovering (empty: none).
    virtual void setNote(const QString& text, const QString& detail) = 0;

    // Panel 1 := size text, panels 2 and 3 := their no-value forms.
    void showPictureSize(int width, int height);
    // Panels 2 and 3 := their no-value forms.
    void clearSelection();
    // All three panels := their no-value forms.
    void showNoPicture();
};

} // namespace triptona
