/*
 * Runs runStartup against throwaway program, photo and user folders and checks what it leaves
 * behind: the workspace folder, the settings read into SharedState, the messages shown through
 * ScriptedMessages in order, and the StartupOutcome flags. Each test lays out folders and a
 * settings file first, runs one startup with a fresh SharedState, then compares messages, state
 * fields and file contents. Several tests cover the workspace lock: a held lock makes the startup
 * refuse and change nothing, while the lock of a killed holder or a damaged lock is taken over.
 * Errors that stop the start are expected as a thrown Failure, with state.starting still set.
 */
#include "core/startup.h"
#include "core/windows1252.h"
#include "tests/support/ended_process.h"
#include "tests/support/lock_holder.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_dir.h"
#include "tests/support/user_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <map>

#include <gtest/gtest.h>

using namespace triptona;
using triptona::test::LockHolder;
using triptona::test::ScriptedMessages;
using triptona::test::TempDir;
using triptona::test::WorkingDirectory;

namespace {

// ScriptedMessages reports each shown message with its kind in front, so tests compare against
// "information: " followed by one of these texts.
const QString kNoSettings = QStringLiteral("Bitte die Standardeinstellungen festlegen.");
const QString kNoOut = QStringLiteral("Ausgabeverzeichnis nicht gefunden.");
const QString kNoIn = QStringLiteral("Original - Verzeichnis nicht gefunden.");

// Every entry below root with its content (folders with none), to show that
// nothing was created, changed or removed.
std::map<QString, QByteArray> snapshot(const QString& root) {
    // A map keyed by path keeps entries sorted, so two snapshots compare equal however the
    // iterator happens to order them.
    std::map<QString, QByteArray> entries;
    // Hidden and System are included so dot-files and the lock file are part of the comparison
    // too.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // Readable files record their bytes; folders and anything else get the fixed marker, so a
        // folder's presence still counts while its contents are covered by its own entries.
        entries[path] = it.fileInfo().isFile() && file.open(QIODevice::ReadOnly)
                            ? file.readAll()
                            : QByteArray("<folder>");
    }
    return entries;
}

} // namespace

TEST(Startup, FirstRunCreatesTheWorkspaceButNoSettingsFile) {
    TempDir app;
    SharedState state;
    ScriptedMessages messages;
    // The portable layout keeps the settings file and the workspace directly under the program
    // folder, as the expected paths below show.
    const auto outcome = runStartup(state, messages, ProgramFolders::portable(app.path()));
    EXPECT_FALSE(outcome.settingsFileExisted);
    EXPECT_TRUE(QFileInfo(app.path() + "/temp").isDir());
    EXPECT_FALSE(QFileInfo::exists(app.path() + "/kombi.ini"));
    EXPECT_EQ(messages.all(), QStringList{"information: " + kNoSettings});
    EXPECT_FALSE(state.dirsValid);
    // With no settings file these indices are the defaults; later tests use 2 as the sign that
    // nothing was read.
    EXPECT_EQ(state.settings.thumbnailSizeIndex, 2);
    EXPECT_EQ(state.settings.outputWidthIndex, 0);
    EXPECT_EQ(state.settings.sizeLimitIndex, 0);
    EXPECT_EQ(state.settingsFile(), app.path() + "/kombi.ini");
    EXPECT_EQ(state.combinedFile(), app.path() + "/temp/komplett.jpg");
    EXPECT_TRUE(state.starting); // cleared by the initial display
}

