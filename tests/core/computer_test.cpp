// How the program names the computer it runs on in file names: short, safe
// in a file name on every file system, the same on every run, and different
// for another computer or another process-id space.

#include "core/computer.h"
#include "core/folderlock.h"
#include "tests/support/temp_dir.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace triptona {
namespace {

TEST(Computer, TheTagIsShortSafeAndTellsComputersApart) {
    const struct {
        const char* what;
        Computer computer;
        QByteArray idSpace;
    } cases[] = {
        {"plain", {"werkstatt", "4c4c4544003510"}, {}},
        {"another host name", {"labor", "4c4c4544003510"}, {}},
        {"another machine id", {"werkstatt", "4c4c4544003511"}, {}},
        {"another process-id space", {"werkstatt", "4c4c4544003510"}, "pid:[4026532174]"},
        {"nothing known", {}, {}},
        {"characters no file name may hold", {"a/b\\c:d*e?f\"g<h>i|j", "x"}, {}},
        {"a name that is not ASCII", {"Rechner-Größe-\u00e9\U0001F600", "x"}, {}},
        {"a very long name", {QString(1000, 'r'), QByteArray(1000, 'm')}, {}},
        // The parts are kept apart: moving a character from one to the next
        // is another computer.
        {"parts moved", {"werkstatt4", "c4c4544003510"}, {}},
    };
    const QRegularExpression safe(QStringLiteral("^[0-9a-f]{%1}$").arg(kComputerTagLength));
    QSet<QString> tags;
    for (const auto& c : cases) {
        const QString tag = computerTagOf(c.computer, c.idSpace);
        EXPECT_TRUE(safe.match(tag).hasMatch()) << c.what << ": " << tag.toStdString();
        EXPECT_EQ(computerTagOf(c.computer, c.idSpace), tag) << c.what;
        tags.insert(tag);
    }
    EXPECT_EQ(tags.size(), qsizetype(std::size(cases)));
}

// The folder lock and the temporaries name the computer the same way: the
// record of a lock taken here holds thisComputer()'s names.
TEST(Computer, ThisComputerIsNamedAsTheLockRecordsIt) {
    test::TempDir dir;
    const FolderLock lock = lockFolder(dir.path());
    ASSERT_EQ(lock.outcome, FolderLockOutcome::Taken);
    // id, program, host name, machine id, boot id
    const QList<QByteArray> record = dir.read(kLockFileName).split('\n');
    ASSERT_GE(record.size(), 4);
    const Computer here = thisComputer();
    EXPECT_EQ(QString::fromUtf8(record[2]), here.hostName);
    EXPECT_EQ(record[3], here.machineId);
#if defined(Q_OS_LINUX)
    // Process ids are counted per namespace.
    EXPECT_TRUE(processIdSpace().startsWith("pid:[")) << processIdSpace().toStdString();
#endif
}

} // namespace
} // namespace triptona
