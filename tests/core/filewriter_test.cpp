// The one file writer: whole or not at all at every step, German reasons,
// publishing under a new name without ever replacing anything.

#include "tests/support/ended_process.h"
#include "tests/support/lock_holder.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_fault.h"

#include "core/computer.h"
#include "core/filewriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

namespace triptona {
namespace {

using test::TempDir;

// Lists hidden and system entries too, so a leftover temporary, whose name starts with a dot,
// cannot slip past the checks that compare a folder's entries.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Each write replaces the whole content, never appending or keeping a tail of the longer old
// bytes. The final listing shows that no temporary stays beside the target.
TEST(FileWriter, ReplacesTheFileWholeAndLeavesNothingElse) {
    TempDir dir;
    const QString target = dir.file("kombi.ini");
    ASSERT_TRUE(writeFileAtomically(target, "new file").ok());
    EXPECT_EQ(dir.read("kombi.ini"), QByteArray("new file"));
    ASSERT_TRUE(writeFileAtomically(target, "second").ok());
    EXPECT_EQ(dir.read("kombi.ini"), QByteArray("second"));
    // An empty array still writes: the file becomes zero bytes instead of keeping "second".
    ASSERT_TRUE(writeFileAtomically(target, QByteArray()).ok());
    EXPECT_EQ(QFileInfo(target).size(), 0);
    EXPECT_EQ(entries(dir.path()), QStringList{"kombi.ini"});
}

// Each row makes one step fail with one errno. The old content and the folder listing must stay
// exactly as before, whatever step failed.
TEST(FileWriter, AFailureAtAnyStepKeepsTheOldBytes) {
    const struct {
        WriteStep step;
        int error;
        QString reason;
    } cases[] = {
        {WriteStep::Create, EACCES, "Zugriff verweigert."},
        {WriteStep::Create, EROFS, "Das Medium ist schreibgeschützt."},
        {WriteStep::Write, ENOSPC, "Nicht genügend Speicherplatz auf dem Datenträger."},
#if defined(EDQUOT)
        {WriteStep::Write, EDQUOT, "Nicht genügend Speicherplatz auf dem Datenträger."},
#endif
        {WriteStep::Sync, EIO, ""},
        {WriteStep::Close, ENOSPC, "Nicht genügend Speicherplatz auf dem Datenträger."},
        {WriteStep::Publish, ENAMETOOLONG, "Der Dateiname oder die Erweiterung ist zu lang."},
    };
    // Each case gets its own folder and its own fault object, so a leftover or an injected error
    // from one case cannot affect the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.step) << " errno " << c.error);
        TempDir dir;
        const QString target = dir.file("links.jpg");
        dir.write("links.jpg", "old bytes");
        const test::WriteFault fault(c.step, c.error);
        // Ten thousand bytes, far more than the old nine, so any part that got through would show
        // in the content check.
        const Status status = writeFileAtomically(target, QByteArray(10000, 'n'));
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(dir.read("links.jpg"), QByteArray("old bytes"));
        EXPECT_EQ(entries(dir.path()), QStringList{"links.jpg"}); // no temporary left
        // The message starts with the native path in quotes and a fixed sentence, and ends with
        // the reason.
        const QString expected = QStringLiteral("Datei \"%1\" kann nicht geschrieben werden. ")
                                     .arg(QDir::toNativeSeparators(target));
        EXPECT_TRUE(status.message().startsWith(expected)) << status.message().toStdString();
        // Counting the name once shows the reason does not repeat the file name.
        EXPECT_EQ(status.message().count("links.jpg"), 1);
        // For EIO at the sync step the table holds no German reason, so only the start of the
        // message is checked; the system's own wording varies.
        if (!c.reason.isEmpty()) {
            EXPECT_TRUE(status.message().endsWith(c.reason)) << status.message().toStdString();
        }
    }
}

// The folder sync comes after the file is in place. A failure there is not reported, because the
// new bytes are already under the target's name.
TEST(FileWriter, AFailedFolderSyncComesAfterTheFileIsInPlace) {
    TempDir dir;
    dir.write("links.jpg", "old");
    const test::WriteFault fault(WriteStep::SyncFolder, EIO);
    EXPECT_TRUE(writeFileAtomically(dir.file("links.jpg"), "new").ok());
    EXPECT_EQ(dir.read("links.jpg"), QByteArray("new"));
}

// Both functions give the same German sentence for each listed errno. For example, EPERM and
// EACCES share "Zugriff verweigert.", and ENOSPC and EDQUOT share the disk-full sentence.
TEST(FileWriter, ReasonsInGerman) {
    const struct {
        int error;
        QString reason;
    } cases[] = {
        {ENOSPC, "Nicht genügend Speicherplatz auf dem Datenträger."},
#if defined(EDQUOT)
        {EDQUOT, "Nicht genügend Speicherplatz auf dem Datenträger."}, // a full quota
#endif
        {EROFS, "Das Medium ist schreibgeschützt."},
        {EACCES, "Zugriff verweigert."},
        {EPERM, "Zugriff verweigert."},
        {ENAMETOOLONG, "Der Dateiname oder die Erweiterung ist zu lang."},
        {ENOENT, "Das System kann die angegebene Datei nicht finden."},
        {ENOTDIR, "Das System kann den angegebenen Pfad nicht finden."},
        {EISDIR, "Unter diesem Namen liegt ein Ordner."},
    };
    // Each row checks both functions.
    for (const auto& c : cases) {
        EXPECT_EQ(knownSystemErrorReason(c.error), c.reason) << c.error;
        EXPECT_EQ(systemErrorReason(c.error), c.reason) << c.error;
    }
    // Anything else: the system's own words, as a sentence.
    EXPECT_TRUE(knownSystemErrorReason(EIO).isEmpty());
    // systemErrorReason falls back to the system's text, which must not be empty and must end in a
    // full stop.
    EXPECT_FALSE(systemErrorReason(EIO).isEmpty());
    EXPECT_TRUE(systemErrorReason(EIO).endsWith('.'));
}

// These are real failures on the file system, with no injected fault.
TEST(FileWriter, RealFailuresNameTheReason) {
    TempDir dir;
    // A folder that does not exist.
    const Status missing = writeFileAtomically(dir.path() + "/nirgends/a.jpg", "x");
    ASSERT_FALSE(missing.ok());
    // A missing parent folder ends with the path-not-found sentence, not the file-not-found one.
    EXPECT_TRUE(missing.message().endsWith("Das System kann den angegebenen Pfad nicht finden."))
        << missing.message().toStdString();
    // A name longer than any file system takes.
    const Status tooLong = writeFileAtomically(dir.file(QString(300, 'a') + ".jpg"), "x");
    ASSERT_FALSE(tooLong.ok());
    EXPECT_TRUE(tooLong.message().endsWith("Der Dateiname oder die Erweiterung ist zu lang."))
        << tooLong.message().toStdString();
    // A name that is long but allowed: the temporary's name is kept short enough.
    const QString longName = QString(250, 'b') + ".jpg";
    EXPECT_TRUE(writeFileAtomically(dir.file(longName), "x").ok());
    EXPECT_EQ(dir.read(longName), QByteArray("x"));
    // A folder in place of the file stays a folder.
    QDir(dir.path()).mkdir("ordner.jpg");
    const Status folder = writeFileAtomically(dir.file("ordner.jpg"), "x");
    ASSERT_FALSE(folder.ok());
#ifdef Q_OS_UNIX
    EXPECT_TRUE(folder.message().endsWith("Unter diesem Namen liegt ein Ordner."))
        << folder.message().toStdString();
#endif
    EXPECT_TRUE(QFileInfo(dir.file("ordner.jpg")).isDir());
}

// Folders are made with their parents, or the German reason says what is in
// the way.
TEST(FileWriter, FoldersAreMadeOrSayWhyNot) {
    // makeFolders gives an empty message on success. A file at the path, or anywhere above it,
    // gives one of two different sentences, and the file itself stays untouched.
    TempDir dir;
    dir.write("datei", "x");
    QDir(dir.path()).mkdir("da");
    const struct {
        const char* name;
        QString path;
        QString reason; // empty: made
    } cases[] = {
        {"there already", dir.file("da"), ""},
        {"with its parents", dir.path() + "/neu/und/tiefer", ""},
        {"a file under that name", dir.file("datei"), "Unter diesem Namen liegt eine Datei."},
        {"a file above", dir.file("datei") + "/unter", "Ein Teil des Pfades ist kein Ordner."},
        {"a file further above", dir.file("datei") + "/unter/tiefer",
         "Ein Teil des Pfades ist kein Ordner."},
    };
    for (const auto& c : cases) {
        // Comparing messages makes each success case expect an empty message.
        EXPECT_EQ(makeFolders(c.path).message(), c.reason) << c.name;
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(QFileInfo(c.path).isDir()) << c.name;
        }
    }
    EXPECT_EQ(dir.read("datei"), QByteArray("x"));