TEST(Startup, DirectoryChecks) {
    struct Case {
        const char* name;
        bool in, out;         // directories exist
        bool writeKeys;       // "in" and "out" present in the file
        QStringList expected; // messages in order
        bool dirsValid;
    };
    // Where both checks fail, the output message always comes before the original one. The
    // keys-missing case shows that an absent key fails exactly like a missing folder.
    const Case cases[] = {
        {"both present", true, true, true, {}, true},
        {"output missing", true, false, true, {"information: " + kNoOut}, false},
        {"original missing", false, true, true, {"information: " + kNoIn}, false},
        {"both missing",
         false,
         false,
         true,
         {"information: " + kNoOut, "information: " + kNoIn},
         false},
        {"keys missing",
         true,
         true,
         false,
         {"information: " + kNoOut, "information: " + kNoIn},
         false},
    };
    for (const auto& c : cases) {
        TempDir app;
        TempDir photos;
        const QString in = photos.path() + "/Originale";
        const QString out = photos.path() + "/Ausgabe";
        if (c.in)
            QDir().mkpath(in);
        if (c.out)
            QDir().mkpath(out);
        // A slot file of the last run must stay untouched whatever the outcome.
        app.write("temp/mitte.jpg", "x");
        // Every case carries adapt=0 under [Imgs], and each one expects alwaysEqualiseHeights to
        // end up false.
        QByteArray ini = "[Imgs]\r\nadapt=0\r\n";
        if (c.writeKeys)
            ini += "[directories]\r\nin=" + in.toUtf8() + "/\r\nout=" + out.toUtf8() + "\r\n";
        app.write("kombi.ini", ini);

        SharedState state;
        ScriptedMessages messages;
        const auto outcome = runStartup(state, messages, ProgramFolders::portable(app.path()));
        EXPECT_TRUE(outcome.settingsFileExisted) << c.name;
        EXPECT_EQ(messages.all(), c.expected) << c.name;
        EXPECT_EQ(state.dirsValid, c.dirsValid) << c.name;
        EXPECT_FALSE(state.settings.alwaysEqualiseHeights) << c.name;
        EXPECT_EQ(app.read("temp/mitte.jpg"), QByteArray("x")) << c.name;
    }
}

TEST(Startup, StoredWindowsFoldersWithDriveBlankAndUmlautAreTaken) {
#ifndef Q_OS_WIN
    // Skipped elsewhere because the stored texts need a drive letter and backslashes.
    GTEST_SKIP() << "drive letters and backslash separators exist only on Windows";
#else
    TempDir app;
    TempDir home;
    const QString in = home.path() + QString::fromUtf8("/Jürgen/Mein Ordner");
    const QString out = home.path() + QString::fromUtf8("/Jürgen/Ausgabe ä");
    ASSERT_TRUE(QDir().mkpath(in));
    ASSERT_TRUE(QDir().mkpath(out));
    // As a Windows program stores them: drive, backslashes, Windows-1252.
    ASSERT_TRUE(QDir::toNativeSeparators(in).contains(":\\"));
    // The in text gets a trailing backslash, and both are encoded with encodeWindows1252, so the
    // reader has to decode that encoding for the umlauts to match.
    app.write("kombi.ini",
              "[directories]\r\nin=" + encodeWindows1252(QDir::toNativeSeparators(in) + "\\") +
                  "\r\nout=" + encodeWindows1252(QDir::toNativeSeparators(out)) + "\r\n");

    SharedState state;
    ScriptedMessages messages;
    runStartup(state, messages, ProgramFolders::portable(app.path()));
    EXPECT_TRUE(messages.all().isEmpty()) << messages.all().join('\n').toStdString();
    EXPECT_TRUE(state.dirsValid);
    // Canonical paths are compared because the stored text differs from the created path in
    // separators and the trailing backslash.
    EXPECT_EQ(QFileInfo(state.inDir).canonicalFilePath(), QFileInfo(in).canonicalFilePath());
    EXPECT_EQ(QFileInfo(state.outDir).canonicalFilePath(), QFileInfo(out).canonicalFilePath());
#endif
}

TEST(Startup, RelativeDirectoryTextsFailTheirChecks) {
    // Both folders exist relative to the working directory, yet a relative
    // text names no directory: the views would refuse it.
    TempDir app;
    TempDir cwd;
    QDir().mkpath(cwd.path() + "/Originale");
    QDir().mkpath(cwd.path() + "/Ausgabe");
    // With the working directory set here, the relative texts would resolve to real folders. The
    // expected messages are still the same as when both folders are missing.
    WorkingDirectory inCwd(cwd.path());
    app.write("kombi.ini", "[directories]\r\nin=Originale/\r\nout=Ausgabe\r\n");

    SharedState state;
    ScriptedMessages messages;
    runStartup(state, messages, ProgramFolders::portable(app.path()));
    EXPECT_EQ(messages.all(), (QStringList{"information: " + kNoOut, "information: " + kNoIn}));
    EXPECT_FALSE(state.dirsValid);
}

