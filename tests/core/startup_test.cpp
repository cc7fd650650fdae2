#include "core/startup.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace triptona;
using triptona::test::ScriptedMessages;
using triptona::test::TempDir;
using triptona::test::WorkingDirectory;

namespace {

const QString kNoSettings = QStringLiteral("Bitte die Standardeinstellungen festlegen.");
const QString kNoOut = QStringLiteral("Ausgabeverzeichnis nicht gefunden.");
const QString kNoIn = QStringLiteral("Original - Verzeichnis nicht gefunden.");

} // namespace

TEST(Startup, FirstRunCreatesTheWorkspaceButNoSettingsFile) {
    TempDir app;
    SharedState state;
    ScriptedMessages messages;
    const auto outcome = runStartup(state, messages, app.path());
    EXPECT_FALSE(outcome.settingsFileExisted);
    EXPECT_TRUE(QFileInfo(app.path() + "/temp").isDir());
    EXPECT_FALSE(QFileInfo::exists(app.path() + "/kombi.ini"));
    EXPECT_EQ(messages.all(), QStringList{"information: " + kNoSettings});
    EXPECT_FALSE(state.DirsValid);
    EXPECT_EQ(state.settings.size, 2);
    EXPECT_EQ(state.MaxEdge, 0);
    EXPECT_EQ(state.AppDir, app.path() + "/");
    EXPECT_TRUE(state.Starting); // cleared by the initial display
}

TEST(Startup, DirectoryChecks) {
    struct Case {
        const char* name;
        bool in, out;         // directories exist
        bool writeKeys;       // "in" and "out" present in the file
        QStringList expected; // messages in order
        bool dirsValid;
    };
    const Case cases[] = {
        {"both present", true, true, true, {}, true},
        {"output missing", true, false, true, {"information: " + kNoOut}, false},
        {"original missing", false, true, true, {"information: " + kNoIn}, false},
        {"both missing", false, false, true,
         {"information: " + kNoOut, "information: " + kNoIn}, false},
        {"keys missing", true, true, false,
         {"information: " + kNoOut, "information: " + kNoIn}, false},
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
        QByteArray ini = "[Imgs]\r\nadapt=0\r\n";
        if (c.writeKeys)
            ini += "[directories]\r\nin=" + in.toUtf8() + "/\r\nout=" + out.toUtf8() + "\r\n";
        app.write("kombi.ini", ini);

        SharedState state;
        ScriptedMessages messages;
        const auto outcome = runStartup(state, messages, app.path());
        EXPECT_TRUE(outcome.settingsFileExisted) << c.name;
        EXPECT_EQ(messages.all(), c.expected) << c.name;
        EXPECT_EQ(state.DirsValid, c.dirsValid) << c.name;
        EXPECT_FALSE(state.settings.adapt) << c.name;
        EXPECT_EQ(app.read("temp/mitte.jpg"), QByteArray("x")) << c.name;
    }
}

TEST(Startup, RelativeDirectoryTextsFailTheirChecks) {
    // Both folders exist relative to the working directory, yet a relative
    // text names no directory: the views would refuse it.
    TempDir app;
    TempDir cwd;
    QDir().mkpath(cwd.path() + "/Originale");
    QDir().mkpath(cwd.path() + "/Ausgabe");
    WorkingDirectory inCwd(cwd.path());
    app.write("kombi.ini", "[directories]\r\nin=Originale/\r\nout=Ausgabe\r\n");

    SharedState state;
    ScriptedMessages messages;
    runStartup(state, messages, app.path());
    EXPECT_EQ(messages.all(), (QStringList{"information: " + kNoOut, "information: " + kNoIn}));
    EXPECT_FALSE(state.DirsValid);
}

TEST(Startup, WorkspaceThatCannotBeCreatedStopsTheStartup) {
    TempDir app;
    // The program directory is itself a plain file's child: no folder can be made there.
    app.write("blocker", "x");
    SharedState state;
    ScriptedMessages messages;
    EXPECT_THROW(runStartup(state, messages, app.path() + "/blocker/sub"), Failure);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(state.Starting);
}

TEST(Startup, ATempEntryThatIsAFileIsLeftAlone) {
    TempDir app;
    app.write("temp", "not a folder");
    SharedState state;
    ScriptedMessages messages;
    runStartup(state, messages, app.path());
    EXPECT_EQ(app.read("temp"), QByteArray("not a folder"));
}
