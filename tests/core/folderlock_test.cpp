// The lock that marks a folder as in use, and the scratch folders of the
// command-line runs that rely on it.
#include "core/folderlock.h"
#include "core/scratch.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>
#endif

#include <gtest/gtest.h>

using namespace triptona;
using triptona::test::LockHolder;
using triptona::test::TempDir;

namespace {

// Moves the lock file's modification time a day back: an old lock is not
// stale as long as its owner runs.
void ageLockFile(const QString& folder) {
#ifdef Q_OS_WIN
    // The holder keeps the lock file open without sharing writes; its times
    // can still be set through a handle that asks for the attributes alone.
    const std::wstring name = QDir::toNativeSeparators(lockFilePath(folder)).toStdWString();
    HANDLE lock = CreateFileW(name.c_str(), FILE_WRITE_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE) << GetLastError();
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= 24ULL * 3600 * 10000000; // a day in 100 ns steps
    const FILETIME dayAgo{t.LowPart, t.HighPart};
    const bool set = SetFileTime(lock, nullptr, nullptr, &dayAgo);
    CloseHandle(lock);
    ASSERT_TRUE(set);
#else
    QFile lock(lockFilePath(folder));
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addDays(-1),
                                 QFileDevice::FileModificationTime));
#endif
}

} // namespace

TEST(FolderLock, OneHolderAtATime) {
    TempDir dir;
    FolderLock first = lockFolder(dir.path());
    ASSERT_EQ(first.outcome, FolderLockOutcome::Taken);
    EXPECT_TRUE(QFileInfo(lockFilePath(dir.path())).isFile());
    EXPECT_EQ(lockFolder(dir.path()).outcome, FolderLockOutcome::HeldByOther);
    ageLockFile(dir.path());
    EXPECT_EQ(lockFolder(dir.path()).outcome, FolderLockOutcome::HeldByOther);

    first.file.reset(); // released: the lock file goes
    EXPECT_FALSE(QFileInfo::exists(lockFilePath(dir.path())));
    EXPECT_EQ(lockFolder(dir.path()).outcome, FolderLockOutcome::Taken);

    EXPECT_EQ(lockFolder(dir.path() + "/missing").outcome, FolderLockOutcome::Unavailable);
}

TEST(FolderLock, ALockOfAnotherProgramCountsWhileThatProgramRuns) {
    for (const bool killed : {false, true}) {
        TempDir dir;
        LockHolder other(dir.path());
        ASSERT_TRUE(other.holds());
        ageLockFile(dir.path());
        if (killed)
            other.kill();
        const FolderLock lock = lockFolder(dir.path());
        EXPECT_EQ(lock.outcome, killed ? FolderLockOutcome::Taken : FolderLockOutcome::HeldByOther)
            << (killed ? "killed" : "running");
    }
}

TEST(ScratchFolder, NamedLockedAndRemovedWithItsContent) {
    TempDir parent;
    QString path;
    {
        const ScratchFolder scratch(QStringLiteral("compose"), parent.path());
        ASSERT_TRUE(scratch.isValid());
        path = scratch.path();
        EXPECT_EQ(QFileInfo(path).path(), parent.path());
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith("triptona-compose-"));
        EXPECT_EQ(lockFolder(path).outcome, FolderLockOutcome::HeldByOther);
        ASSERT_TRUE(QDir().mkpath(path + "/temp"));
        QFile slot(path + "/temp/links.jpg");
        ASSERT_TRUE(slot.open(QIODevice::WriteOnly));
        slot.write("picture");
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(QDir(parent.path()).isEmpty());
}

TEST(ScratchFolder, OnlyTheFoldersOfKilledRunsAreRemoved) {
    TempDir parent;
    TempDir elsewhere;
    // A folder holding some content and the lock of a run that was killed.
    auto killedRun = [](const TempDir& dir, const QString& name) {
        dir.write(name + "/temp/links.jpg", "picture");
        LockHolder run(dir.file(name));
        EXPECT_TRUE(run.holds()) << name.toStdString();
        run.kill();
    };
    killedRun(parent, "triptona-compose-a1b2c3");
    killedRun(parent, "triptona-compose-d4e5f6");
    killedRun(parent, "triptona-export-a1b2c3"); // another kind
    killedRun(parent, "andere-a1b2c3");          // not ours
    killedRun(elsewhere, "ziel");
    parent.write("triptona-compose-starting/temp/links.jpg", "picture"); // no lock yet
    parent.write("triptona-compose-datei", "a file");
    ASSERT_TRUE(QDir(parent.path()).mkdir("triptona-compose-live00"));
    LockHolder live(parent.file("triptona-compose-live00"));
    ASSERT_TRUE(live.holds());
#ifdef Q_OS_UNIX
    ASSERT_TRUE(QFile::link(elsewhere.file("ziel"), parent.path() + "/triptona-compose-link"));
#endif

    EXPECT_EQ(removeStaleScratchFolders(parent.path(), QStringLiteral("compose")), 2);

    QStringList expected{"andere-a1b2c3", "triptona-compose-datei", "triptona-compose-live00",
                         "triptona-compose-starting", "triptona-export-a1b2c3"};
#ifdef Q_OS_UNIX
    expected << "triptona-compose-link";
#endif
    expected.sort();
    EXPECT_EQ(QDir(parent.path())
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name),
              expected);
    EXPECT_TRUE(QFileInfo(lockFilePath(parent.file("triptona-compose-live00"))).isFile());
    EXPECT_EQ(parent.read("triptona-compose-starting/temp/links.jpg"), "picture");
    EXPECT_EQ(elsewhere.read("ziel/temp/links.jpg"), "picture");
}
