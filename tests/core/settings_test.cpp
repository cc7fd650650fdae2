/*
 * Tests the settings file kombi.ini as SettingsStore and IniFile read and write it. Missing,
 * malformed or out-of-range values fall back to defaults. The two [Ausgabe] flags combine into one
 * Arrangement. Each file is decoded as UTF-8 or Windows-1252. A write rewrites the file but keeps
 * lines the program does not use. A failed write must leave the old bytes and no temporary file
 * behind, and a file the store must not write keeps changes in memory and gives a one-time notice.
 * The OutputLimits tests turn list indices and entry texts into pixel edges and kilobyte limits.
 * Each test uses its own TempDir.
 */
#include "core/settings.h"
#include "core/workspace.h"
#include "tests/support/fifo.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_fault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

using namespace triptona;
using triptona::test::TempDir;

namespace {

// Parses text directly, with no file on disk, for tests of the parser alone.
IniFile parse(const char* text) { return IniFile::fromBytes(QByteArray(text)); }

} // namespace

TEST(SettingsStore, MissingKeysTakeTheirDefaults) {
    TempDir dir;
    // Only [THB] size is present, so every other field must come out as its Settings default and
    // both folders as empty text.
    dir.write("kombi.ini", "[THB]\r\nsize=4\r\n");
    const auto loaded = SettingsStore(dir.file("kombi.ini")).readAll();
    EXPECT_EQ(loaded.inDir, "");
    EXPECT_EQ(loaded.outDir, "");
    EXPECT_TRUE(loaded.settings.alwaysEqualiseHeights);
    EXPECT_EQ(loaded.settings.thumbnailSizeIndex, 4);
    EXPECT_EQ(loaded.settings.arrangement, Arrangement::Row);
    EXPECT_EQ(loaded.settings.outputWidthIndex, 0);
    EXPECT_EQ(loaded.settings.sizeLimitIndex, 0);
    EXPECT_EQ(loaded.settings.copyright, "");
}

// Each key left out once from a file that sets every key to something else
// than its default: exactly the fields of that key take their defaults.
TEST(SettingsStore, EachMissingKeyTakesItsOwnDefault) {
    using Loaded = SettingsStore::Loaded;
    // Flattens a Loaded into one line, so a mismatch shows every field at once in the failure
    // output. Enums appear as their integer values.
    const auto describe = [](const Loaded& l) {
        const Settings& s = l.settings;
        return QStringList{"in=" + l.inDir,
                           "out=" + l.outDir,
                           QStringLiteral("adapt=%1").arg(s.alwaysEqualiseHeights),
                           QStringLiteral("size=%1").arg(s.thumbnailSizeIndex),
                           "name=" + s.copyright,
                           "user=" + s.alias,
                           QStringLiteral("arrangement=%1").arg(int(s.arrangement)),
                           QStringLiteral("several=%1").arg(int(s.severalImages)),
                           QStringLiteral("width=%1").arg(s.outputWidthIndex),
                           QStringLiteral("limit=%1").arg(s.sizeLimitIndex),
                           QStringLiteral("steps=%1").arg(s.qualitySteps),
                           QStringLiteral("scale=%1").arg(s.drawScale)}
            .join(' ')
            .toStdString();
    };
    const Settings defaults;
    Loaded all;
    all.inDir = "/fotos/";
    all.outDir = "/forum/";
    // Every field differs from its default, so a key that was left out shows as a change. Single
    // with Stacked kept as the several-images choice comes from Format=0 together with einBild=1.
    all.settings = {.alwaysEqualiseHeights = false,
                    .thumbnailSizeIndex = 4,
                    .copyright = "(c) Mia",
                    .alias = "Mia",
                    .arrangement = Arrangement::Single,
                    .severalImages = Arrangement::Stacked,
                    .outputWidthIndex = 1,
                    .sizeLimitIndex = 3,
                    .qualitySteps = true,
                    .drawScale = false};
    // Each line that sets a key pairs with one entry in cases below. The section lines stay in
    // every variant.
    const QStringList lines{
        "[directories]", "in=/fotos/",  "out=/forum/",  "[Imgs]",        "adapt=0",   "[THB]",
        "size=4",        "[Copyright]", "Name=(c) Mia", "User=Mia",      "[Ausgabe]", "Format=0",
        "einBild=1",     "Breite=1",    "Größe=3",      "Stufensuche=1", "Maßstab=0"};
    // expect edits a copy of all into what reading must give once that one line is gone.
    const struct {
        const char* line;
        std::function<void(Loaded&)> expect; // what changes without it
    } cases[] = {
        {"in=/fotos/", [](Loaded& l) { l.inDir = ""; }},
        {"out=/forum/", [](Loaded& l) { l.outDir = ""; }},
        {"adapt=0",
         [&](Loaded& l) { l.settings.alwaysEqualiseHeights = defaults.alwaysEqualiseHeights; }},
        {"size=4", [&](Loaded& l) { l.settings.thumbnailSizeIndex = defaults.thumbnailSizeIndex; }},
        {"Name=(c) Mia", [&](Loaded& l) { l.settings.copyright = defaults.copyright; }},
        {"User=Mia", [&](Loaded& l) { l.settings.alias = defaults.alias; }},
        // Format is the row or stacked choice; einBild stays on.
        {"Format=0", [&](Loaded& l) { l.settings.severalImages = defaults.severalImages; }},
        {"einBild=1", [&](Loaded& l) { l.settings.arrangement = Arrangement::Stacked; }},
        {"Breite=1", [&](Loaded& l) { l.settings.outputWidthIndex = defaults.outputWidthIndex; }},
        {"Größe=3", [&](Loaded& l) { l.settings.sizeLimitIndex = defaults.sizeLimitIndex; }},
        // A kombi.ini from before the key: the best search.
        {"Stufensuche=1", [&](Loaded& l) { l.settings.qualitySteps = defaults.qualitySteps; }},
        // Before the key: the bars are drawn.
        {"Maßstab=0", [&](Loaded& l) { l.settings.drawScale = defaults.drawScale; }},
    };
    TempDir dir;
    dir.write("kombi.ini", lines.join("\r\n").toUtf8());
    // The complete file must read back as all first; otherwise the per-line results below would
    // not show which key was missing.
    ASSERT_EQ(describe(SettingsStore(dir.file("kombi.ini")).readAll()), describe(all));
    for (const auto& c : cases) {
        QStringList without = lines;
        // removeOne fails the test when a case names a line that is not in the file, so cases and
        // lines cannot drift apart.
        ASSERT_TRUE(without.removeOne(QString::fromUtf8(c.line))) << c.line;
        dir.write("kombi.ini", without.join("\r\n").toUtf8());
        Loaded expected = all;
        // Removing einBild=1 leaves Format=0, so the expected arrangement is Stacked rather than
        // the default Row.
        c.expect(expected);
        EXPECT_EQ(describe(SettingsStore(dir.file("kombi.ini")).readAll()), describe(expected))
            << "without " << c.line;
    }
    // The defaults themselves, as the program starts without a file.
    EXPECT_EQ(defaults.thumbnailSizeIndex, 2);
    EXPECT_TRUE(defaults.alwaysEqualiseHeights);
    EXPECT_TRUE(defaults.drawScale);
    EXPECT_EQ(defaults.arrangement, Arrangement::Row);
}

