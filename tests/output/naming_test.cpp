// Names of stored pictures, the first free counter, the exclusive store and
// the refusal of names that would leave the output directory.

#include "tests/support/fifo.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_fault.h"

#include "output/naming.h"

#include <QDir>

#include <cerrno>
#include <gtest/gtest.h>

namespace triptona::output {
namespace {

using test::TempDir;

TEST(Naming, NameTable) {
    const struct {
        QString alias;
        SpecimenData data;
        QString name;
    } cases[] = {
        {"Mia", {"Ammonit", "", "Steinbruch", ""}, "Mia_Ammonit_Steinbruch_0.jpg"},
        {"", {"Ammonit", "", "Steinbruch", ""}, "_Ammonit_Steinbruch_0.jpg"},
        {"Mia",
         {"Ammonit", "Harpoceras", "Steinbruch", "12"},
         "Mia_Ammonit_Harpoceras_Steinbruch_12_0.jpg"},
        {"Mia", {"Ammonit", "", "", "12"}, "Mia_Ammonit_12_0.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(storedFileName(c.alias, nameMiddle(c.data), 0), c.name) << c.name.toStdString();
}

TEST(Naming, FirstFreeNumberFillsGapsFirst) {
    TempDir dir;
    const QString middle = nameMiddle({"Ammonit", "", "Steinbruch", ""});
    EXPECT_EQ(firstFreeNumber(dir.dirText(), "Mia", middle), 0);
    dir.write("Mia_Ammonit_Steinbruch_1.jpg", "x");
    dir.write("Mia_Ammonit_Steinbruch_2.jpg", "x");
    EXPECT_EQ(firstFreeNumber(dir.dirText(), "Mia", middle), 0); // the gap
    dir.write("Mia_Ammonit_Steinbruch_0.jpg", "x");
    EXPECT_EQ(firstFreeNumber(dir.dirText(), "Mia", middle), 3);
    // A folder under the name counts as taken too.
    QDir(dir.path()).mkdir("Mia_Ammonit_Steinbruch_3.jpg");
    EXPECT_EQ(firstFreeNumber(dir.dirText(), "Mia", middle), 4);
}

TEST(Naming, RepeatedStoresCountUp) {
    TempDir out;
    const QString middle = nameMiddle({"Ammonit", "", "Steinbruch", ""});
    for (int n = 0; n < 3; ++n) {
        const auto stored = storeUnderFreeName("picture", out.dirText(), "Mia", middle);
        ASSERT_TRUE(stored.ok()) << stored.message().toStdString();
        EXPECT_EQ(*stored, out.dirText() + QStringLiteral("Mia_Ammonit_Steinbruch_%1.jpg").arg(n));
        EXPECT_EQ(out.read(QFileInfo(*stored).fileName()), QByteArray("picture"));
    }
}

TEST(Naming, FileAppearingUnderTheChosenNameIsNeverOverwritten) {
    TempDir out;
    const QString middle = nameMiddle({"Ammonit", "", "Steinbruch", ""});
    int attempts = 0;
    // Another writer takes name 0 between the search and the store.
    const auto stored =
        storeUnderFreeName("ours", out.dirText(), "Mia", middle, [&](const QString& target) {
            if (attempts++ == 0) {
                QFile other(target);
                ASSERT_TRUE(other.open(QIODevice::WriteOnly));
                other.write("theirs");
            }
        });
    ASSERT_TRUE(stored.ok()) << stored.message().toStdString();
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(QFileInfo(*stored).fileName(), "Mia_Ammonit_Steinbruch_1.jpg");
    EXPECT_EQ(out.read("Mia_Ammonit_Steinbruch_0.jpg"), QByteArray("theirs"));
    EXPECT_EQ(out.read("Mia_Ammonit_Steinbruch_1.jpg"), QByteArray("ours"));
}

TEST(Naming, FailedStoreNamesTheReason) {
    TempDir dir;
    // The output directory does not exist.
    const auto stored =
        storeUnderFreeName("ours", dir.dirText() + "missing/", "Mia", "Ammonit_Steinbruch_");
    ASSERT_FALSE(stored.ok());
    EXPECT_TRUE(stored.message().contains("Mia_Ammonit_Steinbruch_0.jpg"));
    EXPECT_GT(stored.message().size(),
              QStringLiteral("Mia_Ammonit_Steinbruch_0.jpg: ").size() + dir.dirText().size() + 8);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

// A FIFO under the first name has no reader: opening it for writing would
// wait forever. It takes its name like any entry, and the store goes on to
// the next name at once without touching it.
TEST(Naming, AFifoUnderTheNameIsSkippedWithoutWaiting) {
#ifdef Q_OS_UNIX
    TempDir out;
    const QString fifo = out.file("Mia_Ammonit_0.jpg");
    test::makeFifo(fifo);
    const auto stored = test::finishesWithin(std::chrono::seconds(5), fifo, [&] {
        return storeUnderFreeName("ours", out.dirText(), "Mia", "Ammonit_");
    });
    ASSERT_TRUE(stored.has_value());
    ASSERT_TRUE(stored->ok()) << stored->message().toStdString();
    EXPECT_EQ(**stored, out.dirText() + "Mia_Ammonit_1.jpg");
    EXPECT_EQ(out.read("Mia_Ammonit_1.jpg"), QByteArray("ours"));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode)); // untouched
#else
    GTEST_SKIP() << test::kNoFifos;
#endif
}

TEST(Naming, UnsafePartsAreNamed) {
    const struct {
        QString part;
        QString mentions; // empty: the part is safe
    } cases[] = {
        {"Mia", ""},         {"", ""},
        {"Mia Müller", ""}, // blanks and umlauts are harmless in a name
        {"../Mia", "\"/\""}, {"..\\Mia", "\"\\\""},
        {"Mia..", ""},       {"a/b", "Verzeichnistrennzeichen"},
        {"Mi:a", "\":\""},   {"Mi*a", "\"*\""},
        {"Mi?a", "\"?\""},   {"Mi\"a", "\"\"\""},
        {"Mi<a", "\"<\""},   {"Mi>a", "\">\""},
        {"Mi|a", "\"|\""},   {QString("Mi") + QChar(0x09) + "a", "Steuerzeichen"},
    };
    for (const auto& c : cases) {
        const QString problem = fileNamePartProblem(c.part);
        if (c.mentions.isEmpty())
            EXPECT_TRUE(problem.isEmpty()) << c.part.toStdString();
        else
            EXPECT_TRUE(problem.contains(c.mentions))
                << c.part.toStdString() << " -> " << problem.toStdString();
    }
}

// The one check before a save: the alias first, then the fields in the order
// of the name; the first unsafe one is named in the refusal.
TEST(Naming, SaveNameRefusalNamesTheFirstUnsafePart) {
    const SpecimenData safe{"Ammonit", "Harpoceras", "Steinbruch", "12"};
    const auto withField = [&](QString SpecimenData::*field, const QString& text) {
        SpecimenData data = safe;
        data.*field = text;
        return data;
    };
    const struct {
        QString alias;
        SpecimenData data;
        QString refusal; // empty: stored
    } cases[] = {
        {"Mia", safe, ""},
        {"Mia", SpecimenData{}, ""},
        {"../x", SpecimenData{},
         unsafeNameMessage("Der Petrovia-Alias", "../x", fileNamePartProblem("../x"))},
        {"../x", withField(&SpecimenData::genus, "a/b"),
         unsafeNameMessage("Der Petrovia-Alias", "../x", fileNamePartProblem("../x"))},
        {"Mia", withField(&SpecimenData::genus, "a/b"),
         unsafeNameMessage("Die Gattung", "a/b", fileNamePartProblem("a/b"))},
        {"Mia", withField(&SpecimenData::species, "Mia\u200B"),
         unsafeNameMessage("Die Art", "Mia\u200B", fileNamePartProblem("Mia\u200B"))},
        {"Mia", withField(&SpecimenData::locality, "x:y"),
         unsafeNameMessage("Der Fundort", "x:y", fileNamePartProblem("x:y"))},
        {"Mia", withField(&SpecimenData::size, "1|2"),
         unsafeNameMessage("Die Größe", "1|2", fileNamePartProblem("1|2"))},
    };
    for (const auto& c : cases) {
        const Status checked = checkSaveName(c.alias, c.data);
        EXPECT_EQ(checked.message(), c.refusal) << c.refusal.toStdString();
        EXPECT_EQ(checked.ok(), c.refusal.isEmpty()) << c.refusal.toStdString();
        if (!checked.ok()) {
            EXPECT_EQ(checked.kind(), ErrorKind::Refused) << c.refusal.toStdString();
        }
    }
}

// The alias is never a whole name: the genus and ".jpg" always follow, so a
// Windows device name (without a dot after it), a trailing dot or blank or a
// run of dots in it harms nothing ("Con_Ammonit_0.jpg" is a valid name
// everywhere).
TEST(Naming, HarmlessAliasesAreTakenAndStored) {
    const QStringList harmless = {"Con",  "Aux",     "nul",     "Mia.",       "Mia ",      "a..b",
                                  "COM1", "lpt9",    "PRN ",    ".",          "..",        "...",
                                  ".Mia", "Conny.x", "COM10.x", "St. Gallen", "Mia Müller"};
    TempDir out;
    for (const QString& alias : harmless) {
        EXPECT_EQ(aliasProblem(alias), "") << alias.toStdString();
        EXPECT_TRUE(checkSaveName(alias, {"Ammonit", "sp.", "Nul ", "."}).ok())
            << alias.toStdString();
        const auto stored = storeUnderFreeName("bytes", out.dirText(), alias, "Ammonit_");
        ASSERT_TRUE(stored.ok()) << alias.toStdString() << ": " << stored.message().toStdString();
        EXPECT_EQ(*stored, out.dirText() + alias + "_Ammonit_0.jpg");
        EXPECT_EQ(out.read(alias + "_Ammonit_0.jpg"), "bytes");
    }
}

// Windows takes the part of a name before its first dot for the name of a
// device when it is one: an alias with a dot must not begin with a device
// name, or every stored name would be that device.
TEST(Naming, AnAliasThatWouldMakeTheNameAWindowsDeviceIsRefused) {
    const struct {
        QString alias;
        QString device; // empty: the alias is taken
    } cases[] = {
        {"aux.txt", "AUX"},
        {"Nul.x.y", "NUL"},
        {"AUX .txt", "AUX"},
        {"con.", "CON"},
        {"COM1.a", "COM1"},
        {"lpt9.jpg", "LPT9"},
        {"COM\u00B9.x", "COM\u00B9"},
        {"Con", ""},
        {"COM1", ""},
        {"Conny.x", ""},
        {"LPT.x", ""},
    };
    for (const auto& c : cases) {
        const QString expected =
            c.device.isEmpty()
                ? QString()
                : QStringLiteral("macht den Namen unter Windows zum Gerät \"%1\"").arg(c.device);
        EXPECT_EQ(aliasProblem(c.alias), expected) << c.alias.toStdString();
    }
    // The refusal names the alias; the same texts stay allowed in the other fields.
    EXPECT_EQ(checkSaveName("aux.txt", {"Ammonit", "sp.", "", ""}).message(),
              unsafeNameMessage("Der Petrovia-Alias", "aux.txt",
                                "macht den Namen unter Windows zum Gerät \"AUX\""));
    EXPECT_TRUE(checkSaveName("Mia", {"aux.txt", "CON.x", "Nul.", ""}).ok());
}

// What harms a name: separators, the characters Windows forbids, control
// characters, and everything invisible (Unicode Cc, Cf, Zl, Zp and the
// default-ignorable code points), which would make six different aliases all
// look like "Mia".
TEST(Naming, SeparatorsForbiddenAndInvisibleCharactersAreRefused) {
    const QString invisibleControl =
        QStringLiteral("enthält ein unsichtbares Steuerzeichen (U+%1)");
    const QString invisible = QStringLiteral("enthält ein unsichtbares Zeichen (U+%1)");
    const auto with = [](char32_t c) {
        // (QString::fromUcs4 would take a leading U+FEFF for a byte order mark)
        const QString character =
            c > 0xFFFF ? QString::fromUcs4(&c, 1) : QString(QChar(char16_t(c)));
        return QStringLiteral("Mia") + character + "gpj.exe";
    };
    const struct {
        QString part;
        QString problem; // exactly; empty: the part is safe
    } cases[] = {
        {"a/b", "enthält ein Verzeichnistrennzeichen (\"/\")"},
        {"a\\b", "enthält ein Verzeichnistrennzeichen (\"\\\")"},
        {"a:b", "enthält das in Dateinamen unzulässige Zeichen \":\""},
        {with(0x0009), "enthält ein Steuerzeichen (Code 9)"},
        {with(0x007F), "enthält ein Steuerzeichen (Code 127)"},
        {with(0x0085), "enthält ein Steuerzeichen (Code 133)"}, // C1: next line
        {with(0x009F), "enthält ein Steuerzeichen (Code 159)"},
        // Format characters (Cf): direction controls and the invisible ones.
        {with(0x202E), invisibleControl.arg("202E")}, // right-to-left override
        {with(0x202A), invisibleControl.arg("202A")},
        {with(0x2066), invisibleControl.arg("2066")}, // isolates
        {with(0x2069), invisibleControl.arg("2069")},
        {with(0x200B), invisibleControl.arg("200B")}, // zero width space
        {with(0x200E), invisibleControl.arg("200E")}, // left-to-right mark
        {with(0x200F), invisibleControl.arg("200F")},
        {with(0xFEFF), invisibleControl.arg("FEFF")},   // byte order mark
        {with(0x00AD), invisibleControl.arg("00AD")},   // soft hyphen
        {with(0x2060), invisibleControl.arg("2060")},   // word joiner
        {with(0x0600), invisibleControl.arg("0600")},   // Arabic number sign
        {with(0xE0041), invisibleControl.arg("E0041")}, // tag letter, beyond the BMP
        {with(0x2028), invisibleControl.arg("2028")},   // line separator (Zl)
        {with(0x2029), invisibleControl.arg("2029")},   // paragraph separator (Zp)
        // Default-ignorable, yet not format characters.
        {with(0x034F), invisible.arg("034F")}, // combining grapheme joiner
        {with(0x115F), invisible.arg("115F")}, // Hangul fillers
        {with(0x3164), invisible.arg("3164")},
        {with(0xFFA0), invisible.arg("FFA0")},
        {with(0xFE0F), invisible.arg("FE0F")}, // variation selector
        {with(0x180B), invisible.arg("180B")},
        {with(0xE0100), invisible.arg("E0100")},
        {with(0x2065), invisible.arg("2065")}, // reserved, unassigned
        {with(0xFFF0), invisible.arg("FFF0")},
        // The neighbours of the refused ranges are ordinary characters.
        {with(0x00A0), ""}, // no-break space is seen as a blank
        {with(0x00AC), ""},
        {with(0x2027), ""},
        {with(0x202F), ""},
        {with(0x2070), ""},
        {with(0x3163), ""},
        {with(0xFE10), ""},
        {with(0x1F600), ""}, // an emoji
        {"Łódź ś", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileNamePartProblem(c.part), c.problem) << c.part.toStdString();

    EXPECT_EQ(
        unsafeNameMessage("Der Petrovia-Alias", with(0x200B), fileNamePartProblem(with(0x200B))),
        "Der Petrovia-Alias \"" + with(0x200B) +
            "\" enthält ein unsichtbares Steuerzeichen (U+200B).\nDas Bild wurde nicht "
            "gespeichert.");
}

} // namespace
// A name is taken by anything under it, also a link to nothing: skipped,
// never replaced and never a dead end.
TEST(Naming, EveryKindOfEntryTakesItsName) {
    TempDir out;
    const QString middle = nameMiddle({"Ammonit", "", "Steinbruch", ""});
    const auto name = [&](int n) { return storedFileName("Mia", middle, n); };
    out.write(name(0), "a file");
    QDir(out.path()).mkdir(name(1));
#if defined(Q_OS_UNIX)
    ASSERT_TRUE(QFile::link(out.file(name(0)), out.file(name(2))));
    ASSERT_TRUE(QFile::link(out.file("nowhere.jpg"), out.file(name(3))));
    const int free = 4;
#else
    const int free = 2;
#endif
    EXPECT_EQ(firstFreeNumber(out.dirText(), "Mia", middle), free);
    const auto stored = storeUnderFreeName("ours", out.dirText(), "Mia", middle);
    ASSERT_TRUE(stored.ok()) << stored.message().toStdString();
    EXPECT_EQ(QFileInfo(*stored).fileName(), name(free));
    EXPECT_EQ(out.read(name(free)), QByteArray("ours"));
    EXPECT_EQ(out.read(name(0)), QByteArray("a file"));
#if defined(Q_OS_UNIX)
    EXPECT_FALSE(QFileInfo::exists(out.file("nowhere.jpg"))); // not written through the link
#endif

    // A dangling link appearing under the chosen name in a race: the next one.
    TempDir raced;
    const auto again =
        storeUnderFreeName("ours", raced.dirText(), "Mia", middle, [&](const QString& target) {
            if (target.endsWith(name(0)))
                QFile::link(raced.file("nowhere.jpg"), target);
        });
    ASSERT_TRUE(again.ok()) << again.message().toStdString();
#if defined(Q_OS_UNIX)
    EXPECT_EQ(QFileInfo(*again).fileName(), name(1));
    EXPECT_TRUE(QFileInfo(raced.file(name(0))).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(raced.file("nowhere.jpg")));
#endif
}

// A store that fails at any step leaves nothing in the output directory: no
// temporary, no empty file under the final name.
TEST(Naming, AFailedStoreLeavesNothing) {
    const QByteArray bytes(5000, 'p');
    for (const WriteStep step : {WriteStep::Create, WriteStep::Write, WriteStep::Sync,
                                 WriteStep::Close, WriteStep::Publish}) {
        SCOPED_TRACE(int(step));
        TempDir out;
        const auto stored = [&] {
            const test::WriteFault full(step, ENOSPC);
            return storeUnderFreeName(bytes, out.dirText(), "Mia", "Ammonit_");
        }();
        ASSERT_FALSE(stored.ok());
        EXPECT_EQ(stored.message(),
                  QStringLiteral("Datei \"%1\" kann nicht geschrieben werden. Nicht genügend "
                                 "Speicherplatz auf dem Datenträger.")
                      .arg(QDir::toNativeSeparators(out.dirText() + "Mia_Ammonit_0.jpg")));
        EXPECT_TRUE(
            QDir(out.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty());
    }
}

} // namespace triptona::output
