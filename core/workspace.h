#pragma once
// Where the program keeps its files beside the executable, the three sub-image
// slots and what belongs to each, and the status bar's texts.

#include <QString>

#include <array>

namespace triptona {

enum class Slot { Left = 0, Middle = 1, Right = 2 };
inline constexpr std::array<Slot, 3> kAllSlots{Slot::Left, Slot::Middle, Slot::Right};
inline int index(Slot s) { return static_cast<int>(s); }

enum class SlotState { NotLoaded, Loaded, Ready };

// Fixed facts of one slot: its page, view and menu design names, page caption,
// slot file name in the workspace.
struct SlotInfo {
    const char* page;     // e.g. "AdvOfficePage6"
    const char* caption;  // tab caption, ends in two blanks
    const char* view;     // e.g. "ILDocumentImage2"
    const char* menu;     // e.g. "AdvPopupMenu4"
    const char* fileName; // e.g. "links.jpg" inside the workspace folder
};
const SlotInfo& slotInfo(Slot slot);

// Bitmap file beside the executable that pictures a slot state on its tab.
QString stateBitmapName(SlotState state);

inline constexpr const char* kWorkspaceFolder = "temp";
inline constexpr const char* kCombinedFileName = "komplett.jpg";
inline constexpr const char* kSettingsFileName = "kombi.ini";

// Directory text with the platform's trailing delimiter ("/" here; Qt maps it).
QString withTrailingDelimiter(const QString& dir);
// The directory text without its trailing delimiter (for existence tests).
QString withoutTrailingDelimiter(const QString& dir);
// The one rule for a directory text (InDir, OutDir, a folder typed on the
// settings page): an empty or relative text names no directory, wherever it
// is used. Only an absolute text is looked up in the file system.
bool isNoDirectory(const QString& dirText);

// AppDir joined with "temp" and the name; a doubled delimiter counts once.
QString workspacePath(const QString& appDir, const QString& name);
QString slotFile(const QString& appDir, Slot slot);
QString combinedFile(const QString& appDir);
QString settingsFile(const QString& appDir);

// Existence tests: a file exists when its modification time can be read;
// a directory entry exists when a search for it finds a file or a folder.
bool fileExists(const QString& path);
bool directoryEntryExists(const QString& pathWithoutDelimiter);

// Status bar texts.
enum class Panel { Size = 0, Selection = 1, SelectionRelative = 2 };
QString panelLabel(Panel panel);        // "Bildgröße : " ...
QString sizeText(Panel panel, long long width, long long height);
QString noValueText(Panel panel);       // "Bildgröße : ---" ...

// The status bar as the logic sees it: three writable panels.
class StatusPanels {
public:
    virtual ~StatusPanels() = default;
    virtual void setPanelText(Panel panel, const QString& text) = 0;
    virtual QString panelText(Panel panel) const = 0;

    // Panel 1 := size text, panels 2 and 3 := their no-value forms.
    void showPictureSize(int width, int height);
    // Panels 2 and 3 := their no-value forms.
    void clearSelection();
    // All three panels := their no-value forms.
    void showNoPicture();
};

} // namespace triptona