// readBool and readInt read the same text. A value that is not an integer gives the default, a 0x
// or 0X prefix is hexadecimal, and surrounding blanks are dropped. Negative numbers pass through
// unchanged. As the cases show, readBool is true for every nonzero integer, including -1 and 16.
TEST(SettingsStore, FlagsAndIntegersAsTheFileHoldsThem) {
    struct Case {
        const char* stored;
        bool adapt; // default true
        int size;   // default 2
    };
    // clang-format off
    const Case cases[] = {
        {"yes", true, 2},   // not a number: the default
        {"0", false, 0},
        {"2", true, 2},
        {"0x10", true, 16}, // hexadecimal
        {"0X0", false, 0},
        {"", true, 2},
        {" 3 ", true, 3},
        {"-1", true, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The same value goes into both keys, so each case checks both the bool and the int
        // reading of one text.
        const QByteArray text =
            QByteArray("[Imgs]\nadapt=") + c.stored + "\n[THB]\nsize=" + c.stored + "\n";
        const IniFile ini = IniFile::fromBytes(text);
        EXPECT_EQ(ini.readBool(keys::kImgs, keys::kAdapt, true), c.adapt) << c.stored;
        EXPECT_EQ(ini.readInt(keys::kThb, keys::kSize, 2), c.size) << c.stored;
    }
}

TEST(SettingsStore, SectionsAndKeysIgnoreLetterCase) {
    // The section and key are written in letter cases that differ from the way the file normally
    // writes them, yet they are still found.
    const IniFile ini = parse("[AUSGABE]\nBREITE=1\n[copyright]\nuser=Mia\n");
    EXPECT_EQ(ini.readInt(keys::kAusgabe, keys::kBreite, 0), 1);
    EXPECT_EQ(ini.readString(keys::kCopyright, keys::kUser), "Mia");
}

TEST(SettingsStore, LongTextIsCutAt2047Characters) {
    // A 3000-character value is stored; reading returns only its first 2047 characters.
    const QByteArray text = "[Copyright]\nName=" + QByteArray(3000, 'x') + "\n";
    const IniFile ini = IniFile::fromBytes(text);
    EXPECT_EQ(ini.readString(keys::kCopyright, keys::kName).size(), 2047);
}

TEST(SettingsStore, GroesseIsStoredInWindows1252) {
    TempDir dir;
    // The store starts without a file, so this write also creates it.
    SettingsStore store(dir.file("kombi.ini"));
    ASSERT_TRUE(store.writeInt(keys::kAusgabe, keys::kGroesse, 2).ok());
    const QByteArray bytes = dir.read("kombi.ini");
    // The key must appear as single Windows-1252 bytes, not as UTF-8, and readAll must still map
    // it to sizeLimitIndex.
    EXPECT_TRUE(bytes.contains(QByteArray("\x47\x72\xF6\xDF\x65=2")));
    EXPECT_EQ(store.readAll().settings.sizeLimitIndex, 2);

    // 0x80..0x9F are Windows letters, not Latin-1 control codes.
    const IniFile euro = IniFile::fromBytes("[Copyright]\nName=\x80 \x96 Mia\n");
    // Bytes in the 0x80 to 0x9F range decode through Windows-1252 into the characters of the
    // expected string.
    EXPECT_EQ(euro.readString(keys::kCopyright, keys::kName), QString::fromUtf8("€ – Mia"));
}

// The two flags of [Ausgabe] give one arrangement; a chosen arrangement
// writes the flags the program has always written, in that order.
TEST(SettingsStore, ArrangementFromAndToTheTwoFlags) {
    // A nonzero einBild gives Single whatever Format says. Otherwise Format=0 gives Stacked, and
    // any other or missing value gives Row. severalImages follows Format alone. Text that is not a
    // number counts as missing.
    const struct {
        const char* stored; // the [Ausgabe] lines
        Arrangement read;
        Arrangement severalImages; // what "Format" alone says
    } reads[] = {
        {"", Arrangement::Row, Arrangement::Row},
        {"Format=1\r\n", Arrangement::Row, Arrangement::Row},
        {"Format=0\r\n", Arrangement::Stacked, Arrangement::Stacked},
        {"Format=0\r\neinBild=0\r\n", Arrangement::Stacked, Arrangement::Stacked},
        {"einBild=1\r\n", Arrangement::Single, Arrangement::Row},
        {"Format=0\r\neinBild=1\r\n", Arrangement::Single, Arrangement::Stacked},
        {"Format=1\r\neinBild=0x1\r\n", Arrangement::Single, Arrangement::Row},
        // not numbers: the defaults
        {"Format=ja\r\neinBild=nein\r\n", Arrangement::Row, Arrangement::Row},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.stored);
        TempDir dir;
        dir.write("kombi.ini", QByteArray("[Ausgabe]\r\n") + c.stored);
        const Settings read = SettingsStore(dir.file("kombi.ini")).readAll().settings;
        EXPECT_EQ(read.arrangement, c.read);
        EXPECT_EQ(read.severalImages, c.severalImages);
    }

    // Row and Stacked write Format and set einBild to 0, while Single writes only einBild=1. A key
    // already in the file is changed in place and a new key goes last, which is why one case ends
    // with Format after einBild.
    const struct {
        const char* before; // the [Ausgabe] lines
        Arrangement chosen;
        const char* after;
    } writes[] = {
        {"", Arrangement::Row, "Format=1\r\neinBild=0\r\n"},
        {"", Arrangement::Stacked, "Format=0\r\neinBild=0\r\n"},
        {"", Arrangement::Single, "einBild=1\r\n"},
        // Single-image mode leaves "Format" as it is; the arrangements clear "einBild".
        {"Format=0\r\neinBild=0\r\n", Arrangement::Single, "Format=0\r\neinBild=1\r\n"},
        {"Format=1\r\neinBild=0\r\n", Arrangement::Single, "Format=1\r\neinBild=1\r\n"},
        {"einBild=1\r\n", Arrangement::Stacked, "einBild=0\r\nFormat=0\r\n"},
        {"Format=0\r\neinBild=1\r\n", Arrangement::Row, "Format=1\r\neinBild=0\r\n"},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(std::string(c.before) + " + " + std::to_string(int(c.chosen)));
        TempDir dir;
        dir.write("kombi.ini", QByteArray("[Ausgabe]\r\n") + c.before);
        SettingsStore store(dir.file("kombi.ini"));
        ASSERT_TRUE(store.writeArrangement(c.chosen).ok());
        // The file is compared byte for byte, so the order of the lines and the CRLF endings are
        // part of what is checked.
        EXPECT_EQ(dir.read("kombi.ini"), QByteArray("[Ausgabe]\r\n") + c.after);
        EXPECT_EQ(store.readAll().settings.arrangement, c.chosen);
    }

    // A flag that cannot be written fails the whole choice.
    TempDir dir;
    // A folder under the file's name makes the first flag's write fail, and that message is
    // returned for the whole choice.
    QDir().mkpath(dir.file("kombi.ini"));
    EXPECT_EQ(SettingsStore(dir.file("kombi.ini")).writeArrangement(Arrangement::Row).message(),
              QStringLiteral("In %1 kann nicht geschrieben werden. Unter diesem Namen liegt ein "
                             "Ordner.")
                  .arg(dir.file("kombi.ini")));
}

