#pragma once
// The id of a process that has ended, as a killed writer leaves it in the
// names of its temporaries.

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

} // namespace triptona::test