    // A new folder: a taken name fails, a read-only medium says so.
    ASSERT_TRUE(makeNewFolder(dir.file("frisch"), true).ok());
    EXPECT_TRUE(QFileInfo(dir.file("frisch")).isDir());
    EXPECT_EQ(makeNewFolder(dir.file("frisch")).systemError(), EEXIST);
    // With folder creation failing with EROFS, makeFolders reports the read-only sentence. Nothing
    // is made, not even the first level "noch".
    const test::WriteFault readOnly(WriteStep::MakeFolder, EROFS, dir.path());
    EXPECT_EQ(makeFolders(dir.path() + "/noch/einer").message(),
              "Das Medium ist schreibgeschützt.");
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/noch"));
}

// Checks two things. Replacing a file keeps its permissions, and writing to a symbolic link
// replaces what the link points to.
TEST(FileWriter, KeepsPermissionsAndWritesThroughALink) {
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "Windows files carry no owner/group/other permission bits, and making a "
                    "symbolic link needs a right normal users lack";
#endif
    TempDir dir;
    const QString target = dir.file("kombi.ini");
    dir.write("kombi.ini", "old");
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(target, ownerOnly));
    ASSERT_TRUE(writeFileAtomically(target, "new").ok());
    // The mask 0x7077 keeps the owner, group and other bits and drops Qt's bits for the current
    // user. So the result must be exactly 0x6000, owner read and write, with no group or other bit
    // added.
    EXPECT_EQ(QFile::permissions(target) & 0x7077, ownerOnly);

    // Asked for explicitly: a new file gets exactly these.
    ASSERT_TRUE(writeFileAtomically(dir.file("thumb.png"), "png", {ownerOnly}).ok());
    EXPECT_EQ(QFile::permissions(dir.file("thumb.png")) & 0x7077, ownerOnly);