TEST(SettingsStore, FirstWriteCreatesTheFileWithThatKeyOnly) {
    TempDir dir;
    SettingsStore store(dir.file("kombi.ini"));
    // exists() is false until something is written.
    EXPECT_FALSE(store.exists());
    ASSERT_TRUE(store.writeInt(keys::kThb, keys::kSize, 1).ok());
    // A new file holds only the written section and key, with CRLF endings and no blank line in
    // front.
    EXPECT_EQ(dir.read("kombi.ini"), QByteArray("[THB]\r\nsize=1\r\n"));
}

TEST(SettingsStore, WriteKeepsWhatTheProgramDoesNotUse) {
    TempDir dir;
    // The file holds a comment line, a section the program does not use, a blank line and a
    // comment inside [Ausgabe].
    dir.write("kombi.ini", "; written by hand\r\n[Fremd]\r\nx=1\r\n\r\n[Ausgabe]\r\nFormat=1\r\n"
                           "; note\r\nBreite=0\r\n");
    SettingsStore store(dir.file("kombi.ini"));
    ASSERT_TRUE(store.writeInt(keys::kAusgabe, keys::kBreite, 1).ok());
    ASSERT_TRUE(store.write(keys::kCopyright, keys::kUser, "Mia").ok());
    ASSERT_TRUE(store.writeBool(keys::kAusgabe, keys::kEinBild, true).ok());
    EXPECT_EQ(dir.read("kombi.ini"),
              QByteArray("; written by hand\r\n[Fremd]\r\nx=1\r\n\r\n[Ausgabe]\r\nFormat=1\r\n"
                         "; note\r\nBreite=1\r\neinBild=1\r\n\r\n[Copyright]\r\nUser=Mia\r\n"));
}

