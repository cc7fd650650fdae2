// Two programs in one program folder: the second one says so and ends without
// touching the first one's settings or workspace.
#include "window_fixture.h"

#include "core/startup.h"
#include "tests/support/lock_holder.h"

#include <QDir>
#include <QDirIterator>

#include <map>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::test;

namespace {

// Every file below root with its content.
std::map<QString, QByteArray> files(const QString& root) {
    std::map<QString, QByteArray> entries;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        entries[file.fileName()] = file.open(QIODevice::ReadOnly) ? file.readAll() : "?";
    }
    return entries;
}

} // namespace

TEST(SecondInstance, EndsWithItsMessageAndLeavesTheFolderAlone) {
    ProgramDir dir;
    // A directory without its trailing delimiter: the initial display would
    // write it back with one.
    dir.app.write("kombi.ini", "[directories]\r\nin=" + dir.in().chopped(1).toUtf8() +
                                   "\r\nout=" + dir.out().toUtf8() + "\r\n");
    writePhoto(dir.app.file("temp/mitte.jpg"), 400, 300);
    LockHolder first(dir.app.path() + "/temp"); // the program that runs already
    ASSERT_TRUE(first.holds());
    const auto before = files(dir.app.path());

    ScriptedMessages messages;
    RecordingWindow second(windowOptions(dir.app.path(), messages));
    second.show();
    second.startUp();
    EXPECT_EQ(messages.all(),
              QStringList{"information: Triptona läuft bereits (Arbeitsbereich: " +
                          QDir::toNativeSeparators(dir.app.path() + "/temp") + ", Sperrdatei: " +
                          QDir::toNativeSeparators(dir.app.path() + "/temp/triptona.lock") + ")."});
    EXPECT_FALSE(second.isVisible()); // closed: the program ends
    EXPECT_TRUE(second.state().starting);
    EXPECT_TRUE(second.states.empty()); // no slot restored
    EXPECT_EQ(files(dir.app.path()), before);
}

TEST(SecondInstance, StartsNormallyOnceTheFirstHasEnded) {
    ProgramDir dir;
    dir.writeSettings();
    writePhoto(dir.in() + "foto.jpg", 40, 30);
    {
        ScriptedMessages messages;
        RecordingWindow first(windowOptions(dir.app.path(), messages));
        first.startUp();
        ASSERT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();

        ScriptedMessages refused;
        RecordingWindow second(windowOptions(dir.app.path(), refused));
        second.startUp();
        EXPECT_EQ(refused.texts_of("information"),
                  QStringList{alreadyRunningText(dir.app.path() + "/temp")});
    }
    ScriptedMessages messages;
    RecordingWindow next(windowOptions(dir.app.path(), messages));
    next.startUp();
    EXPECT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();
    EXPECT_FALSE(next.state().starting);
}
