// The probe and decode subcommands of triptona-cli.

#include "imaging/commands.h"
#include "imaging/imaging.h"
#include "jpeg_fixtures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::imaging;

namespace {

// Each stream writes into the string declared before it, and members are built in declaration
// order, so both strings exist before the streams that point at them.
struct Streams {
    QString outText, errText;
    QTextStream out{&outText}, err{&errText};
};

// Draws a picture of w x h blocks and crops its top-left w x h pixels, so the file is exactly w x
// h. A failing ASSERT_TRUE returns only from this helper, and the calling test goes on.
void writePicture(const test::TempDir& dir, const QString& name, int w, int h) {
    ASSERT_TRUE(
        encodeToFile(Picture::fromImage(test::blockPicture(w, h).copy(0, 0, w, h)), dir.file(name))
            .ok());
}

} // namespace

TEST(ImagingCommands, ProbePrintsOneLinePerFileAndFailsAfterTryingTheOthers) {
    test::TempDir dir;
    writePicture(dir, "a.jpg", 30, 20);
    writePicture(dir, "b.jpg", 7, 9);
    // The missing file sits between two good ones, so the test shows the later file is still
    // probed after a failure.
    const QStringList files = {dir.file("a.jpg"), dir.file("fehlt.jpg"), dir.file("b.jpg")};
    Streams s;
    EXPECT_EQ(runProbeCommand(files, s.out, s.err), 1);
    // QTextStream buffers its output, so the strings are complete only after the flush.
    s.out.flush();
    s.err.flush();
    const QStringList lines = s.outText.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Each line holds width x height, the file size in bytes and the path, in the order the files
    // were given.
    EXPECT_EQ(lines[0],
              QStringLiteral("30x20 %1 %2").arg(QFileInfo(files[0]).size()).arg(files[0]));
    EXPECT_EQ(lines[1], QStringLiteral("7x9 %1 %2").arg(QFileInfo(files[2]).size()).arg(files[2]));
    EXPECT_TRUE(s.errText.contains("fehlt.jpg\" kann nicht geöffnet werden"))
        << s.errText.toStdString();

    Streams ok;
    EXPECT_EQ(runProbeCommand({files[0]}, ok.out, ok.err), 0);
    Streams none;
    // The exit codes checked here: 1 when any file failed, 0 when all were read, 2 when no file is
    // given.
    EXPECT_EQ(runProbeCommand({}, none.out, none.err), 2);
}

TEST(ImagingCommands, DecodeWritesTheUprightPictureAtTheGivenQuality) {
    test::TempDir dir;
    writePicture(dir, "in.jpg", 64, 48);
    const QString low = dir.file("low.jpg"), high = dir.file("high.jpg");
    // Quality is passed as text, as on a command line; both qualities must keep the size at 64 x
    // 48, and the lower one must give the smaller file.
    for (const auto& [path, quality] : {std::pair{low, "20"}, std::pair{high, "100"}}) {
        Streams s;
        EXPECT_EQ(runDecodeCommand({dir.file("in.jpg"), "--out", path, "--quality", quality}, s.out,
                                   s.err),
                  0)
            << s.errText.toStdString();
        const Result<ProbeInfo> info = probe(path);
        ASSERT_TRUE(info.ok());
        EXPECT_EQ(QSize(info->width, info->height), QSize(64, 48));
    }
    EXPECT_LT(QFileInfo(low).size(), QFileInfo(high).size());
    const QString out = low;

    // Quality 0 and a missing --out are refused with 2, a missing input file with 1; only the exit
    // codes are checked.
    Streams bad;
    EXPECT_EQ(
        runDecodeCommand({dir.file("in.jpg"), "--out", out, "--quality", "0"}, bad.out, bad.err),
        2);
    EXPECT_EQ(runDecodeCommand({dir.file("in.jpg")}, bad.out, bad.err), 2);
    Streams missing;
    EXPECT_EQ(runDecodeCommand({dir.file("nicht.jpg"), "--out", out}, missing.out, missing.err), 1);
}