TEST(SettingsStore, AFileThatCannotBeWrittenGivesTheMessageWithItsName) {
    TempDir dir;
    // A folder in place of the file cannot be replaced, even by root.
    QDir().mkpath(dir.file("kombi.ini"));
    SettingsStore store(dir.file("kombi.ini"));
    const Status status = store.writeInt(keys::kThb, keys::kSize, 1);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(),
              QStringLiteral("In %1 kann nicht geschrieben werden. Unter diesem Namen liegt ein "
                             "Ordner.")
                  .arg(dir.file("kombi.ini")));

    // A folder that does not exist: no temporary file, no half-written file.
    SettingsStore missing(dir.path() + "/nirgends/kombi.ini");
    // Writing into a folder that does not exist must fail rather than create the folder.
    EXPECT_FALSE(missing.writeInt(keys::kThb, keys::kSize, 1).ok());
}

// A FIFO under the settings file's name holds up neither the start nor a
// setting's change: read as no settings, not replaced by a write.
TEST(SettingsStore, AFifoInPlaceOfTheFileIsNotWaitedOn) {
#ifdef Q_OS_UNIX
    TempDir dir;
    const QString path = dir.file("kombi.ini");
    test::makeFifo(path);
    SettingsStore store(path);
    // readAll runs under a five-second limit. The FIFO must not block it, and it is read as no
    // file at all, so the size is the default 2.
    const auto size = test::finishesWithin(
        std::chrono::seconds(5), path, [&] { return store.readAll().settings.thumbnailSizeIndex; });
    ASSERT_TRUE(size.has_value());
    EXPECT_EQ(*size, 2);
    // A write must also return within the limit, and it must refuse rather than replace the FIFO.
    const auto written = test::finishesWithin(std::chrono::seconds(5), path, [&] {
        return store.writeInt(keys::kThb, keys::kSize, 1).ok();
    });
    ASSERT_TRUE(written.has_value());
    EXPECT_FALSE(*written);
    // The FIFO is still there, not turned into a regular file.
    EXPECT_FALSE(QFileInfo(path).isFile());
    // The message says why.
    EXPECT_EQ(store.writeInt(keys::kThb, keys::kSize, 1).message(),
              QStringLiteral("In %1 kann nicht geschrieben werden. Unter diesem Namen liegt keine "
                             "gewöhnliche Datei.")
                  .arg(path));
#else
    GTEST_SKIP() << test::kNoFifos;
#endif
}