TEST(Startup, WorkspaceThatCannotBeCreatedStopsTheStartup) {
    TempDir app;
    // The program directory is itself a plain file's child: no folder can be made there.
    app.write("blocker", "x");
    SharedState state;
    ScriptedMessages messages;
    // The bad folder is thrown as Failure before any message is shown, and state.starting is left
    // set.
    EXPECT_THROW(runStartup(state, messages, ProgramFolders::portable(app.path() + "/blocker/sub")),
                 Failure);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(state.starting);
}

// runStartup is called outside EXPECT_THROW, so a file in place of the workspace must not throw,
// and its contents must stay as they were.
TEST(Startup, ATempEntryThatIsAFileIsLeftAlone) {
    TempDir app;
    app.write("temp", "not a folder");
    SharedState state;
    ScriptedMessages messages;
    runStartup(state, messages, ProgramFolders::portable(app.path()));
    EXPECT_EQ(app.read("temp"), QByteArray("not a folder"));
}

TEST(Startup, ASecondProgramInTheFolderSaysSoAndTouchesNothing) {
    const struct {
        const char* name;
        bool settingsFile;
    } cases[] = {{"first run", false}, {"settings present", true}};
    for (const auto& c : cases) {
        TempDir app;
        TempDir photos;
        app.write("temp/mitte.jpg", "x");
        // Not even a temporary the running program may see as its own is touched.
        app.write("temp/" + test::temporaryName("komplett.jpg", test::endedProcessId()), "x");
        if (c.settingsFile)
            app.write("kombi.ini", "[directories]\r\nin=" + photos.dirText().toUtf8() + "\r\nout=" +
                                       photos.dirText().toUtf8() + "\r\n[THB]\r\nsize=4\r\n");
        const QString workspace = app.path() + "/temp";
        // The lock is held for this loop pass only; holds() is checked before the snapshot so the
        // lock file is already part of it.
        LockHolder running(workspace);
        ASSERT_TRUE(running.holds());
        // The snapshot covers the settings file, the slot file and the temporary, so the
        // comparison after the run shows that nothing was created, changed or removed.
        const auto before = snapshot(app.path());

        SharedState state;
        ScriptedMessages messages;
        const StartupOutcome outcome =
            runStartup(state, messages, ProgramFolders::portable(app.path()));
        EXPECT_TRUE(outcome.refused) << c.name;
        // The lock file is named, so that the user can act.
        EXPECT_EQ(messages.all(),
                  QStringList{"information: Triptona läuft bereits (Arbeitsbereich: " +
                              QDir::toNativeSeparators(workspace) + ", Sperrdatei: " +
                              QDir::toNativeSeparators(workspace + "/triptona.lock") + ")."})
            << c.name;
        EXPECT_EQ(snapshot(app.path()), before) << c.name;
        // Nothing was read: the settings keep their defaults.
        EXPECT_EQ(state.settings.thumbnailSizeIndex, 2) << c.name;
        EXPECT_TRUE(state.inDir.isEmpty()) << c.name;
        EXPECT_FALSE(state.dirsValid) << c.name;
        EXPECT_TRUE(state.starting) << c.name;
    }
}

TEST(Startup, TheWorkspaceIsHeldForTheRunAndALockOfACrashedProgramIsTakenOver) {
    TempDir app;
    app.write("temp/mitte.jpg", "x");
    {
        // The holder takes the lock and is killed, leaving a lock file whose owner is gone.
        LockHolder crashed(app.path() + "/temp");
        ASSERT_TRUE(crashed.holds());
        crashed.kill();
    }
    SharedState state;
    ScriptedMessages messages;
    const StartupOutcome first = runStartup(state, messages, ProgramFolders::portable(app.path()));
    EXPECT_FALSE(first.refused);
    // Taken means the lock left by the killed holder was claimed rather than refused.
    EXPECT_EQ(first.workspaceLock.outcome, FolderLockOutcome::Taken);
    EXPECT_EQ(messages.all(), QStringList{"information: " + kNoSettings});

    // While the first run holds it, a second one in this process is refused too.
    SharedState second;
    ScriptedMessages secondMessages;
    // first is still in scope here, and the refused second run must leave the slot file untouched.
    EXPECT_TRUE(runStartup(second, secondMessages, ProgramFolders::portable(app.path())).refused);
    EXPECT_EQ(app.read("temp/mitte.jpg"), QByteArray("x"));
}

