#pragma once
// The settings file kombi.ini: a Windows INI file in the Windows-1252 code page,
// read once at start and patched key by key on every change. A file that
// another editor saved in UTF-8 is read as such; it is written in
// Windows-1252, or in UTF-8 when a text needs a character the code page lacks.

#include "result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace triptona {

// How the combined picture is made: the left, middle and right sub-image side
// by side; left above right in a column beside the middle one; or the middle
// slot's saved crop alone (single-image mode).
enum class Arrangement { Row, Stacked, Single };

// The in-memory copy of kombi.ini (besides the two directories). The keys each
// field is stored under are in the key table below and in SettingsStore.
struct Settings {
    bool alwaysEqualiseHeights = true;          // [Imgs] adapt
    int thumbnailSizeIndex = 2;                 // [THB] size: 0..4
    QString copyright;                          // [Copyright] Name: stamped into pictures
    QString alias;                              // [Copyright] User: the community alias
    Arrangement arrangement = Arrangement::Row; // [Ausgabe] Format and einBild
    // [Ausgabe] Format alone: the row or stacked arrangement chosen last. It
    // stays as it was while single-image mode is on, and the crop's height
    // question follows it in every mode.
    Arrangement severalImages = Arrangement::Row;
    int outputWidthIndex = 0; // [Ausgabe] Breite: 0..1
    int sizeLimitIndex = 0;   // [Ausgabe] Größe: 0..3
    // [Ausgabe] Stufensuche: the quality under a size limit is searched as
    // first designed (90, 85, ..., 5) instead of the best that fits.
    bool qualitySteps = false;
    // [Ausgabe] Maßstab: the export draws a scale bar for each calibrated view.
    bool drawScale = true;
};

// Section and key names exactly as stored.
namespace keys {
inline const QString kDirectories = QStringLiteral("directories");
inline const QString kIn = QStringLiteral("in");
inline const QString kOut = QStringLiteral("out");
inline const QString kImgs = QStringLiteral("Imgs");
inline const QString kAdapt = QStringLiteral("adapt");
inline const QString kThb = QStringLiteral("THB");
inline const QString kSize = QStringLiteral("size");
inline const QString kCopyright = QStringLiteral("Copyright");
inline const QString kName = QStringLiteral("Name");
inline const QString kUser = QStringLiteral("User");
inline const QString kAusgabe = QStringLiteral("Ausgabe");
inline const QString kFormat = QStringLiteral("Format");
inline const QString kEinBild = QStringLiteral("einBild");
inline const QString kBreite = QStringLiteral("Breite");
inline const QString kGroesse = QStringLiteral("Größe");
inline const QString kStufensuche = QStringLiteral("Stufensuche");
inline const QString kMassstab = QStringLiteral("Maßstab");
} // namespace keys

// The fixed entry texts of the settings page's lists.
const QStringList& thumbnailSizeEntries(); // "100x100 Pixel" ... "300x300 Pixel"
const QStringList& outputWidthEntries();   // "640 Pixel (Posting)", "525 Pixel (Galerie)"
const QStringList& sizeLimitEntries();     // "<   80 kb" ... "keine Beschränkung"
// The entries above are the German texts, which the program reads the width
// and the limit from; a list shows them in the language in use.
QStringList shownEntries(const QStringList& entries);

// Thumbnail edge in pixels: index times 50 plus 100, the index clamped to 0..4.
int thumbnailEdge(int sizeIndex);
// The edge from an output width entry text: the characters before the first
// blank as an integer; 0 when they are not one.
int edgeFromEntry(const QString& entryText);
// The output width entry the settings page shows for a stored index: that
// entry, or the first one when the index lies outside 0..1.
int shownOutputWidthIndex(int outputWidthIndex);
// The edge of the output width entry shown for an index.
int maxEdgeForIndex(int outputWidthIndex);

// Size limit in kB used when a "<" entry holds no readable number.
inline constexpr int kFallbackLimitKb = 500;
// Size limit in kB from a size limit entry text: 0 (no limit) unless the text
// begins with "<"; then the number after the "<" and its blanks
// ("<   80 kb" -> 80); kFallbackLimitKb when that is not a non-negative integer.
int sizeLimitFromEntry(const QString& entryText);

// What the output settings allow: the width check before composing and the
// export use maxEdge, the export alone sizeLimitKb.
struct OutputLimits {
    int maxEdge = 0;           // longest side of the exported picture in pixels
    int sizeLimitKb = 0;       // largest exported file in kB; 0: no limit
    bool qualitySteps = false; // the design's quality search (Settings::qualitySteps)
    bool operator==(const OutputLimits&) const = default;
};
// The limits of the entries the settings page shows for the settings: an output
// width index outside 0..1 shows the first entry; a size limit index outside
// 0..3 shows no entry, which sets no limit.
OutputLimits outputLimits(const Settings& settings);

