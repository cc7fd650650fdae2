// triptona-cli calibrate: a view's scale into its file's metadata and out of
// it again; crop keeps it.

#include "slots/calibrate_command.h"
#include "slots/crop.h"
#include "slots/crop_command.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include "imaging/imaging.h"
#include "imaging/metadata.h"

#include <gtest/gtest.h>

using namespace triptona;

namespace {
// Holds the exit code plus everything the command wrote to its output and error streams.
struct CliRun {
    int code;
    QString out, err;
};
// Runs any command taking (args, out, err) against text streams backed by strings. It flushes both
// streams before returning, because text still buffered in a QTextStream would otherwise be
// missing from out and err.
template <class F> CliRun run(F command, const QStringList& args) {
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = command(args, o, e);
    o.flush();
    e.flush();
    return {code, out, err};
}
// Reads the file's bytes and returns the scale stored for a picture of w by h pixels. Once the
// scale is removed, this returns 0.
double calibrationIn(const test::TempDir& dir, const QString& name, int w, int h) {
    return subimages::slotCalibration(dir.read(name), w, h);
}
} // namespace

TEST(CalibrateCommand, WritesAndRemovesTheScaleAndCropKeepsIt) {
    test::TempDir dir;
    const QString file = dir.file("teil.jpg");
    test::writeJpeg(file, 300, 200);
    const auto before = imaging::decode(file);

    // The value is given with a decimal comma. The output line echoes it as typed, "12,5".
    const CliRun set = run(subimages::runCalibrateCommand, {file, "--px-per-mm", "12,5"});
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    EXPECT_EQ(set.out, file + ": 12,5 Pixel/mm\n");
    EXPECT_DOUBLE_EQ(calibrationIn(dir, "teil.jpg", 300, 200), 12.5);
    // Only the metadata changes: the decoded pixels equal those before the scale was written.
    EXPECT_EQ(imaging::decode(file)->image(), before->image()); // the picture stays

    // A crop at full resolution keeps the scale; its file holds its own size.
    const QString part = dir.file("ausschnitt.jpg");
    // The rectangle 10,20 to 110,170 yields a 100 by 150 part, which is the size the calibration
    // is looked up with below.
    ASSERT_EQ(run(subimages::runCropCommand, {file, "--rect", "10,20,110,170", "--out", part}).code,
              0);
    EXPECT_DOUBLE_EQ(calibrationIn(dir, "ausschnitt.jpg", 100, 150), 12.5);

    const CliRun removed = run(subimages::runCalibrateCommand, {file, "--remove"});
    ASSERT_EQ(removed.code, 0) << removed.err.toStdString();
    EXPECT_EQ(removed.out, file + ": ohne Maßstab\n");
    EXPECT_EQ(calibrationIn(dir, "teil.jpg", 300, 200), 0);
}

TEST(CalibrateCommand, RefusesWhatIsNoScale) {
    test::TempDir dir;
    const QString file = dir.file("teil.jpg");
    test::writeJpeg(file, 30, 20);
    const QByteArray bytes = dir.read("teil.jpg");
    // Each list must be refused with code 2 and must leave the file's bytes unchanged. The cases
    // are: no option; remove together with a value; zero; negative; not a number; exponent
    // notation; too large; just above 10000; just below 0,01; and a positive value with 310 zeros
    // after the comma, far below 0,01.
    for (const QStringList& args :
         {QStringList{file}, QStringList{file, "--remove", "--px-per-mm", "3"},
          QStringList{file, "--px-per-mm", "0"}, QStringList{file, "--px-per-mm", "-2"},
          QStringList{file, "--px-per-mm", "zwölf"}, QStringList{file, "--px-per-mm", "1e3"},
          QStringList{file, "--px-per-mm", "2000000"}, QStringList{file, "--px-per-mm", "10000,01"},
          QStringList{file, "--px-per-mm", "0,0099"},
          QStringList{file, "--px-per-mm", "0," + QString(310, '0') + "1"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliRun r = run(subimages::runCalibrateCommand, args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(dir.read("teil.jpg"), bytes);
    }
    // The refusal names the range; its ends are scales.
    const CliRun tiny = run(subimages::runCalibrateCommand, {file, "--px-per-mm", "0,001"});
    EXPECT_EQ(tiny.code, 2);
    EXPECT_TRUE(tiny.err.contains("--px-per-mm braucht eine Zahl von 0,01 bis 10000"))
        << tiny.err.toStdString();
    // Both ends are accepted, so the range is inclusive, and each is echoed exactly as typed.
    for (const char* end : {"0,01", "10000"}) {
        const CliRun r = run(subimages::runCalibrateCommand, {file, "--px-per-mm", end});
        EXPECT_EQ(r.code, 0) << end;
        EXPECT_EQ(r.out, file + ": " + end + " Pixel/mm\n");
    }
    // Only a nonzero code is required for a missing file, not 2. The error text must name the
    // file.
    const CliRun missing =
        run(subimages::runCalibrateCommand, {dir.file("fehlt.jpg"), "--px-per-mm", "3"});
    EXPECT_NE(missing.code, 0);
    EXPECT_TRUE(missing.err.contains("fehlt.jpg")) << missing.err.toStdString();
}