// What killed runs left half-written in the workspace goes at the start; the
// temporaries of live writers and everything else stay.
TEST(Startup, TheTemporariesOfDeadRunsLeaveTheWorkspace) {
    TempDir app;
    // The same ended process id is used for every removed name, so only its tag can keep a file.
    const qint64 dead = test::endedProcessId();
    const QStringList gone{
        test::temporaryName("komplett.jpg", dead),
        test::temporaryName("links.jpg", dead),
    };
    const QStringList kept{
        test::temporaryName("mitte.jpg", QCoreApplication::applicationPid()),
        // Of a run on another computer that shares the folder.
        test::temporaryName("rechts.jpg", dead, computerTagOf({"anderer-rechner", {}}, {})),
        "mitte.jpg",
        ".notiz.tmp",
    };
    for (const QString& name : gone + kept)
        app.write("temp/" + name, "x");
    SharedState state;
    ScriptedMessages messages;
    const StartupOutcome outcome =
        runStartup(state, messages, ProgramFolders::portable(app.path()));
    EXPECT_FALSE(outcome.refused);
    // The run adds its own lock file. Sorting makes the list comparable with the entries in name
    // order.
    QStringList expected = kept + QStringList{"triptona.lock"};
    expected.sort();
    EXPECT_EQ(QDir(app.path() + "/temp")
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              expected);
}

// A damaged lock (here one cut short by a crash) holds nobody up.
TEST(Startup, ADamagedLockIsTakenOver) {
    TempDir app;
    // An empty lock file stands for one cut short before anything was written to it.
    app.write("temp/triptona.lock", "");
    SharedState state;
    ScriptedMessages messages;
    const StartupOutcome outcome =
        runStartup(state, messages, ProgramFolders::portable(app.path()));
    EXPECT_FALSE(outcome.refused);
    EXPECT_EQ(outcome.workspaceLock.outcome, FolderLockOutcome::Taken);
    EXPECT_EQ(messages.all(), QStringList{"information: " + kNoSettings});
}

