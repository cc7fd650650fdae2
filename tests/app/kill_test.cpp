// triptona-cli compose, export and save killed at random points: every target
// is afterwards old or new, never missing, empty or half written. Half of the
// runs end at a chosen step of a write (the hook in write_kill_hook.cpp ends
// the process there as a kill would), the other half are killed after a
// random delay. The next run on a target clears away what killed ones left.

#include "tests/app/write_safety.h"
#include "tests/support/temp_dir.h"

#include "core/filewriter.h"
#include "imaging/imaging.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

namespace triptona {
namespace {

using test::entries;
using test::isTemporary;
using test::jpegOf;
using test::readFile;
using test::TempDir;
using test::writeFile;

constexpr int kRuns = 30;
constexpr int kSteps = int(WriteStep::SyncFolder) + 1;

// How a run ends: at the n-th time a write reaches step, or killed after
// delayMs, or not at all.
struct KillPlan {
    int step = -1;
    int n = 0;
    int delayMs = -1;
};

constexpr int kParallel = 4; // runs at a time

struct CliRun {
    QStringList args;
    KillPlan plan;
};

// Runs the killable triptona-cli for each run, kParallel at a time; returns
// how long the batch took.
qint64 runCli(const std::vector<CliRun>& runs) {
    QElapsedTimer timer;
    timer.start();
    for (std::size_t first = 0; first < runs.size(); first += kParallel) {
        const std::size_t last = std::min(runs.size(), first + kParallel);
        std::vector<std::unique_ptr<QProcess>> processes;
        const qint64 started = timer.elapsed();
        for (std::size_t i = first; i < last; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProgram(QStringLiteral(TRIPTONA_KILLABLE_CLI));
            process->setArguments(runs[i].args);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            const KillPlan& plan = runs[i].plan;
            if (plan.step >= 0)
                env.insert("TRIPTONA_TEST_KILL_AT",
                           QStringLiteral("%1 %2").arg(plan.step).arg(plan.n));
            process->setProcessEnvironment(env);
            process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process->setStandardOutputFile(QProcess::nullDevice());
            process->start();
            processes.push_back(std::move(process));
        }
        // Kills in the order of the delays, each when its time has come.
        std::vector<std::size_t> order(processes.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return runs[first + a].plan.delayMs < runs[first + b].plan.delayMs;
        });
        for (const std::size_t k : order) {
            const int delay = runs[first + k].plan.delayMs;
            if (delay < 0)
                continue;
            const qint64 left = started + delay - timer.elapsed();
            if (left <= 0 || !processes[k]->waitForFinished(int(left)))
                processes[k]->kill();
        }
        for (const auto& process : processes)
            EXPECT_TRUE(process->state() == QProcess::NotRunning ||
                        process->waitForFinished(30000));
    }
    return timer.elapsed();
}

class KillTest : public ::testing::Test {
protected:
    void SetUp() override {
        left = inputs.file("l.jpg");
        middle = inputs.file("m.jpg");
        writeFile(left, jpegOf(100, 80, qRgb(200, 40, 40)));
        writeFile(middle, jpegOf(120, 80, qRgb(40, 200, 40)));
        seed = QRandomGenerator::global()->generate();
        random.seed(seed);
    }

    // The plan of run i. Even runs end at a step of a write: the first round
    // at every step of the last write (the target's), later rounds at a
    // random step of a random write. Odd runs are killed after a random delay
    // of up to one and a half times a whole run.
    KillPlan plan(int i, int writes, qint64 runMs) {
        if (i % 2 == 1)
            return {-1, 0, int(random.bounded(int(runMs * 3 / 2) + 1))};
        const int k = i / 2;
        const int n = k < kSteps ? writes : int(random.bounded(writes)) + 1;
        return {k % kSteps, n, -1};
    }

    // Kills the command, which writes one target, kRuns times; each run's
    // target holds `old` before.
    void killOneTargetWriter(const std::function<QStringList(const QString&)>& args, int writes) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        TempDir work;
        const QString fresh = work.file("fresh/ziel.jpg");
        const qint64 runMs = runCli({{args(fresh), {}}});
        const QByteArray expectedNew = readFile(fresh);
        ASSERT_TRUE(imaging::decodeMemory(expectedNew).ok());
        const QByteArray old = jpegOf(30, 20, qRgb(1, 2, 3));

