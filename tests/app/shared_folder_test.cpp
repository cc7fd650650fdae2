// Two computers saving into one network folder at the same moment. The second
// save runs in a process-id space of its own, as a program on another
// computer does: the first save's process is not found there, yet it is
// writing, and the second's clean-up must leave its temporary alone.

#include "tests/app/write_safety.h"
#include "tests/support/temp_dir.h"

#include "core/filewriter.h"
#include "imaging/imaging.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <gtest/gtest.h>

namespace triptona {
namespace {

using test::entries;
using test::isTemporary;
using test::jpegOf;
using test::readFile;
using test::TempDir;
using test::writeFile;

// The command that runs a program in a new process-id space ("unshare --pid
// --fork", as root, or inside a user namespace of its own otherwise), or
// nothing where the system allows neither; why in reason.
QStringList newProcessIdSpace(QString& reason) {
#if defined(Q_OS_LINUX)
    const QStringList candidates[] = {
        {"--pid", "--fork"},
        {"--user", "--map-root-user", "--pid", "--fork"},
    };
    for (const QStringList& options : candidates) {
        QProcess probe;
        probe.start("unshare", options + QStringList{"true"});
        if (!probe.waitForFinished(20000)) {
            probe.kill();
            probe.waitForFinished();
        }
        if (probe.error() == QProcess::FailedToStart) {
            reason = "no unshare command (util-linux) here";
            return {};
        }
        if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return QStringList{"unshare"} + options;
        reason += "unshare " + options.join(' ') +
                  " fails here: " + QString::fromLocal8Bit(probe.readAllStandardError()).trimmed() +
                  "; ";
    }
#else
    reason = "process-id namespaces exist on Linux only";
#endif
    return {};
}

TEST(SharedFolder, ASaveOnAnotherComputerLeavesTheRunningSaveAlone) {
    QString reason;
    const QStringList unshare = newProcessIdSpace(reason);
    if (unshare.isEmpty())
        GTEST_SKIP() << reason.toStdString();

    TempDir work;
    const QString photo = work.file("m.jpg");
    writeFile(photo, jpegOf(120, 80, qRgb(40, 200, 40)));
    const QString outDir = work.file("netz");
    ASSERT_TRUE(QDir().mkpath(outDir));
    const QStringList save{"save",    photo,     "--outdir", outDir, "--alias", "Mia",
                           "--genus", "Ammonit", "--edge",   "640",  "--limit", "0"};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");

    // The first save stops with its picture written, before the sync.
    QProcess first;
    QProcessEnvironment paused = env;
    paused.insert("TRIPTONA_TEST_PAUSE_AT", QStringLiteral("%1 1").arg(int(WriteStep::Sync)));
    first.setProcessEnvironment(paused);
    first.start(QStringLiteral(TRIPTONA_KILLABLE_CLI), save);
    const QDeadlineTimer deadline(60000);
    QByteArray said;
    while (!said.contains("paused\n") && first.state() != QProcess::NotRunning &&
           !deadline.hasExpired()) {
        first.waitForReadyRead(100);
        said += first.readAllStandardError();
    }
    ASSERT_TRUE(said.contains("paused\n")) << said.toStdString();
    const QStringList during = entries(outDir);
    ASSERT_EQ(during.size(), 1);
    ASSERT_TRUE(isTemporary(during[0])) << during[0].toStdString();

    // Meanwhile the second saves into the same folder from its own space.
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(unshare[0],
                 unshare.mid(1) + QStringList{QStringLiteral(TRIPTONA_KILLABLE_CLI)} + save);
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(entries(outDir).contains(during[0])) << "the first save's temporary was removed";

    // The first goes on and stores its picture under the next free name.
    first.closeWriteChannel();
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0) << (said + first.readAllStandardError()).toStdString();
    EXPECT_EQ(entries(outDir), (QStringList{"Mia_Ammonit_0.jpg", "Mia_Ammonit_1.jpg"}));
    for (const QString& name : entries(outDir))
        EXPECT_TRUE(imaging::decodeMemory(readFile(outDir + '/' + name)).ok())
            << name.toStdString();
}

} // namespace
} // namespace triptona