#if defined(Q_OS_UNIX)
    ASSERT_TRUE(QFile::link(target, dir.file("link.ini")));
    // Writing through the link leaves the link a link and puts the new bytes in the file it points
    // to.
    ASSERT_TRUE(writeFileAtomically(dir.file("link.ini"), "through the link").ok());
    EXPECT_TRUE(QFileInfo(dir.file("link.ini")).isSymLink());
    EXPECT_EQ(dir.read("kombi.ini"), QByteArray("through the link"));
#endif
}

// publishAsNew refuses every name that is taken, by a file, a folder or a link. A dangling link
// counts as taken as well, since entryExists sees it where QFileInfo::exists does not.
TEST(StagedFile, PublishesOnlyUnderAFreeName) {
    TempDir dir;
    dir.write("datei.jpg", "theirs");
    QDir(dir.path()).mkdir("ordner.jpg");
#if defined(Q_OS_UNIX)
    ASSERT_TRUE(QFile::link(dir.file("datei.jpg"), dir.file("link.jpg")));
    ASSERT_TRUE(QFile::link(dir.file("nowhere.jpg"), dir.file("dangling.jpg")));
    EXPECT_TRUE(entryExists(dir.file("dangling.jpg")));
    EXPECT_FALSE(QFileInfo::exists(dir.file("dangling.jpg"))); // why entryExists is needed
#endif
    EXPECT_TRUE(entryExists(dir.file("datei.jpg")));
    EXPECT_TRUE(entryExists(dir.file("ordner.jpg")));
    EXPECT_FALSE(entryExists(dir.file("frei.jpg")));

    StagedFile staged(dir.path(), "frei.jpg", "ours");
    ASSERT_TRUE(staged.ok());
    // The temporary is hidden, ends in ".tmp" and sits in the target's own folder.
    EXPECT_TRUE(QFileInfo(staged.temporaryPath()).fileName().startsWith('.'));
    EXPECT_TRUE(staged.temporaryPath().endsWith(".tmp"));
    EXPECT_EQ(QFileInfo(staged.temporaryPath()).absolutePath(), QDir(dir.path()).absolutePath());
    for (const char* taken : {"datei.jpg", "ordner.jpg", "link.jpg", "dangling.jpg"}) {
        if (!entryExists(dir.file(taken)))
            continue; // links are made on Unix only
        SCOPED_TRACE(taken);
        // One staged file is offered several taken names in turn. Each refusal leaves it staged
        // and able to publish later.
        const Status published = staged.publishAsNew(dir.file(taken));
        ASSERT_FALSE(published.ok());
        EXPECT_EQ(published.systemError(), EEXIST);
    }
    EXPECT_EQ(dir.read("datei.jpg"), QByteArray("theirs"));
    EXPECT_TRUE(QFileInfo(dir.file("ordner.jpg")).isDir());
#if defined(Q_OS_UNIX)
    // The refused dangling link stays a link, and the file it points to is not created by the
    // publish.
    EXPECT_TRUE(QFileInfo(dir.file("dangling.jpg")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(dir.file("nowhere.jpg")));
#endif
    // Publishing under a free name moves the bytes there, and the temporary is gone afterwards.
    ASSERT_TRUE(staged.publishAsNew(dir.file("frei.jpg")).ok());
    EXPECT_EQ(dir.read("frei.jpg"), QByteArray("ours"));
    EXPECT_FALSE(QFileInfo::exists(staged.temporaryPath()));
}

TEST(StagedFile, AnUnpublishedFileLeavesNothing) {
    TempDir dir;
    const QStringList before = entries(dir.path());
    {
        // The hint contains "%2", which must appear as it is in the temporary's name, not be
        // replaced as a placeholder.
        StagedFile staged(dir.path(), "x%2.jpg", "bytes");
        ASSERT_TRUE(staged.ok());
        EXPECT_TRUE(QFileInfo::exists(staged.temporaryPath()));
        // The hint shows as it is, even with what looks like a placeholder;
        // then this computer and this process.
        const QString start = QStringLiteral(".x%2.jpg.triptona-") + computerTag() + '-' +
                              QString::number(QCoreApplication::applicationPid()) + '-';
        EXPECT_TRUE(QFileInfo(staged.temporaryPath()).fileName().startsWith(start))
            << staged.temporaryPath().toStdString();
    }
    // Leaving the block ends the unpublished staged file, which removes its temporary.
    EXPECT_EQ(entries(dir.path()), before);
    // A failed write removes its temporary at once.
    const test::WriteFault fault(WriteStep::Sync, EIO);
    // Here the write fails at the sync step. ok() is false and the folder listing is already
    // unchanged, before the object ends.
    StagedFile failed(dir.path(), "x.jpg", "bytes");
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(entries(dir.path()), before);
}

// Sets when path was last written to, hoursAgo hours before now.
void lastWritten(const QString& path, int hoursAgo) {
    // The file is opened for reading and writing only to set its time; its content stays as
    // written.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The product is computed in 64 bits. For example, 25 hours gives -90000 seconds, and -48
    // hours puts the time two days ahead of now.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-qint64(hoursAgo) * 3600),
                                 QFileDevice::FileModificationTime));
}