// A parsed INI file that keeps every line it does not change.
class IniFile {
public:
    static constexpr int kMaxValueLength = 2047;

    IniFile() = default;
    // Parses the bytes of kombi.ini: Windows-1252, or UTF-8 when they are valid
    // UTF-8 with at least one character beyond ASCII; a UTF-8 byte-order mark
    // is skipped.
    static IniFile fromBytes(const QByteArray& bytes);
    // Windows-1252 when every character has a byte there, else UTF-8 (without
    // a byte-order mark), so that nothing is stored other than it was typed.
    QByteArray toBytes() const;
    // True when every line is blank, a comment, a section or a "key=value"
    // line, and one of the program's five sections is there.
    bool looksLikeSettings() const;

    // Section and key are matched without regard to letter case.
    std::optional<QString> value(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);

    // Typed reads with the rules of the program: text cut at 2047 characters;
    // integers decimal or "0x" hexadecimal, else the default; flags true when
    // the integer is not 0.
    QString readString(const QString& section, const QString& key,
                       const QString& fallback = {}) const;
    int readInt(const QString& section, const QString& key, int fallback) const;
    bool readBool(const QString& section, const QString& key, bool fallback) const;

private:
    QStringList lines_;
    bool endsWithNewline_ = true;
};

// Reads an integer as the settings file stores it; nothing when it is not one.
std::optional<int> parseIniInt(const QString& text);

// True when text holds a line break or another control character (Unicode
// categories Cc, Zl, Zp): such a text would break the file's lines.
bool hasControlCharacter(const QString& text);

// The longest copyright line the program stamps and stores, in characters
// (UTF-16 code units, as a line edit counts them). A real one holds a few
// dozen; a hundred kilobytes would not even fit into a JPEG's XMP segment.
inline constexpr int kLongestCopyright = 1000;

// A real settings file holds well under 2 KB; a larger one than this is not read.
inline constexpr qint64 kMaxSettingsFileBytes = 1024 * 1024;

// The arrangement is stored in two flags of [Ausgabe]: "einBild" for
// single-image mode and, beside it, "Format" (true: row, false: stacked).
Arrangement arrangementFromFlags(bool format, bool singleImage);
// Chooses an arrangement in memory: single-image mode keeps severalImages.
void chooseArrangement(Settings& settings, Arrangement arrangement);
// One flag written for an arrangement.
struct StoredFlag {
    QString key; // in [Ausgabe]
    bool value;
};
// The flags a chosen arrangement writes, in order: the row and the stacked
// arrangement write "Format", then "einBild" 0; single-image mode writes only
// "einBild" 1, so "Format" keeps the arrangement chosen before it.
QList<StoredFlag> arrangementFlags(Arrangement arrangement);

// kombi.ini on disk, and its content in memory: read once, then patched in
// memory and written whole for every change. One store lives for the run
// (SharedState::settingsStore()). When the file must not be written (read-only,
// too large, a link to something that is no settings file) the changes stay
// in memory and the store says once why.
class SettingsStore {
public:
    explicit SettingsStore(QString path) : path_(std::move(path)) {}
    const QString& path() const { return path_; }

    bool exists() const;
    // Reads the ten keys; missing ones and indexes outside their lists take
    // their defaults. A file over kMaxSettingsFileBytes is not read at all.
    struct Loaded {
        QString inDir, outDir;
        Settings settings;
    };
    Loaded readAll();

    // Writes one key: patches the content in memory and replaces the file
    // whole (old content or new, never a half-written file); a value that is
    // already stored writes nothing. On failure the message is "In <file>
    // kann nicht geschrieben werden", followed by ". <reason>" when the reason
    // is a common one (knownSystemErrorReason). A value with a control
    // character is refused and written nowhere.
    Status write(const QString& section, const QString& key, const QString& value);
    Status writeInt(const QString& section, const QString& key, int value);
    Status writeBool(const QString& section, const QString& key, bool value);
    // Writes the flags of arrangementFlags() one by one; stops at the first failure.
    Status writeArrangement(Arrangement arrangement);

    // Why changes are not stored, the first time it is asked after they
    // stopped being stored; nothing afterwards or while they are stored.
    std::optional<QString> takeNotice();

private:
    // The content as read (once) or as last written.
    IniFile& content();
    // Whether the file may be written; decided before the first write and
    // kept for the run once it says no.
    bool mayWrite();
    void refuse(const QString& why);

    QString path_;
    std::optional<IniFile> content_;
    QString refusal_; // why nothing is written; empty while it is
    bool noticeTaken_ = false;
    bool writableChecked_ = false;
    bool unwritten_ = false; // memory holds a change the file lacks
};

} // namespace triptona
