// triptona-cli compose: the program's checks and composition on given files.
#include "combine/compose_command.h"
#include "combine/layout.h"
#include "combine_fixture.h"
#include "core/folderlock.h"
#include "imaging/imaging.h"
#include "imaging/metadata.h"
#include "tests/support/fifo.h"
#include "tests/support/lock_holder.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_fault.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <gtest/gtest.h>

#include <iostream>
#include <iterator>
#include <tuple>
#include <utility>
#include <vector>

namespace triptona::combine {
namespace {

// Exit code and the text written to standard output and standard error by one in-process run of
// the compose command.
struct CliRun {
    int code;
    QString out, err;
};

// Runs the command with both streams writing into strings, and flushes them before returning so
// that text the streams still buffer is in the result; without the flushes the last lines could be
// missing.
CliRun compose(const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = runComposeCommand(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}

// Points the system's temporary folder (QDir::tempPath) at folder while it lives.
class SystemTempIn {
public:
    // For each name, first records whether the variable is set and what it holds, then points it
    // at folder; setting all three covers the variable QDir::tempPath consults on each platform,
    // and encodeName keeps a non-ASCII path in the local encoding.
    explicit SystemTempIn(const QString& folder) {
        for (const char* name : kNames) {
            // saved_[i] belongs to kNames[i]; the destructor relies on this order.
            saved_.emplace_back(qEnvironmentVariableIsSet(name), qgetenv(name));
            qputenv(name, QFile::encodeName(folder));
        }
    }
    // Not copyable, so exactly one object restores the variables.
    SystemTempIn(const SystemTempIn&) = delete;
    SystemTempIn& operator=(const SystemTempIn&) = delete;
    // A variable that was set, even to an empty value, gets its old value back; one that was not
    // set is removed again, which is why the pair keeps the flag as well as the value.
    ~SystemTempIn() {
        for (std::size_t i = 0; i < std::size(kNames); ++i) {
            if (saved_[i].first)
                qputenv(kNames[i], saved_[i].second);
            else
                qunsetenv(kNames[i]);
        }
    }

private:
    static constexpr const char* kNames[] = {"TMPDIR", "TMP", "TEMP"};
    std::vector<std::pair<bool, QByteArray>> saved_;
};

// Each test gets a fresh temporary folder; photo writes a one-colour JPEG of the given size into
// it at quality 100 and returns the path.
class ComposeCommand : public ::testing::Test {
protected:
    QString photo(const QString& name, int w, int h) {
        const QString path = tmp.file(name);
        test::writeJpeg(path, w, h, qRgb(90, 120, 60), 100);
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
    // The output is width x height, then the left part's width: at the common height 900 the left
    // part is 800 * 900 / 1000 = 720 wide and the right part 600 * 900 / 800 = 675, so 720 + 1200
    // + 675 = 2595.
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

// The composition carries each part's scale: its view's calibration times
// the factor the part was scaled by, and the part's place on the canvas.
TEST_F(ComposeCommand, CarriesTheScalesOfCalibratedViews) {
    const QString left = photo("l.jpg", 800, 1000);
    const QString middle = photo("m.jpg", 1200, 900);
    const QString right = photo("r.jpg", 600, 800);
    // Writes a scale tag covering the whole picture into each given file, in place; the middle
    // gets 0, which stands for an uncalibrated view.
    for (const auto& [file, w, h, c] :
         {std::tuple{left, 800, 1000, 20.0}, {middle, 1200, 900, 0.0}, {right, 600, 800, 7.5}}) {
        const auto tagged =
            imaging::withScales(tmp.read(QFileInfo(file).fileName()), {{QRect(0, 0, w, h), c}});
        ASSERT_TRUE(tagged.ok());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(*tagged);
    }
    const QString out = tmp.file("combined.jpg");
    const CliRun run = compose({"--left", left, "--middle", middle, "--right", right, "--adapt",
                                "no", "--yes", "--out", out});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "2595x900 720\n"); // equalised to 900: 720, 1200, 675 wide
    const PartScales scales = imaging::readScales(tmp.read("combined.jpg"), 2595, 900);
    ASSERT_EQ(scales.size(), 3u);
    EXPECT_EQ(scales[0].rect, QRect(0, 0, 720, 900));
    // 20 px/mm times 720 / 800 gives 18 px/mm.
    EXPECT_DOUBLE_EQ(scales[0].pxPerMm, 20.0 * 720 / 800);
    // The middle part keeps its 1200 x 900, so it is not rescaled and its 0 stays 0.
    EXPECT_EQ(scales[1], (PartScale{QRect(720, 0, 1200, 900), 0}));
    EXPECT_EQ(scales[2].rect, QRect(1920, 0, 675, 900));
    // 7.5 px/mm times 675 / 600 gives 8.4375 px/mm.
    EXPECT_DOUBLE_EQ(scales[2].pxPerMm, 7.5 * 675 / 600);

    // Without a calibrated view the file carries none.
    const CliRun plain =
        compose({"--left", photo("a.jpg", 800, 1000), "--middle", photo("b.jpg", 1200, 900),
                 "--adapt", "no", "--yes", "--out", tmp.file("plain.jpg")});
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    EXPECT_TRUE(imaging::readScales(tmp.read("plain.jpg"), 2000, 1000).empty());
}

// Without --yes every question is answered No: no equalising, and each part keeps its width, 800 +
// 1200 + 600 = 2600, with the left part at its own 800.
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
    // The left and right parts share the first column at half the height: 1600 x 1200 becomes 800
    // x 600 and 1500 x 1200 becomes 750 x 600; with the 900 wide middle the canvas is 800 + 900 =
    // 1700, and the left part is 800 wide.
    EXPECT_EQ(run.out, "1700x1200 800\n");
    run = compose({"--middle", photo("s.jpg", 500, 300), "--arrangement", "single"});
    EXPECT_EQ(run.code, 0);
    // In single mode the middle file is the whole picture, so its own size is printed and there is
    // no left part.
    EXPECT_EQ(run.out, "500x300 0\n");
}

TEST_F(ComposeCommand, RefusalsExitWithThree) {
    CliRun run = compose({"--left", photo("l.jpg", 300, 500), "--middle", photo("m.jpg", 430, 500),
                          "--max-edge", "640"});
    // Rule refusals exit with 3, print nothing on standard output and put exactly the refusal text
    // and a newline on standard error: 300 + 430 = 730 fails the check against 640.
    EXPECT_EQ(run.code, 3);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_EQ(run.err, widthRefusalText(730, 640) + "\n");

    // Not a single file given counts as no sub-images and is refused in the same way.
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
        // For as long as it lives, fails writes in the output folder with ENOSPC at the given
        // step, once while writing and once when publishing the finished file.
        const test::WriteFault full(step, ENOSPC, QFileInfo(out).absolutePath());
        const CliRun run = compose({"--left", left, "--middle", middle, "--out", out});
        EXPECT_EQ(run.code, 1);
        // The error names the output file exactly once and carries the system's text for a full
        // disk; failures exit with 1.
        EXPECT_EQ(run.err.count("combined.jpg"), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("Nicht genügend Speicherplatz auf dem Datenträger."));
        EXPECT_EQ(tmp.read("out/combined.jpg"), QByteArray("old output"));
        // Hidden files are counted too, so a temporary file left behind by the failed write would
        // raise the count above one.
        EXPECT_EQ(QDir(tmp.file("out")).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

TEST_F(ComposeCommand, FailuresAndWrongArguments) {
    tmp.write("broken.jpg", "no picture");
    CliRun run = compose({"--left", photo("l.jpg", 800, 600), "--middle", tmp.file("broken.jpg")});
    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(run.err.isEmpty());

    // Malformed arguments exit with 2: an option without its value, an unknown arrangement, an
    // unknown option.
    EXPECT_EQ(compose({"--left"}).code, 2);
    EXPECT_EQ(compose({"--arrangement", "diagonal"}).code, 2);
    EXPECT_EQ(compose({"--frobnicate", "x"}).code, 2);
    // A file that does not exist is a failure (1), not an argument error.
    EXPECT_EQ(compose({"--left", tmp.file("missing.jpg")}).code, 1);
}

TEST_F(ComposeCommand, ScratchFoldersOfKilledRunsGoAndThoseOfLiveRunsStay) {
    const QString systemTemp = tmp.file("system/");
    const SystemTempIn redirected(systemTemp);
    // Makes sure the redirection took effect before the test creates and deletes folders in what
    // it believes is the system's temporary folder.
    ASSERT_EQ(QDir::cleanPath(QDir::tempPath()), QDir::cleanPath(systemTemp));

    tmp.write("system/triptona-compose-k1ll3d/temp/links.jpg", "left behind");
    {
        test::LockHolder killed(tmp.file("system/triptona-compose-k1ll3d"));
        ASSERT_TRUE(killed.holds());
        // Ends the holder without releasing its lock, so the folder looks like that of a run that
        // was killed.
        killed.kill();
    }
    // A live run's scratch folder, with its lock held for the rest of the test.
    ASSERT_TRUE(QDir(systemTemp).mkdir("triptona-compose-l1v3r5"));
    test::LockHolder live(tmp.file("system/triptona-compose-l1v3r5"));
    ASSERT_TRUE(live.holds());

    const CliRun run = compose({"--left", photo("l.jpg", 800, 600), "--middle",
                                photo("m.jpg", 800, 600), "--out", tmp.file("out.jpg")});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // The killed run's folder is gone, and so is this run's own.
    EXPECT_EQ(QDir(systemTemp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"triptona-compose-l1v3r5"});
    // The live run's lock file is left in place, not only its folder.
    EXPECT_TRUE(QFileInfo(lockFilePath(tmp.file("system/triptona-compose-l1v3r5"))).isFile());
}

// Without a scratch folder the run ends at once, saying where and why in German.
TEST_F(ComposeCommand, NoScratchFolderSaysWhy) {
    // Provides a file system that can be made read-only; where that cannot be set up, the case is
    // skipped and the reason is printed.
    test::SmallFileSystem readOnly;
    const QString left = photo("l.jpg", 80, 60), middle = photo("m.jpg", 80, 60);
    tmp.write("datei", "a file where the temporary folder should be");
    const struct {
        const char* name;
        QString systemTemp;
        QString reason;
        bool possible;
    } cases[] = {
        {"a file in its place", tmp.file("datei"), "Ein Teil des Pfades ist kein Ordner.", true},
        {"a read-only file system", readOnly.path(), "Das Medium ist schreibgeschützt.",
         readOnly.mounted() && readOnly.makeReadOnly()},
    };
    for (const auto& c : cases) {
        if (!c.possible) {
            std::cout << "skipped: " << c.name << ": " << readOnly.whyNot() << '\n';
            continue;
        }
        SCOPED_TRACE(c.name);
        const SystemTempIn redirected(c.systemTemp);
        const CliRun run = compose({"--left", left, "--middle", middle});
        EXPECT_EQ(run.code, 1);
        // The error names the temporary folder in native separators and the reason in German, and
        // nothing else.
        EXPECT_EQ(run.err, QStringLiteral("Kein Arbeitsordner in \"%1\": %2\n")
                               .arg(QDir::toNativeSeparators(QDir::tempPath()), c.reason));
    }
}

// Each case has one unusable input; the message has to name that given path exactly once and must
// never show the scratch folder, where the command's copies live.
TEST_F(ComposeCommand, MessagesNameTheGivenFileOnceNeverItsScratchCopy) {
    const QString systemTemp = tmp.file("system/");
    const SystemTempIn redirected(systemTemp);
    const QString good = photo("gut.jpg", 800, 600);
    tmp.write("kaputt.jpg", "no picture");
    tmp.write("leer.jpg", "");
    QDir(tmp.path()).mkdir("ordner.jpg");
    const QString broken = tmp.file("kaputt.jpg");
    const QString empty = tmp.file("leer.jpg");
    const QString missing = tmp.file("fehlt.jpg");
    const QString folder = tmp.file("ordner.jpg");
    const struct {
        const char* name;
        QStringList args;
        QString named; // the given file the message is about
    } cases[] = {
        {"left not a picture", {"--left", broken, "--middle", good}, broken},
        {"middle not a picture", {"--left", good, "--middle", broken}, broken},
        {"right not a picture", {"--left", good, "--middle", good, "--right", broken}, broken},
        {"middle empty", {"--left", good, "--middle", empty}, empty},
        {"single not a picture", {"--middle", broken, "--arrangement", "single"}, broken},
        {"left missing", {"--left", missing, "--middle", good}, missing},
        {"left a folder", {"--left", folder, "--middle", good}, folder},
    };
    for (const auto& c : cases) {
        const CliRun run = compose(c.args);
        EXPECT_EQ(run.code, 1) << c.name;
        // Messages show paths with native separators, so the expected path is converted the same
        // way.
        EXPECT_EQ(run.err.count(QDir::toNativeSeparators(c.named)), 1)
            << c.name << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QDir::toNativeSeparators(systemTemp)))
            << c.name << ": " << run.err.toStdString();
    }
}

// Sizes from headers are checked before anything is decoded or allocated:
// a rule refusal (exit 3) that comes at once. Both asked for gigabytes before.
TEST_F(ComposeCommand, SizesBeyondThePixelCapAreRefusedAtOnce) {
    // A small JPEG whose header claims 64000 x 64000, so only a check of the header can refuse it
    // before decoding.
    test::writeJpegClaiming(tmp.file("big.jpg"), 64000, 64000);
    struct Case {
        const char* name;
        QStringList args;
        QString refusal;
    };
    const std::vector<Case> cases = {
        {"header claims 64000 x 64000",
         {"--left", tmp.file("big.jpg"), "--middle", photo("m.jpg", 800, 1000)},
         partTooLargeText(Slot::Left, 64000, 64000)},
        {"24000 x 1 equalised to the common height",
         {"--left", photo("thin.jpg", 24000, 1), "--middle", photo("m.jpg", 800, 1000)},
         scaledPartTooLargeText(Slot::Left, 12000000, 500)},
    };
    const QString out = tmp.file("out/combined.jpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QElapsedTimer clock;
        clock.start();
        // --yes answers the height question Yes, so the refusal comes from the size check and not
        // from a No.
        const CliRun run = compose(c.args + QStringList{"--yes", "--out", out});
        // Refusing by the header sizes must not need a decode or an allocation, which keeps the
        // run well under five seconds.
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(run.code, 3) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(c.refusal)) << run.err.toStdString();
        // The refusal comes before the deletion question, and no output file is written.
        EXPECT_FALSE(run.err.contains(deletionQuestionText()));
        EXPECT_FALSE(QFile::exists(out));
    }
}

// The command line's views show nothing, but a combined file that cannot be
// read fails as in the program: no "Kombinationsbild erstellt".
TEST_F(ComposeCommand, UnreadableSingleImageIsNoComposition) {
    const QByteArray whole = tmp.read(QFileInfo(photo("s.jpg", 500, 300)).fileName());
    // Only the first half of a valid JPEG, so the picture cannot be read completely.
    tmp.write("cut.jpg", whole.left(whole.size() / 2));
    const CliRun run =
        compose({"--middle", tmp.file("cut.jpg"), "--arrangement", "single", "--yes"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty());
    // The error says the file is incomplete, exit code 1, and because no combination was made the
    // deletion question is never asked.
    EXPECT_TRUE(run.err.contains("unvollständig")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(deletionQuestionText())) << run.err.toStdString();
}

// A FIFO given as a picture has no writer: copying it would wait forever.
TEST_F(ComposeCommand, FifoInputIsRefusedWithoutWaiting) {
#ifdef Q_OS_UNIX
    const QString fifo = tmp.file("x.jpg");
    test::makeFifo(fifo);
    const QString middle = photo("m.jpg", 800, 600);
    // Runs compose with a five-second limit; an empty result means the run did not end in time.
    const std::optional<CliRun> run = test::finishesWithin(std::chrono::seconds(5), fifo, [&] {
        return compose({"--left", fifo, "--middle", middle});
    });
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->code, 1);
    // The FIFO is refused as not being a regular file instead of being opened and read.
    EXPECT_TRUE(run->err.contains(QStringLiteral("\"%1\" ist keine gewöhnliche Datei.").arg(fifo)))
        << run->err.toStdString();
#else
    // Without FIFOs on this platform the test is skipped.
    GTEST_SKIP() << test::kNoFifos;
#endif
}

} // namespace
} // namespace triptona::combine