// A temporary is a leftover when it names this computer and a process that
// does not run here, or when nobody wrote to it for a day. A writer on another
// computer sharing the folder is not found among this computer's processes,
// yet may be writing: its temporary stays, as does that of a live writer here.
TEST(StagedFile, OnlyTemporariesOfDeadWritersHereOrOfADayAgoAreRemoved) {
    using test::earlierTemporaryName;
    using test::temporaryName;
    // Three process ids: one of a process that has ended, one of a live helper on this computer
    // that holds a lock elsewhere, and this test's own.
    const qint64 dead = test::endedProcessId();
    TempDir elsewhere;
    const test::LockHolder running(elsewhere.path()); // a live process on this computer
    ASSERT_TRUE(running.holds());
    const qint64 live = running.processId();
    const qint64 self = QCoreApplication::applicationPid();
    const QString other = computerTagOf({"anderer-rechner", "0123456789abcdef"}, {});
    // Without two different tags, the rows for another computer would test this computer instead.
    ASSERT_NE(other, computerTag());
    // Under this computer's tag, a temporary goes when its process has ended, or when it is a day
    // old, unless its process is this one. Other computers' temporaries and earlier-version names
    // go only by age. A time in the future never counts as old, and names that do not match the
    // pattern stay.
    const struct {
        const char* what;
        QString name;
        int hoursAgo; // last written
        bool removed;
    } cases[] = {
        {"here, process ended", temporaryName("a.jpg", dead), 0, true},
        {"here, process runs", temporaryName("b.jpg", live), 0, false},
        {"here, this process", temporaryName("c.jpg", self), 0, false},
        {"here, this process, however old", temporaryName("d.jpg", self), 48, false},
        {"here, a day old (the id taken again)", temporaryName("e.jpg", live), 25, true},
        {"another computer, id unknown here", temporaryName("f.jpg", dead, other), 0, false},
        {"another computer, id running here", temporaryName("g.jpg", live, other), 0, false},
        {"another computer, under a day", temporaryName("h.jpg", dead, other), 23, false},
        {"another computer, a day old", temporaryName("i.jpg", dead, other), 25, true},
        {"another computer, its clock ahead", temporaryName("j.jpg", dead, other), -48, false},
        {"earlier version, process ended", earlierTemporaryName("k.jpg", dead), 0, false},
        {"earlier version, under a day", earlierTemporaryName("l.jpg", dead), 23, false},
        {"earlier version, a day old", earlierTemporaryName("m.jpg", live), 25, true},
        {"no process id", ".n.jpg.triptona-x-abc123.tmp", 48, false},
        {"no writer's name", ".versteckt.tmp", 48, false},
        {"no temporary", "o.jpg", 48, false},
    };
    TempDir dir;
    QStringList expected;
    for (const auto& c : cases) {
        dir.write(c.name, "x");
        // The time is set after writing, because the write itself makes the file new again.
        lastWritten(dir.file(c.name), c.hoursAgo);
        if (!c.removed)
            expected << c.name;
    }
    removeDeadTemporaries(dir.path());
    const QStringList left = entries(dir.path());
    for (const auto& c : cases)
        EXPECT_EQ(!left.contains(c.name), c.removed) << c.what << ": " << c.name.toStdString();
    expected.sort();
    // Beyond each row's own check, the full comparison also catches any entry that appears which
    // no row names.
    EXPECT_EQ(left, expected);
}

