// The lock that marks a folder as in use, and the scratch folders of the
// command-line runs that rely on it.
#include "core/folderlock.h"
#include "core/scratch.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include <functional>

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

// What a lock file holds: process id, program, host, machine and boot, one a
// line.
QByteArray lockRecord(qint64 pid, const QString& program, const QString& host,
                      const QByteArray& machine, const QByteArray& boot) {
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n' +
           machine + '\n' + boot + '\n';
}

// This process under the name of the program it runs: a live program of the
// name the record gives, as a Triptona that got the id of a crashed one is.
QByteArray recordOfThisProcess(const QString& host = QSysInfo::machineHostName(),
                               const QByteArray& boot = QSysInfo::bootUniqueId()) {
    return lockRecord(QCoreApplication::applicationPid(),
                      QFileInfo(QCoreApplication::applicationFilePath()).fileName(), host,
                      QSysInfo::machineUniqueId(), boot);
}

// A lock counts only while a live program holds it; whatever else is found
// under the lock's name is cleared away and the lock taken.
TEST(FolderLock, WhatNoLiveProgramHoldsIsTakenOver) {
    TempDir elsewhere;
    LockHolder otherWorkspace(elsewhere.path());
    ASSERT_TRUE(otherWorkspace.holds());
    QFile otherLock(lockFilePath(elsewhere.path()));
    ASSERT_TRUE(otherLock.open(QIODevice::ReadOnly));
    const QByteArray otherRecord = otherLock.readAll();
    otherLock.close();
    ASSERT_FALSE(otherRecord.isEmpty());

    const struct {
        const char* name;
        std::function<void(const TempDir&)> leave; // puts the old lock in place
    } cases[] = {
        {"empty", [](const TempDir& d) { d.write(kLockFileName, ""); }},
        {"garbage", [](const TempDir& d) { d.write(kLockFileName, "\x01\xff kein Schloss"); }},
        {"a folder",
         [](const TempDir& d) { d.write(QStringLiteral("%1/inhalt").arg(kLockFileName), "x"); }},
        {"a live Triptona's id that has another workspace",
         [&](const TempDir& d) { d.write(kLockFileName, otherRecord); }},
        {"an id reused by another Triptona",
         [](const TempDir& d) { d.write(kLockFileName, recordOfThisProcess()); }},
        {"copied from another machine",
         [](const TempDir& d) {
             d.write(kLockFileName, recordOfThisProcess(QStringLiteral("andere-maschine")));
         }},
        {"from before the machine was restarted",
         [](const TempDir& d) {
             d.write(kLockFileName, recordOfThisProcess(QSysInfo::machineHostName(),
                                                        "00000000-0000-0000-0000-000000000000"));
         }},
#ifdef Q_OS_UNIX
        {"a link to nothing",
         [](const TempDir& d) {
             ASSERT_TRUE(QFile::link(d.path() + "/nirgends", lockFilePath(d.path())));
         }},
        {"a link to another workspace's live lock",
         [&](const TempDir& d) {
             ASSERT_TRUE(QFile::link(lockFilePath(elsewhere.path()), lockFilePath(d.path())));
         }},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.leave(dir);
        ASSERT_TRUE(QFileInfo(lockFilePath(dir.path())).exists() ||
                    QFileInfo(lockFilePath(dir.path())).isSymLink());
        FolderLock lock = lockFolder(dir.path());
        EXPECT_EQ(lock.outcome, FolderLockOutcome::Taken);
        if (lock.outcome != FolderLockOutcome::Taken)
            continue;
        const QFileInfo taken(lockFilePath(dir.path()));
        EXPECT_TRUE(taken.isFile() && !taken.isSymLink());
        EXPECT_EQ(lockFolder(dir.path()).outcome, FolderLockOutcome::HeldByOther);
        lock.file.reset();
        EXPECT_TRUE(QDir(dir.path()).isEmpty());
    }
    // What a link pointed to is left alone: the other workspace is still held.
    EXPECT_EQ(lockFolder(elsewhere.path()).outcome, FolderLockOutcome::HeldByOther);
}

// Where the file system keeps no locks, the record decides: it counts only
// when it names a live process of the program it names, on this machine since
// its last start, that has this very lock file open.
TEST(FolderLock, WithoutSystemLocksTheRecordMustNameALiveHolderOfThisFile) {
    const auto recordIn = [](const QString& folder) {
        QFile file(lockFilePath(folder));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << folder.toStdString();
        return file.readAll();
    };
    // The record with line `line` replaced.
    const auto changed = [](const QByteArray& record, int line, const QByteArray& text) {
        QList<QByteArray> lines = record.split('\n');
        lines[line] = text;
        return lines.join('\n');
    };
    TempDir own;
    const FolderLock ownLock = lockFolder(own.path());
    ASSERT_EQ(ownLock.outcome, FolderLockOutcome::Taken);
    const QByteArray ownRecord = recordIn(own.path());
    TempDir other;
    LockHolder otherProgram(other.path());
    ASSERT_TRUE(otherProgram.holds());
    const QByteArray otherRecord = recordIn(other.path());
    TempDir gone;
    QByteArray killedRecord;
    {
        LockHolder killed(gone.path());
        ASSERT_TRUE(killed.holds());
        killedRecord = recordIn(gone.path());
        killed.kill();
    }
#ifdef Q_OS_LINUX
    const bool seesOpenFiles = true; // a process's open files and program are known
#else
    const bool seesOpenFiles = false;
#endif
    const QString ownFile = lockFilePath(own.path());
    const struct {
        const char* name;
        QByteArray record;
        QString lockFile;
        bool live;
    } cases[] = {
        {"this process, which holds it", ownRecord, ownFile, true},
        {"another program that holds it", otherRecord, lockFilePath(other.path()), true},
        {"a live program that holds another lock", otherRecord, ownFile, !seesOpenFiles},
        {"its id now runs another program", changed(ownRecord, 1, "triptona"), ownFile,
         !seesOpenFiles},
        {"a killed program", killedRecord, lockFilePath(gone.path()), false},
        {"another host", changed(ownRecord, 2, "andere-maschine"), ownFile, false},
        {"another machine", changed(ownRecord, 3, "0123456789abcdef"), ownFile, false},
        {"before a restart", changed(ownRecord, 4, "00000000-0000-0000-0000-000000000000"), ownFile,
         false},
        {"id 0", changed(ownRecord, 0, "0"), ownFile, false},
        {"no id", changed(ownRecord, 0, "x"), ownFile, false},
        {"empty", "", ownFile, false},
        {"cut short", ownRecord.left(ownRecord.indexOf('\n') + 1), ownFile, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lockRecordIsLive(c.record, c.lockFile), c.live) << c.name;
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
