// triptona-cli compose: the program's checks and composition on given files.
#include "combine/compose_command.h"
#include "combine/layout.h"
#include "imaging/imaging.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_fault.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <gtest/gtest.h>

namespace triptona::combine {
namespace {

struct CliRun {
    int code;
    QString out, err;
};

CliRun compose(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = runComposeCommand(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

class ComposeCommand : public ::testing::Test {
  protected:
    QString photo(const QString& name, int w, int h) {
        const QString path = tmp.file(name);
        EXPECT_TRUE(
            imaging::encodeToFile(imaging::Picture::filled(w, h, qRgb(90, 120, 60)), path).ok());
        return path;
    }
    test::TempDir tmp;
};

TEST_F(ComposeCommand, RowWithEqualisedHeights) {
    const QString out = tmp.file("out/combined.jpg");
    const CliRun run =
        compose({"--left", photo("l.jpg", 800, 1000), "--middle", photo("m.jpg", 1200, 900),
                 "--right", photo("r.jpg", 600, 800), "--adapt", "no", "--yes", "--out", out});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "2595x900 720\n");
    // Both questions were answered Yes and printed.
    EXPECT_TRUE(run.err.contains(equaliseQuestionText()));
    EXPECT_TRUE(run.err.contains(deletionQuestionText()));
    Result<imaging::ProbeInfo> info = imaging::probe(out);
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->width, 2595);
    // The given files are copies: a Yes to the deletion leaves them alone.
    EXPECT_TRUE(QFile::exists(tmp.file("l.jpg")));
}

TEST_F(ComposeCommand, NoAnswersKeepOwnSizes) {
    const CliRun run =
        compose({"--left", photo("l.jpg", 800, 1000), "--middle", photo("m.jpg", 1200, 900),
                 "--right", photo("r.jpg", 600, 800), "--adapt", "no"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "2600x900 800\n");
}

TEST_F(ComposeCommand, StackedAndSingle) {
    CliRun run =
        compose({"--left", photo("l.jpg", 1600, 1200), "--middle", photo("m.jpg", 900, 1200),
                 "--right", photo("r.jpg", 1500, 1200), "--arrangement", "stacked"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "1700x1200 800\n");
    run = compose({"--middle", photo("s.jpg", 500, 300), "--arrangement", "single"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "500x300 0\n");
}

TEST_F(ComposeCommand, RefusalsExitWithThree) {
    CliRun run = compose({"--left", photo("l.jpg", 300, 500), "--middle", photo("m.jpg", 430, 500),
                          "--max-edge", "640"});
    EXPECT_EQ(run.code, 3);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err, widthRefusalText(730, 640) + "\n");

    run = compose({"--arrangement", "row"});
    EXPECT_EQ(run.code, 3);
    EXPECT_EQ(run.err, noSubImagesText() + "\n");

    // No to the height question (without --yes).
    run = compose({"--left", photo("a.jpg", 800, 1000), "--middle", photo("b.jpg", 800, 600)});
    EXPECT_EQ(run.code, 3);
    EXPECT_TRUE(run.err.contains(heightQuestionText(400)));
}

// --out is replaced in one step: a write that fails at any point leaves the
// old output as it was.
TEST_F(ComposeCommand, AFailedOutputKeepsTheOldOne) {
    const QString out = tmp.file("out/combined.jpg");
    tmp.write("out/combined.jpg", "old output");
    const QString left = photo("l.jpg", 800, 600), middle = photo("m.jpg", 800, 600);
    for (const WriteStep step : {WriteStep::Write, WriteStep::Publish}) {
        SCOPED_TRACE(int(step));
        const test::WriteFault full(step, ENOSPC, QFileInfo(out).absolutePath());
        const CliRun run = compose({"--left", left, "--middle", middle, "--out", out});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err.count("combined.jpg"), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Nicht genügend Speicherplatz auf dem Datenträger."));
        EXPECT_EQ(tmp.read("out/combined.jpg"), QByteArray("old output"));
        EXPECT_EQ(QDir(tmp.file("out")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

TEST_F(ComposeCommand, FailuresAndWrongArguments) {
    tmp.write("broken.jpg", "no picture");
    CliRun run = compose({"--left", photo("l.jpg", 800, 600), "--middle", tmp.file("broken.jpg")});
    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(run.err.isEmpty());

    EXPECT_EQ(compose({"--left"}).code, 2);
    EXPECT_EQ(compose({"--arrangement", "diagonal"}).code, 2);
    EXPECT_EQ(compose({"--frobnicate", "x"}).code, 2);
    EXPECT_EQ(compose({"--left", tmp.file("missing.jpg")}).code, 1);
}

} // namespace
} // namespace triptona::combine
