/*
 * Checks the helpers that build paths and status texts beside the program or in the user's
 * folders, and how the program picks between portable and installed layouts. The pure decision,
 * folderMode, is covered by a table of its four flag combinations, while locateProgramFolders is
 * exercised on real temporary folders where a marker file and folder permissions steer the
 * outcome. The built ProgramFolders are compared with those that portable and installed construct
 * directly.
 */
#include "core/workspace.h"
#include "tests/support/temp_dir.h"
#include "tests/support/user_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace triptona;

// The folder holds spaces and umlauts and already ends in a delimiter, so each helper must append
// its file name verbatim without adding a second one.
TEST(Workspace, PathsBesideTheExecutable) {
    const QString appDir = QString::fromUtf8("/opt/mein Programm/Fossilien äöü/");
    EXPECT_EQ(slotFile(appDir, Slot::Left), appDir + "temp/links.jpg");
    EXPECT_EQ(slotFile(appDir, Slot::Middle), appDir + "temp/mitte.jpg");
    EXPECT_EQ(slotFile(appDir, Slot::Right), appDir + "temp/rechts.jpg");
    EXPECT_EQ(combinedFile(appDir), appDir + "temp/komplett.jpg");
    EXPECT_EQ(settingsFile(appDir), appDir + "kombi.ini");
    // A doubled delimiter counts once.
    EXPECT_EQ(workspacePath("/x//", "a.jpg"), "/x/temp/a.jpg");
}

// The height is printed as given, sign included, so a negative selection extent shows as 120x-80.
TEST(Workspace, StatusTexts) {
    EXPECT_EQ(sizeText(Panel::Size, 4000, 3000), QString::fromUtf8("Bildgröße : 4000x3000 Pixel"));
    EXPECT_EQ(sizeText(Panel::Selection, 120, -80),
              QString::fromUtf8("Ausschnittgröße : 120x-80 Pixel"));
    EXPECT_EQ(noValueText(Panel::Size), QString::fromUtf8("Bildgröße : ---"));
    EXPECT_EQ(noValueText(Panel::Selection), QString::fromUtf8("Ausschnittgröße : ---"));
    EXPECT_EQ(noValueText(Panel::SelectionRelative),
              QString::fromUtf8("Ausschnittgröße (relativ) : ---"));
}

TEST(Workspace, DirectoryDelimiter) {
    EXPECT_EQ(withTrailingDelimiter("/a/b"), "/a/b/");
    EXPECT_EQ(withTrailingDelimiter("/a/b/"), "/a/b/");
    // An empty text stays empty rather than becoming a lone delimiter.
    EXPECT_EQ(withTrailingDelimiter(""), "");
    EXPECT_EQ(withoutTrailingDelimiter("/a/b/"), "/a/b");
}

// Installed wins whenever the marker exists, and also without it when the folder cannot be
// written; Portable needs no marker and a writable folder.
TEST(ProgramFolders, ModeDecision) {
    struct Case {
        const char* name;
        bool marker, writable;
        FolderMode expected;
    };
    const Case cases[] = {
        {"build tree or unpacked folder", false, true, FolderMode::Portable},
        {"installed, run by a user", true, false, FolderMode::Installed},
        {"installed, run by root (who may write anywhere)", true, true, FolderMode::Installed},
        {"unpacked into a folder the user cannot write", false, false, FolderMode::Installed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folderMode(c.marker, c.writable), c.expected) << c.name;
}

// All three folders are the program folder itself, each given exactly one trailing delimiter.
TEST(ProgramFolders, PortableKeepsEverythingBesideTheProgram) {
    const QString dir = QString::fromUtf8("/opt/mein Programm/Fossilien äöü");
    const ProgramFolders f = ProgramFolders::portable(dir);
    EXPECT_EQ(f.dataDir, dir + "/");
    EXPECT_EQ(f.settingsDir, dir + "/");
    EXPECT_EQ(f.workDir, dir + "/");
}

// The data home is passed with a trailing delimiter and the config home without; both come out
// with the user folder name appended under a single delimiter.
TEST(ProgramFolders, InstalledUsesTheUsersFolders) {
    const ProgramFolders f = ProgramFolders::installed(
        "/usr/share/triptona", QString::fromUtf8("/home/mü/.config"), "/home/mü/.local/share/");
    EXPECT_EQ(f.dataDir, "/usr/share/triptona/");
    const QString own = QLatin1String(kUserFolderName); // "Triptona" on Windows
    EXPECT_EQ(settingsFile(f.settingsDir),
              QString::fromUtf8("/home/mü/.config/") + own + "/kombi.ini");
    EXPECT_EQ(slotFile(f.workDir, Slot::Left),
              QString::fromUtf8("/home/mü/.local/share/") + own + "/temp/links.jpg");
    EXPECT_EQ(combinedFile(f.workDir),
              QString::fromUtf8("/home/mü/.local/share/") + own + "/temp/komplett.jpg");
}

// Without a marker the bin folder is portable; writing the marker under PREFIX/share/triptona
// turns the same folder into an installed layout.
TEST(ProgramFolders, LocatedFromTheProgramsFolder) {
    test::UserFolders user;
    test::TempDir prefix;
    const QString bin = prefix.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    EXPECT_EQ(locateProgramFolders(bin), ProgramFolders::portable(bin));

    // An install puts the data files and its marker into PREFIX/share/triptona.
    EXPECT_EQ(installMarkerFile(bin), prefix.path() + "/share/triptona/installed");
    // The marker is empty: only its existence is checked.
    prefix.write("share/triptona/installed", "");
    EXPECT_EQ(locateProgramFolders(bin),
              ProgramFolders::installed(prefix.path() + "/share/triptona", user.configHome(),
                                        user.dataHome()));
    EXPECT_FALSE(QFileInfo::exists(user.configHome())); // nothing is created here
}

TEST(ProgramFolders, AProgramFolderTheUserCannotWriteCountsAsInstalled) {
    test::UserFolders user;
    test::TempDir prefix;
    const QString bin = prefix.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(bin));
    const auto permissions = QFile::permissions(bin);
    ASSERT_TRUE(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                               QFile::ExeGroup | QFile::ReadOther |
                                               QFile::ExeOther));
    // Writability is read back after the change, because some users or systems can still write a
    // read-only folder.
    const bool stillWritable = QFileInfo(bin).isWritable();
    const ProgramFolders located = locateProgramFolders(bin);
    // The old permissions come back before any skip or expectation can end the test early.
    QFile::setPermissions(bin, permissions);
    if (stillWritable)
        GTEST_SKIP() << "this folder stays writable: the user may write anywhere (root), or "
                        "the system ignores a folder's read-only mark (Windows); the decision "
                        "itself is covered by ProgramFolders.ModeDecision";
    // No install data folder: the supplied files still lie beside the program.
    EXPECT_EQ(located, ProgramFolders::installed(bin, user.configHome(), user.dataHome()));
}

// Empty or relative texts never name a directory; any absolute text does, whether or not it
// exists.
TEST(Workspace, EmptyOrRelativeDirectoryTextsNameNoDirectory) {
    const struct {
        const char* text;
        bool noDirectory;
    } cases[] = {
        {"", true},
        {"Fotos", true},
        {"Fotos/", true},
        {"./Fotos/", true},
        {"../Fotos", true},
        {"/", false},
        {"/home/mia/", false},
        {"/nowhere/at/all", false}, // existence is checked elsewhere
    };
    for (const auto& c : cases)
        EXPECT_EQ(isNoDirectory(QString::fromUtf8(c.text)), c.noDirectory) << c.text;
}
