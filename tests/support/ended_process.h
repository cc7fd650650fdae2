#pragma once
// The id of a process that has ended, as a killed writer leaves it in the
// names of its temporaries, and such names made up.

#include "core/computer.h"

#include <QCoreApplication>
#include <QProcess>

#include <gtest/gtest.h>

namespace triptona::test {

// Runs this test program once more, only to list its tests, and returns its
// id after it has ended.
inline qint64 endedProcessId() {
    QProcess ended;
    ended.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_list_tests")});
    EXPECT_TRUE(ended.waitForStarted());
    const qint64 pid = ended.processId();
    EXPECT_TRUE(ended.waitForFinished());
    return pid;
}

// The name the writer gives a temporary for the file name on computer (a
// computerTag()) in process pid.
inline QString temporaryName(const QString& name, qint64 pid,
                             const QString& computer = computerTag()) {
    return QStringLiteral(".%1.triptona-%2-%3-k1ll3d.tmp").arg(name, computer).arg(pid);
}

// The same as an earlier version named it, without the computer.
inline QString earlierTemporaryName(const QString& name, qint64 pid) {
    return QStringLiteral(".%1.triptona-%2-k1ll3d.tmp").arg(name).arg(pid);
}

} // namespace triptona::test
