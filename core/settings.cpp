#include "settings.h"

#include "filewriter.h"
#include "readfile.h"
#include "windows1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Settings)
};

} // namespace

namespace triptona {

namespace {

// The text of kombi.ini as the program or another editor saved it. A UTF-8
// byte-order mark is skipped. The text is taken as UTF-8 only when it holds at
// least one multi-byte sequence and is valid UTF-8 throughout: Windows-1252
// letters almost never form valid sequences ("Größe" is 47 72 F6 DF 65), and
// pure ASCII reads the same either way.
QString decodeIniText(QByteArrayView bytes) {
    static constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";
    if (bytes.startsWith(kUtf8Bom))
        bytes = bytes.sliced(3);
    const bool beyondAscii =
        std::any_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) >= 0x80; });
    if (beyondAscii) {
        // Stateless: a sequence cut off at the end counts as an error too.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8(bytes);
        if (!utf8.hasError())
            return text;
    }
    return decodeWindows1252(bytes);
}

QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool isSection(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

bool isComment(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'));
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Key of a "key=value" line, or empty.
QString keyOf(const QString& line) {
    if (isComment(line) || isSection(line))
        return {};
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq <= 0)
        return {};
    return line.left(eq).trimmed();
}

// The entries' German texts; the settings page shows them translated.
constexpr const char* kThumbnailSizeEntries[] = {
    QT_TRANSLATE_NOOP("Settings", "100x100 Pixel"), QT_TRANSLATE_NOOP("Settings", "150x150 Pixel"),
    QT_TRANSLATE_NOOP("Settings", "200x200 Pixel"), QT_TRANSLATE_NOOP("Settings", "250x250 Pixel"),
    QT_TRANSLATE_NOOP("Settings", "300x300 Pixel")};
constexpr const char* kOutputWidthEntries[] = {
    QT_TRANSLATE_NOOP("Settings", "640 Pixel (Posting)"),
    QT_TRANSLATE_NOOP("Settings", "525 Pixel (Galerie)")};
constexpr const char* kSizeLimitEntries[] = {
    QT_TRANSLATE_NOOP("Settings", "<   80 kb"), QT_TRANSLATE_NOOP("Settings", "< 120 kb"),
    QT_TRANSLATE_NOOP("Settings", "< 200 kb"), QT_TRANSLATE_NOOP("Settings", "keine Beschränkung")};

template <std::size_t N> QStringList listOf(const char* const (&texts)[N]) {
    QStringList list;
    for (const char* text : texts)
        list << QString::fromUtf8(text);
    return list;
}

} // namespace

const QStringList& thumbnailSizeEntries() {
    static const QStringList entries = listOf(kThumbnailSizeEntries);
    return entries;
}

const QStringList& outputWidthEntries() {
    static const QStringList entries = listOf(kOutputWidthEntries);
    return entries;
}

const QStringList& sizeLimitEntries() {
    static const QStringList entries = listOf(kSizeLimitEntries);
    return entries;
}

QStringList shownEntries(const QStringList& entries) {
    QStringList shown;
    for (const QString& entry : entries)
        shown << Text::tr(entry.toUtf8().constData());
    return shown;
}

int thumbnailEdge(int sizeIndex) { return std::clamp(sizeIndex, 0, 4) * 50 + 100; }

int edgeFromEntry(const QString& entryText) {
    const qsizetype blank = entryText.indexOf(QLatin1Char(' '));
    bool ok = false;
    const int value = entryText.left(blank < 0 ? entryText.size() : blank).toInt(&ok);
    return ok ? value : 0;
}

int shownOutputWidthIndex(int outputWidthIndex) {
    return outputWidthIndex >= 0 && outputWidthIndex < outputWidthEntries().size()
               ? outputWidthIndex
               : 0;
}

int maxEdgeForIndex(int outputWidthIndex) {
    return edgeFromEntry(outputWidthEntries().at(shownOutputWidthIndex(outputWidthIndex)));
}