// A stale lock that cannot be removed (the medium became read-only) stops the
// start with the lock file and the reason, instead of claiming a running program.
TEST(Startup, AStaleLockThatCannotBeRemovedIsNamedWithTheReason) {
    test::SmallFileSystem disk;
    // Mounting may not be possible on every machine, so the test skips and reports why.
    if (!disk.mounted())
        GTEST_SKIP() << disk.whyNot();
    const QString workspace = disk.path() + "/temp";
    ASSERT_TRUE(QDir().mkpath(workspace));
    QFile lock(workspace + "/triptona.lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("left by a crash");
    lock.close();
    // The medium becomes read-only only after the stale lock is written, so startup finds it and
    // cannot delete it.
    ASSERT_TRUE(disk.makeReadOnly());

    SharedState state;
    ScriptedMessages messages;
    const StartupOutcome outcome =
        runStartup(state, messages, ProgramFolders::portable(disk.path()));
    EXPECT_TRUE(outcome.refused);
    // Stuck is distinct from a refusal by a live holder: the message names the lock file and the
    // read-only medium, not a running program.
    EXPECT_EQ(outcome.workspaceLock.outcome, FolderLockOutcome::Stuck);
    EXPECT_EQ(messages.all(),
              QStringList{"information: Triptona kann nicht starten: die verwaiste Sperrdatei " +
                          QDir::toNativeSeparators(workspace + "/triptona.lock") +
                          " kann nicht entfernt werden. Das Medium ist schreibgeschützt."});
    EXPECT_TRUE(state.starting);
}

TEST(Startup, InstalledProgramKeepsSettingsAndWorkspaceInTheUsersFolders) {
    test::UserFolders user;
    TempDir prefix;
    // The prefix holds bin/triptona and share/triptona/installed; from it,
    // locateProgramFolders(bin) is expected to place settings and workspace in the user's folders.
    const QString bin = prefix.path() + "/bin";
    prefix.write("bin/triptona", "");
    prefix.write("share/triptona/installed", "");
    SharedState state;
    ScriptedMessages messages;
    auto outcome = runStartup(state, messages, locateProgramFolders(bin));

    // First run: both folders made with their parents, still no settings file.
    EXPECT_FALSE(outcome.settingsFileExisted);
    EXPECT_EQ(messages.all(), QStringList{"information: " + kNoSettings});
    // Both the config and the data folder get a subfolder named kUserFolderName, created together
    // with their parents.
    const QString own = QLatin1Char('/') + QLatin1String(kUserFolderName);
    EXPECT_TRUE(QFileInfo(user.configHome() + own).isDir());
    EXPECT_TRUE(QFileInfo(user.dataHome() + own + "/temp").isDir());
    EXPECT_EQ(state.settingsFile(), user.configHome() + own + "/kombi.ini");
    EXPECT_FALSE(QFileInfo::exists(state.settingsFile()));
    EXPECT_EQ(state.slotFile(Slot::Middle), user.dataHome() + own + "/temp/mitte.jpg");
    // Read-only resources such as the state bitmaps still come from the prefix's share folder.
    EXPECT_EQ(state.stateBitmapFile(SlotState::Ready), prefix.path() + "/share/triptona/ready.bmp");

    // The first setting written lands in the user's settings folder, and the
    // next start reads it from there; the program's folder stays as installed.
    ASSERT_TRUE(SettingsStore(state.settingsFile()).writeInt(keys::kThb, keys::kSize, 4).ok());
    outcome = StartupOutcome{}; // the first program ends and gives up the workspace
    SharedState next;
    ScriptedMessages quiet;
    EXPECT_TRUE(runStartup(next, quiet, locateProgramFolders(bin)).settingsFileExisted);
    EXPECT_EQ(next.settings.thumbnailSizeIndex, 4);
    // After two runs the bin folder still holds only the program file.
    EXPECT_EQ(QDir(bin).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"triptona"});
}

TEST(Startup, UserFolderThatCannotBeCreatedStopsTheStartup) {
    TempDir home;
    // A plain file where the config parent should be makes the settings folder impossible to
    // create.
    home.write("config", "a file where the settings folder's parent should be");
    SharedState state;
    ScriptedMessages messages;
    try {
        runStartup(
            state, messages,
            ProgramFolders::installed(home.path(), home.path() + "/config", home.path() + "/data"));
        // Reached only if runStartup returns instead of throwing.
        ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
        const QString folder = home.path() + "/config/" + QLatin1String(kUserFolderName);
        // The message names the folder that could not be made, in native separators, with the
        // reason.
        EXPECT_EQ(f.message(), "E/A-Fehler: der Ordner " + QDir::toNativeSeparators(folder) +
                                   " kann nicht angelegt werden. Ein Teil des Pfades ist kein "
                                   "Ordner.");
    }
    EXPECT_TRUE(state.starting);
}

TEST(Startup, ASettingsFileOverOneMegabyteIsNotReadAndSaidAtOnce) {
    TempDir app;
    TempDir photos;
    // Valid directory keys come first, then 2 MiB of semicolons push the file well past the 1 MB
    // limit.
    app.write("kombi.ini", "[directories]\r\nin=" + photos.dirText().toUtf8() +
                               "\r\nout=" + photos.dirText().toUtf8() + "\r\n" +
                               QByteArray(2 * 1024 * 1024, ';'));
    SharedState state;
    ScriptedMessages messages;
    runStartup(state, messages, ProgramFolders::portable(app.path()));
    // Asserting first keeps the index below from running past an empty list.
    ASSERT_FALSE(messages.all().isEmpty());
    EXPECT_EQ(messages.all()[0],
              QStringLiteral("information: Die Einstellungsdatei \"%1\" ist größer als 1 MB und "
                             "wird nicht gelesen; Änderungen werden nicht gespeichert.")
                  .arg(QDir::toNativeSeparators(app.path() + "/kombi.ini")));
    // inDir stays empty although the file's first lines name a valid folder, so none of the file
    // was read.
    EXPECT_EQ(state.inDir, ""); // nothing of it was read
    EXPECT_FALSE(state.dirsValid);
}