// The reasons a user can act on follow the program's text; the file keeps
// its old bytes.
TEST(SettingsStore, AFailedWriteSaysWhyAndKeepsTheFile) {
    // Each WriteFault makes one step of the write (create, write or publish) fail with the given
    // errno. The expected reason is the program's own German text for that error.
    const struct {
        WriteStep step;
        int error;
        QString reason;
    } cases[] = {
        {WriteStep::Write, ENOSPC, "Nicht genügend Speicherplatz auf dem Datenträger."},
        {WriteStep::Create, EROFS, "Das Medium ist schreibgeschützt."},
        {WriteStep::Publish, EACCES, "Zugriff verweigert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        TempDir dir;
        dir.write("kombi.ini", "[THB]\r\nsize=2\r\n");
        SettingsStore store(dir.file("kombi.ini"));
        // The fault exists only while the write runs, so reading the file afterwards is not
        // affected by it.
        const Status status = [&] {
            const test::WriteFault fault(c.step, c.error);
            return store.writeInt(keys::kThb, keys::kSize, 1);
        }();
        EXPECT_EQ(status.message(), QStringLiteral("In %1 kann nicht geschrieben werden. %2")
                                        .arg(dir.file("kombi.ini"), c.reason));
        // The old content survives each failed step, including a failure at the last step.
        EXPECT_EQ(dir.read("kombi.ini"), QByteArray("[THB]\r\nsize=2\r\n"));
        // Only kombi.ini remains, with hidden files listed too, so a failed step leaves no
        // temporary file behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kombi.ini"});
    }
}

// edgeFromEntry takes the number at the start of an entry. Text that does not start with a digit,
// and a leading 0, give 0. A bare number such as 800 is read as it is. By index, anything outside
// 0..1 gives 640. thumbnailEdge gives 300 for both 4 and 9.
TEST(OutputLimits, EdgeFromTheOutputWidthEntry) {
    const struct {
        QString entry;
        int edge;
    } cases[] = {
        {outputWidthEntries().at(0), 640},
        {outputWidthEntries().at(1), 525},
        {QString(), 0},
        {QStringLiteral("Pixel 640"), 0},
        {QStringLiteral("abc Pixel"), 0},
        {QStringLiteral("0 Pixel"), 0},
        {QStringLiteral("800"), 800},
    };
    for (const auto& c : cases)
        EXPECT_EQ(edgeFromEntry(c.entry), c.edge) << c.entry.toStdString();
    EXPECT_EQ(maxEdgeForIndex(0), 640);
    EXPECT_EQ(maxEdgeForIndex(1), 525);
    EXPECT_EQ(maxEdgeForIndex(7), 640); // outside 0..1: the first entry
    EXPECT_EQ(maxEdgeForIndex(-1), 640);
    EXPECT_EQ(thumbnailEdge(0), 100);
    EXPECT_EQ(thumbnailEdge(4), 300);
    EXPECT_EQ(thumbnailEdge(9), 300);
}

// An entry must start with "<"; a number after it that cannot be read gives kFallbackLimitKb. An
// entry without the leading "<" gives 0, which means no limit. That covers the last list entry, an
// empty selection, and the variant that starts with a blank.
TEST(OutputLimits, SizeLimitFromEntry) {
    const auto& entries = sizeLimitEntries();
    ASSERT_EQ(entries.size(), 4);
    const struct {
        QString entry;
        int limit;
    } cases[] = {
        {entries.at(0), 80}, // "<   80 kb"
        {entries.at(1), 120},
        {entries.at(2), 200},
        {entries.at(3), 0}, // "keine Beschränkung"
        {QString(), 0},     // no entry selected
        {QStringLiteral("<abc"), kFallbackLimitKb},
        {QStringLiteral("<"), kFallbackLimitKb},
        {QStringLiteral("<  12x kb"), kFallbackLimitKb},
        {QStringLiteral(" < 80 kb"), 0}, // must begin with "<"
    };
    for (const auto& c : cases)
        EXPECT_EQ(sizeLimitFromEntry(c.entry), c.limit) << c.entry.toStdString();
}

// The limits are those of the entries the settings page shows for the
// stored indices.
TEST(OutputLimits, FromTheSettings) {
    // An out-of-range width index falls back to the first width entry, 640. An out-of-range size
    // index selects no entry, which sizeLimitFromEntry reads as 0, meaning no limit.
    const struct {
        int widthIndex, sizeIndex;
        OutputLimits limits;
    } cases[] = {
        {0, 0, {640, 80}},
        {1, 1, {525, 120}},
        {0, 2, {640, 200}},
        {1, 3, {525, 0}}, // "keine Beschränkung"
        // A width outside the list shows its first entry.
        {7, 0, {640, 80}},
        {-1, 1, {640, 120}},
        // A size limit outside the list shows no entry: no limit.
        {0, 4, {640, 0}},
        {1, -1, {525, 0}},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.outputWidthIndex = c.widthIndex;
        settings.sizeLimitIndex = c.sizeIndex;
        EXPECT_EQ(outputLimits(settings), c.limits) << c.widthIndex << ", " << c.sizeIndex;
    }
    // A default Settings gives the first entry of each list: 640 pixels and 80 kb.
    EXPECT_EQ(outputLimits(Settings{}), (OutputLimits{640, 80})); // the first-run values
}

TEST(SettingsStore, TextIsReadInTheEncodingItWasSavedIn) {
    // Decided per file: UTF-8 only when it is valid UTF-8 throughout and holds a
    // multi-byte sequence; else Windows-1252. A UTF-8 byte-order mark is skipped.
    const QByteArray bom = "\xEF\xBB\xBF";
    // UTF-8 is chosen only when the whole file is valid UTF-8 and contains at least one multi-byte
    // sequence. Pure ASCII and invalid input are read as Windows-1252, and a UTF-8 mark in front
    // is skipped either way.
    const struct {
        const char* name;
        QByteArray bytes;
        QString section, key, value;
    } cases[] = {
        {"ASCII", "[Copyright]\r\nName=(c) Mia\r\n", keys::kCopyright, keys::kName, "(c) Mia"},
        {"Windows-1252", "[Copyright]\r\nName=\xA9 M\xFCller\r\n", keys::kCopyright, keys::kName,
         QString::fromUtf8("© Müller")},
        {"Windows-1252 key",
         "[Ausgabe]\r\nGr\xF6\xDF"
         "e=2\r\n",
         keys::kAusgabe, keys::kGroesse, "2"},
        {"UTF-8", "[Copyright]\r\nName=\xC2\xA9 M\xC3\xBCller\r\n", keys::kCopyright, keys::kName,
         QString::fromUtf8("© Müller")},
        {"UTF-8 key",
         "[Ausgabe]\r\nGr\xC3\xB6\xC3\x9F"
         "e=3\r\n",
         keys::kAusgabe, keys::kGroesse, "3"},
        {"UTF-8 with mark", bom + "[Copyright]\r\nName=\xC2\xA9 M\xC3\xBCller\r\n",
         keys::kCopyright, keys::kName, QString::fromUtf8("© Müller")},
        {"ASCII with mark", bom + "[directories]\r\nout=/fotos/aus/\r\n", keys::kDirectories,
         keys::kOut, "/fotos/aus/"},
        {"Windows-1252 after a mark", bom + "[Copyright]\r\nName=M\xFCller\r\n", keys::kCopyright,
         keys::kName, QString::fromUtf8("Müller")},
        // Not valid UTF-8 as a whole: every byte is a Windows-1252 letter.
        {"UTF-8 mixed with Windows-1252", "[Copyright]\r\nName=\xC3\xBC \xFC\r\n", keys::kCopyright,
         keys::kName, QString::fromUtf8("Ã¼ ü")},
        {"sequence cut off at the end", "[Copyright]\r\nName=M\xC3", keys::kCopyright, keys::kName,
         QString::fromUtf8("MÃ")},
        {"overlong form", "[Copyright]\r\nName=\xC0\xAF\r\n", keys::kCopyright, keys::kName,
         QString::fromUtf8("À¯")},
    };
    for (const auto& c : cases) {
        const IniFile ini = IniFile::fromBytes(c.bytes);
        // value returns an optional, and the comparison is against an engaged one, so a key that
        // is not found also fails.
        EXPECT_EQ(ini.value(c.section, c.key), std::optional<QString>(c.value)) << c.name;
    }
}

TEST(SettingsStore, AUtf8FileIsReadWholeAndWrittenBackInWindows1252) {
    TempDir dir;
    // The file starts with a UTF-8 byte-order mark directly before the first section header.
    dir.write("kombi.ini", "\xEF\xBB\xBF[directories]\r\nout=" + dir.dirText().toUtf8() +
                               "\r\n[Copyright]\r\nName=\xC2\xA9 M\xC3\xBCller\r\n");
    SettingsStore store(dir.file("kombi.ini"));
    const auto loaded = store.readAll();
    EXPECT_EQ(loaded.outDir, dir.dirText()); // the first section is not hidden by the mark
    EXPECT_EQ(loaded.settings.copyright, QString::fromUtf8("© Müller"));

    // Any write rewrites the whole file, including the sections it did not change.
    ASSERT_TRUE(store.writeInt(keys::kThb, keys::kSize, 1).ok());
    EXPECT_EQ(dir.read("kombi.ini"), "[directories]\r\nout=" + dir.dirText().toUtf8() +
                                         "\r\n[Copyright]\r\nName=\xA9 M\xFCller\r\n\r\n"
                                         "[THB]\r\nsize=1\r\n");
    // The rewritten file is now decoded as Windows-1252 and still gives the same text.
    EXPECT_EQ(store.readAll().settings.copyright, QString::fromUtf8("© Müller"));
}

TEST(SettingsStore, TextOutsideWindows1252IsStoredInUtf8AndReadBackAsTyped) {
    const QString folder = QString::fromUtf8("/fotos/Łódź_fotos/");
    const QString alias = QString::fromUtf8("Łukasz");
    const QString copyright = QString::fromUtf8("© Paweł Wiśniewski 😀");
    TempDir dir;
    {
        SettingsStore store(dir.file("kombi.ini"));
        // The first value fits Windows-1252, so it is stored in single bytes.
        ASSERT_TRUE(store.write(keys::kCopyright, keys::kName, QString::fromUtf8("© Müller")).ok());
        // Windows-1252 while every character has a byte there.
        EXPECT_TRUE(dir.read("kombi.ini").contains("Name=\xA9 M\xFCller"));
        ASSERT_TRUE(store.write(keys::kDirectories, keys::kIn, folder).ok());
        ASSERT_TRUE(store.write(keys::kCopyright, keys::kUser, alias).ok());
        ASSERT_TRUE(store.write(keys::kCopyright, keys::kName, copyright).ok());
        // No character was written as a 0x1A substitute byte, so nothing typed was lost in
        // conversion.
        EXPECT_FALSE(dir.read("kombi.ini").contains('\x1A'));
    }
    // The next start reads what was typed.
    const auto loaded = SettingsStore(dir.file("kombi.ini")).readAll();
    EXPECT_EQ(loaded.inDir, folder);
    EXPECT_EQ(loaded.settings.alias, alias);
    EXPECT_EQ(loaded.settings.copyright, copyright);
}

TEST(SettingsStore, AValueWithALineBreakIsNeverWritten) {
    TempDir dir;
    dir.write("kombi.ini", "[Ausgabe]\r\nGr\xF6\xDF"
                           "e=1\r\n");
    const QByteArray before = dir.read("kombi.ini");
    SettingsStore store(dir.file("kombi.ini"));
    // Line feed, carriage return, tab and U+2028 are all refused; a line break would let a value
    // inject another key into the file.
    for (const QString& value :
         {QStringLiteral("Mia\n[Ausgabe]\nGröße=3"), QStringLiteral("Mia\rX"),
          QStringLiteral("Mia\tX"), QString("Mia") + QChar(0x2028) + "X"}) {
        const Status written = store.write(keys::kCopyright, keys::kUser, value);
        EXPECT_FALSE(written.ok());
        // Each refusal names the control character as the reason, in the message the caller shows.
        EXPECT_TRUE(written.message().contains("Steuerzeichen")) << written.message().toStdString();
    }
    // Nothing was written: the file keeps its old bytes, and the size limit still reads as 1.
    EXPECT_EQ(dir.read("kombi.ini"), before);
    EXPECT_EQ(SettingsStore(dir.file("kombi.ini")).readAll().settings.sizeLimitIndex, 1);
}

TEST(SettingsStore, AFileThatMustNotBeWrittenKeepsTheChangesInMemoryAndSaysWhyOnce) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "symbolic links and permission bits as on POSIX systems";
#else
    // A file in passwd format stands in for a file that must not be overwritten through a link
    // named kombi.ini.
    const QByteArray passwd = "root:x:0:0:root:/root:/bin/bash\nmia:x:1000:1000::/home/mia:\n";
    const QByteArray settings = "[THB]\r\nsize=2\r\n";
    const struct Case {
        const char* name;
        std::function<void(TempDir&)> make;
        // A null told marks the one case where the file is written normally.
        const char* told; // part of the notice; nullptr: the file is written
    } cases[] = {
        {"link to a file that is no settings file",
         [&](TempDir& d) {
             d.write("passwd", passwd);
             QFile::link(d.file("passwd"), d.file("kombi.ini"));
         },
         "keine Einstellungsdatei"},
        {"link to nothing", [](TempDir& d) { QFile::link(d.file("fehlt"), d.file("kombi.ini")); },
         "keine Einstellungsdatei"},
        {"read-only file",
         [&](TempDir& d) {
             d.write("kombi.ini", settings);
             QFile::setPermissions(d.file("kombi.ini"), QFile::ReadOwner | QFile::ReadGroup);
         },
         "ist schreibgeschützt; Änderungen werden nicht gespeichert."},
        {"larger than 1 MB",
         [&](TempDir& d) { d.write("kombi.ini", settings + QByteArray(1024 * 1024, ';')); },
         "ist größer als 1 MB"},
        {"link to the user's own settings file",
         [&](TempDir& d) {
             d.write("meine.ini", settings);
             QFile::link(d.file("meine.ini"), d.file("kombi.ini"));
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The case builds the folder first, and snapshot records it before the store touches
        // anything.
        c.make(dir);
        // Records each file's name, permissions, link target and content, so a write through a
        // link or a change of permissions also shows up. entryList with QDir::System also covers
        // non-regular entries.
        const auto snapshot = [&] {
            QByteArray all;
            for (const QString& name : QDir(dir.path()).entryList(QDir::Files | QDir::System))
                all += name.toUtf8() + ':' +
                       QByteArray::number(int(QFileInfo(dir.file(name)).permissions())) + ':' +
                       QFileInfo(dir.file(name)).symLinkTarget().toUtf8() + ':' + dir.read(name) +
                       '\n';
            return all;
        };
        const QByteArray before = snapshot();
        SettingsStore store(dir.file("kombi.ini"));
        (void)store.readAll();
        // Both writes report success even though nothing is stored; the refusal reaches the user
        // only through the notice.
        ASSERT_TRUE(store.writeInt(keys::kThb, keys::kSize, 4).ok());
        ASSERT_TRUE(store.write(keys::kCopyright, keys::kUser, "Mia").ok());
        // takeNotice hands out the message once; later calls return nothing.
        const auto notice = store.takeNotice();
        if (!c.told) {
            EXPECT_FALSE(notice);
            // The link points to a settings file, so the write goes through it: meine.ini gets the
            // new size and kombi.ini stays a link.
            EXPECT_TRUE(dir.read("meine.ini").contains("size=4"));
            EXPECT_TRUE(QFileInfo(dir.file("kombi.ini")).isSymLink()); // still the user's link
            continue;
        }
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->contains(QString::fromUtf8(c.told))) << notice->toStdString();
        EXPECT_TRUE(notice->contains(QDir::toNativeSeparators(dir.file("kombi.ini"))));
        EXPECT_FALSE(store.takeNotice()); // said once
        // The folder is unchanged: same files, permissions, link targets and bytes.
        EXPECT_EQ(snapshot(), before);    // nothing written, through no link
        // The running program keeps what was chosen.
        EXPECT_EQ(store.readAll().settings.thumbnailSizeIndex, 4);
        EXPECT_EQ(store.readAll().settings.alias, "Mia");
    }
#endif
}

TEST(SettingsStore, IndexesOutsideTheirListsTakeTheirDefaults) {
    // Outside its list, the thumbnail size falls back to 2, the width index to 0 and the size
    // limit to 0. That applies to negative values and to values past the end alike. The valid
    // third row keeps its values.
    const struct {
        const char* stored;
        int size, width, limit;
    } cases[] = {
        {"[THB]\r\nsize=99\r\n[Ausgabe]\r\nBreite=2\r\nGr\xF6\xDF"
         "e=-7\r\n",
         2, 0, 0},
        {"[THB]\r\nsize=-1\r\n[Ausgabe]\r\nBreite=-1\r\nGr\xF6\xDF"
         "e=4\r\n",
         2, 0, 0},
        {"[THB]\r\nsize=4\r\n[Ausgabe]\r\nBreite=1\r\nGr\xF6\xDF"
         "e=3\r\n",
         4, 1, 3},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("kombi.ini", c.stored);
        const Settings s = SettingsStore(dir.file("kombi.ini")).readAll().settings;
        EXPECT_EQ(s.thumbnailSizeIndex, c.size) << c.stored;
        EXPECT_EQ(s.outputWidthIndex, c.width) << c.stored;
        EXPECT_EQ(s.sizeLimitIndex, c.limit) << c.stored;
    }
}

TEST(SettingsStore, AFolderTypedGetsThePlatformsSeparator) {
    // A folder without a trailing separator gets QDir::separator() appended, so on Unix a
    // backslash path gets "/" added. A path that already ends in "/" is left alone on every
    // platform, and empty text stays empty.
    EXPECT_EQ(withPlatformDelimiter("C:\\Fotos"), QString("C:\\Fotos") + QDir::separator());
#ifdef Q_OS_WIN
    EXPECT_EQ(withPlatformDelimiter("C:\\Fotos"), "C:\\Fotos\\");
#endif
    EXPECT_EQ(withPlatformDelimiter("/fotos/"), "/fotos/");
    EXPECT_EQ(withPlatformDelimiter(""), "");
}