int sizeLimitFromEntry(const QString& entryText) {
    if (!entryText.startsWith(QLatin1Char('<')))
        return 0;
    qsizetype start = 1;
    while (start < entryText.size() && entryText.at(start) == QLatin1Char(' '))
        ++start;
    qsizetype end = entryText.indexOf(QLatin1Char(' '), start);
    if (end < 0)
        end = entryText.size();
    bool ok = false;
    const int value = entryText.mid(start, end - start).toInt(&ok, 10);
    // A negative limit could never be met; treat it like any unreadable number.
    return ok && value >= 0 ? value : kFallbackLimitKb;
}

OutputLimits outputLimits(const Settings& settings) {
    return {maxEdgeForIndex(settings.outputWidthIndex),
            sizeLimitFromEntry(sizeLimitEntries().value(settings.sizeLimitIndex)),
            settings.qualitySteps};
}

std::optional<int> parseIniInt(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    int value = 0;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = static_cast<int>(t.mid(2).toUInt(&ok, 16));
    else
        value = t.toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

bool hasControlCharacter(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const QChar::Category category = c.category();
        return category == QChar::Other_Control || category == QChar::Separator_Line ||
               category == QChar::Separator_Paragraph;
    });
}

Arrangement arrangementFromFlags(bool format, bool singleImage) {
    if (singleImage)
        return Arrangement::Single;
    return format ? Arrangement::Row : Arrangement::Stacked;
}

void chooseArrangement(Settings& settings, Arrangement arrangement) {
    settings.arrangement = arrangement;
    if (arrangement != Arrangement::Single)
        settings.severalImages = arrangement;
}

QList<StoredFlag> arrangementFlags(Arrangement arrangement) {
    switch (arrangement) {
    case Arrangement::Row: return {{keys::kFormat, true}, {keys::kEinBild, false}};
    case Arrangement::Stacked: return {{keys::kFormat, false}, {keys::kEinBild, false}};
    case Arrangement::Single: return {{keys::kEinBild, true}};
    }
    return {};
}