        std::vector<CliRun> runs;
        for (int i = 0; i < kRuns; ++i) {
            const QString target = work.file(QStringLiteral("run%1/ziel.jpg").arg(i));
            writeFile(target, old);
            runs.push_back({args(target), plan(i, writes, runMs)});
        }
        runCli(runs);

        int olds = 0, news = 0;
        for (int i = 0; i < kRuns; ++i) {
            const KillPlan& p = runs[i].plan;
            SCOPED_TRACE(testing::Message() << "run " << i << " step " << p.step << " n " << p.n
                                            << " delay " << p.delayMs);
            const QString folder = work.file(QStringLiteral("run%1").arg(i));
            const QByteArray now = readFile(folder + "/ziel.jpg");
            EXPECT_TRUE(now == old || now == expectedNew) << now.size() << " bytes";
            (now == old ? olds : news)++;
            for (const QString& name : entries(folder))
                EXPECT_TRUE(name == "ziel.jpg" || isTemporary(name)) << name.toStdString();
        }
        // The chosen steps end runs before and after the rename.
        EXPECT_GT(olds, 0);
        EXPECT_GT(news, 0);

        // The next run that writes the target clears away what the killed
        // ones left beside it.
        std::vector<CliRun> again;
        std::vector<QString> littered;
        for (int i = 0; i < kRuns; ++i) {
            const QString folder = work.file(QStringLiteral("run%1").arg(i));
            const QStringList names = entries(folder);
            if (std::any_of(names.begin(), names.end(), isTemporary)) {
                again.push_back({args(folder + "/ziel.jpg"), {}});
                littered.push_back(folder);
            }
        }
        EXPECT_FALSE(littered.empty()); // runs ended in the middle of the target's write
        runCli(again);
        for (const QString& folder : littered) {
            EXPECT_EQ(entries(folder), QStringList{"ziel.jpg"}) << folder.toStdString();
            EXPECT_TRUE(readFile(folder + "/ziel.jpg") == expectedNew) << folder.toStdString();
        }
    }

    TempDir inputs;
    QString left, middle;
    quint32 seed = 0;
    QRandomGenerator random;
};

TEST_F(KillTest, Compose) {
    // Writes: the two pictures into the scratch folder, the combined picture, --out.
    killOneTargetWriter(
        [&](const QString& target) {
            return QStringList{"compose", "--left",     left, "--middle", middle,  "--adapt",
                               "no",      "--max-edge", "50", "--yes",    "--out", target};
        },
        4);
}

TEST_F(KillTest, Export) {
    killOneTargetWriter(
        [&](const QString& target) {
            return QStringList{"export", middle, "--edge", "640", "--limit", "0", "--out", target};
        },
        1);
}

// Killed saves run side by side into one folder, as two programs might.
TEST_F(KillTest, Save) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    TempDir work;
    const QString outDir = work.file("out");
    QDir().mkpath(outDir);
    const auto args = [&](const QString& folder) {
        return QStringList{"save",    middle,    "--outdir", folder, "--alias", "Mia",
                           "--genus", "Ammonit", "--edge",   "640",  "--limit", "0"};
    };
    const QString freshDir = work.file("fresh");
    QDir().mkpath(freshDir);
    const qint64 runMs = runCli({{args(freshDir), {}}});
    const QByteArray expectedNew = readFile(freshDir + "/Mia_Ammonit_0.jpg");
    ASSERT_TRUE(imaging::decodeMemory(expectedNew).ok());
    const QByteArray old = jpegOf(30, 20, qRgb(1, 2, 3));
    writeFile(outDir + "/Mia_Ammonit_0.jpg", old);

    std::vector<CliRun> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.push_back({args(outDir), plan(i, 1, runMs)});
    runCli(runs);

    int pictures = 0;
    for (const QString& name : entries(outDir)) {
        if (isTemporary(name))
            continue;
        ASSERT_TRUE(name.endsWith(".jpg")) << name.toStdString();
        const QByteArray bytes = readFile(outDir + '/' + name);
        EXPECT_TRUE(name == "Mia_Ammonit_0.jpg" ? bytes == old : bytes == expectedNew)
            << name.toStdString() << ": " << bytes.size() << " bytes";
        ++pictures;
    }
    EXPECT_GT(pictures, 1);

    // The next save clears what the killed runs left.
    runCli({{args(outDir), {}}});
    for (const QString& name : entries(outDir))
        EXPECT_FALSE(isTemporary(name)) << name.toStdString();
}

} // namespace
} // namespace triptona