// A killed writer leaves its temporary beside the target; the next write of
// any file in that folder removes it, and never the temporary of a writer
// that still runs, here or on another computer.
TEST(FileWriter, TheNextWriteIntoAFolderRemovesTheTemporariesOfDeadWriters) {
    using test::temporaryName;
    // Dead temporaries of two different targets are planted, so cleaning must cover the whole
    // folder, not only the file being written.
    const qint64 deadPid = test::endedProcessId();
    const QString live = temporaryName("ziel.jpg", QCoreApplication::applicationPid());
    const QString elsewhere =
        temporaryName("ziel.jpg", deadPid, computerTagOf({"anderer-rechner", {}}, {}));
    const QStringList unrelated{"ziel.jpg", ".ziel.jpg.triptona-x-abc123.tmp", ".eigenes.tmp"};
    const struct {
        const char* name;
        std::function<bool(const QString& folder)> write;
    } writers[] = {
        {"replacing",
         [](const QString& f) { return writeFileAtomically(f + "/ziel.jpg", "neu").ok(); }},
        {"under a new name",
         [](const QString& f) {
             // Publishing under a new name must clean just as replacing does.
             StagedFile staged(f, "frei.jpg", "neu");
             return staged.publishAsNew(f + "/frei.jpg").ok();
         }},
    };
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        TempDir dir;
        const QStringList dead{temporaryName("ziel.jpg", deadPid),
                               temporaryName("anderes.jpg", deadPid)};
        // All files are fresh, so age removes none of them. Only the check of the writer's process
        // decides what goes.
        for (const QString& name : dead + QStringList{live, elsewhere} + unrelated)
            dir.write(name, "x");
        ASSERT_TRUE(w.write(dir.path()));
        const QStringList left = entries(dir.path());
        for (const QString& name : dead)
            EXPECT_FALSE(left.contains(name)) << name.toStdString();
        for (const QString& name : QStringList{live, elsewhere} + unrelated)
            EXPECT_TRUE(left.contains(name)) << name.toStdString();
    }
}

} // namespace
} // namespace triptona