IniFile IniFile::fromBytes(const QByteArray& bytes) {
    IniFile ini;
    QString text = decodeIniText(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ini.endsWithNewline_ = text.isEmpty() || text.endsWith(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (!text.isEmpty())
        ini.lines_ = text.split(QLatin1Char('\n'));
    return ini;
}

QByteArray IniFile::toBytes() const {
    QString text = lines_.join(QStringLiteral("\r\n"));
    if (!lines_.isEmpty() && endsWithNewline_)
        text += QStringLiteral("\r\n");
    // "Łódź" has no bytes in the code page: the whole file goes in UTF-8,
    // which the reader recognises, instead of losing letters.
    return fitsWindows1252(text) ? encodeWindows1252(text) : text.toUtf8();
}

bool IniFile::looksLikeSettings() const {
    static const QStringList kSections{keys::kDirectories, keys::kImgs, keys::kThb,
                                       keys::kCopyright, keys::kAusgabe};
    bool ours = false;
    for (const QString& line : lines_) {
        if (line.trimmed().isEmpty() || isComment(line))
            continue;
        if (isSection(line)) {
            ours = ours || std::any_of(kSections.begin(), kSections.end(), [&](const QString& s) {
                       return sameName(s, sectionName(line));
                   });
            continue;
        }
        if (keyOf(line).isEmpty())
            return false;
    }
    return ours;
}

std::optional<QString> IniFile::value(const QString& section, const QString& key) const {
    bool inSection = false;
    for (const QString& line : lines_) {
        if (isSection(line)) {
            inSection = sameName(sectionName(line), section);
            continue;
        }
        if (inSection && sameName(keyOf(line), key)) {
            QString v = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
            if (v.size() >= 2 && v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                v = v.mid(1, v.size() - 2);
            return v;
        }
    }
    return std::nullopt;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QString entry = key + QLatin1Char('=') + value;
    qsizetype sectionStart = -1; // line index of the section header
    qsizetype insertAt = -1;     // after the last non-blank line of the section
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString& line = lines_[i];
        if (isSection(line)) {
            if (sectionStart >= 0)
                break;
            if (sameName(sectionName(line), section)) {
                sectionStart = i;
                insertAt = i + 1;
            }
            continue;
        }
        if (sectionStart < 0)
            continue;
        if (sameName(keyOf(line), key)) {
            lines_[i] = entry;
            return;
        }
        if (!line.trimmed().isEmpty())
            insertAt = i + 1;
    }
    if (sectionStart >= 0) {
        lines_.insert(insertAt, entry);
        return;
    }
    if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
        lines_.append(QString());
    lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
    lines_.append(entry);
    endsWithNewline_ = true;
}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& fallback) const {
    return value(section, key).value_or(fallback).left(kMaxValueLength);
}

int IniFile::readInt(const QString& section, const QString& key, int fallback) const {
    const auto text = value(section, key);
    if (!text)
        return fallback;
    return parseIniInt(text->left(kMaxValueLength)).value_or(fallback);
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const {
    return readInt(section, key, fallback ? 1 : 0) != 0;
}

bool SettingsStore::exists() const { return QFileInfo::exists(path_); }

namespace {

// An index read from the file, or its default when it lies outside its list.
int indexInRange(int index, qsizetype count, int fallback) {
    return index >= 0 && index < count ? index : fallback;
}

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

void SettingsStore::refuse(const QString& why) {
    if (refusal_.isEmpty())
        refusal_ = why;
}

std::optional<QString> SettingsStore::takeNotice() {
    if (refusal_.isEmpty() || noticeTaken_)
        return std::nullopt;
    noticeTaken_ = true;
    return refusal_;
}

IniFile& SettingsStore::content() {
    if (content_)
        return *content_;
    content_.emplace();
    const QFileInfo info(path_);
    if (!info.isFile())
        return *content_;
    if (info.size() > kMaxSettingsFileBytes) {
        // Reading it would keep the window away for a minute and take
        // hundreds of megabytes; a real one holds a few lines.
        refuse(Text::tr("Die Einstellungsdatei \"%1\" ist größer als 1 MB und wird nicht "
                        "gelesen; Änderungen werden nicht gespeichert.")
                   .arg(native(path_)));
        return *content_;
    }
    // Only a regular file is read: a FIFO in its place would hold up the start.
    if (const Result<QByteArray> bytes = readRegularFile(path_); bytes.ok())
        *content_ = IniFile::fromBytes(*bytes);
    return *content_;
}

bool SettingsStore::mayWrite() {
    if (!refusal_.isEmpty())
        return false;
    const QFileInfo info(path_);
    if (info.isSymLink() && !writableChecked_) {
        // A link is written through only onto a file that already holds this
        // program's settings, never onto whatever else it points at.
        const QString target = info.canonicalFilePath();
        const QFileInfo targetInfo(target);
        bool settings = false;
        if (!target.isEmpty() && targetInfo.isFile() &&
            targetInfo.size() <= kMaxSettingsFileBytes) {
            if (const Result<QByteArray> bytes = readRegularFile(target); bytes.ok())
                settings = IniFile::fromBytes(*bytes).looksLikeSettings();
        }
        if (!settings) {
            refuse(
                Text::tr("\"%1\" verweist auf \"%2\", das keine Einstellungsdatei ist; "
                         "Änderungen werden nicht gespeichert.")
                    .arg(native(path_), native(target.isEmpty() ? info.symLinkTarget() : target)));
            return false;
        }
    }
    writableChecked_ = true;
    if (info.exists() && info.isFile()) {
        // Write permission of the owner as well as of this user: root may
        // write anything, but a file made read-only is meant to stay as it is.
        const QFileDevice::Permissions p = info.permissions();
        if (!(p & QFileDevice::WriteOwner) || !(p & QFileDevice::WriteUser)) {
            refuse(Text::tr("\"%1\" ist schreibgeschützt; Änderungen werden nicht "
                            "gespeichert.")
                       .arg(native(path_)));
            return false;
        }
    }
    return true;
}

SettingsStore::Loaded SettingsStore::readAll() {
    const IniFile& ini = content();
    // A missing key takes the value a Settings starts with; so does an index
    // outside its list, which means nothing.
    const Settings defaults;
    Loaded loaded;
    Settings& s = loaded.settings;
    using namespace keys;
    loaded.inDir = ini.readString(kDirectories, kIn);
    loaded.outDir = ini.readString(kDirectories, kOut);
    s.alwaysEqualiseHeights = ini.readBool(kImgs, kAdapt, defaults.alwaysEqualiseHeights);
    const auto index = [&](const QString& section, const QString& key, int fallback,
                           qsizetype entries) {
        return indexInRange(ini.readInt(section, key, fallback), entries, fallback);
    };
    s.thumbnailSizeIndex =
        index(kThb, kSize, defaults.thumbnailSizeIndex, thumbnailSizeEntries().size());
    s.copyright = ini.readString(kCopyright, kName, defaults.copyright);
    s.alias = ini.readString(kCopyright, kUser, defaults.alias);
    const bool format = ini.readBool(kAusgabe, kFormat, defaults.severalImages == Arrangement::Row);
    const bool single =
        ini.readBool(kAusgabe, kEinBild, defaults.arrangement == Arrangement::Single);
    s.arrangement = arrangementFromFlags(format, single);
    s.severalImages = arrangementFromFlags(format, false);
    s.outputWidthIndex =
        index(kAusgabe, kBreite, defaults.outputWidthIndex, outputWidthEntries().size());
    s.sizeLimitIndex =
        index(kAusgabe, kGroesse, defaults.sizeLimitIndex, sizeLimitEntries().size());
    s.qualitySteps = ini.readBool(kAusgabe, kStufensuche, defaults.qualitySteps);
    s.drawScale = ini.readBool(kAusgabe, kMassstab, defaults.drawScale);
    return loaded;
}

Status SettingsStore::write(const QString& section, const QString& key, const QString& value) {
    const Error failed{Text::tr("In %1 kann nicht geschrieben werden").arg(path_)};
    // A line break would start a line of its own: another key, another section.
    if (hasControlCharacter(value))
        return Error{Text::tr("In %1 kann nicht geschrieben werden: der Wert für \"%2\" enthält "
                              "ein Steuerzeichen.")
                         .arg(path_, key)};
    IniFile& ini = content();
    // Unchanged and on disk already: nothing to write. After a failed write
    // the file lacks what memory holds, so every later change tries again.
    if (!unwritten_ && ini.value(section, key) == value)
        return Status::success();
    ini.setValue(section, key, value);
    unwritten_ = true;
    if (!mayWrite())
        return Status::success(); // kept in memory; takeNotice() says why
    // Something else than a file in its place (a folder, a FIFO): not replaced.
    const QFileInfo info(path_);
    if (info.exists() && !info.isFile()) {
        const QString why = notAFileReason(path_);
        return why.isEmpty() ? failed : Error{failed.message + QStringLiteral(". ") + why};
    }
    if (const Status replaced = replaceFile(path_, ini.toBytes()); !replaced) {
        // The program's own text; the reason follows where it is one of the
        // common ones a user can act on (a full disk, a read-only medium).
        if (knownSystemErrorReason(replaced.systemError()).isEmpty())
            return failed;
        return Error{failed.message + QStringLiteral(". ") + replaced.message()};
    }
    unwritten_ = false;
    return Status::success();
}

Status SettingsStore::writeInt(const QString& section, const QString& key, int value) {
    return write(section, key, QString::number(value));
}

Status SettingsStore::writeBool(const QString& section, const QString& key, bool value) {
    return write(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

Status SettingsStore::writeArrangement(Arrangement arrangement) {
    for (const StoredFlag& flag : arrangementFlags(arrangement)) {
        if (Status written = writeBool(keys::kAusgabe, flag.key, flag.value); !written.ok())
            return written;
    }
    return Status::success();
}

} // namespace triptona
