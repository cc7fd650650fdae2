#include "browse/thumbscommand.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace triptona::browse;
using triptona::test::TempDir;
using triptona::test::writeJpeg;

namespace {
struct CliRun {
    int code;
    QString out, err;
};
CliRun thumbs(const QStringList& args) {
    CliRun r{};
    QTextStream out(&r.out), err(&r.err);
    r.code = runThumbsCommand(args, out, err);
    return r;
}
} // namespace

TEST(ThumbsCommand, MakesEveryListedThumbnail) {
    TempDir in, out;
    writeJpeg(in.file("a.jpg"), 400, 300);
    writeJpeg(in.file("B.JPG"), 100, 500);
    writeJpeg(in.file("c.jpeg"), 400, 300);
    QDir(in.path()).mkdir("d.jpg");

    const CliRun r = thumbs({in.path(), "--size", "120", "--out", out.path() + "/thumbs"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "3\n");
    EXPECT_EQ(QImage(out.path() + "/thumbs/a.png").size(), QSize(120, 90));
    EXPECT_EQ(QImage(out.path() + "/thumbs/B.png").size(), QSize(24, 120));
    EXPECT_EQ(QImage(out.path() + "/thumbs/c.png").size(), QSize(120, 90));
    EXPECT_EQ(QDir(out.path() + "/thumbs").entryList(QDir::Files).size(), 3);
}

// Names equal but for letter case, or but for the extension's, would end in
// one PNG: each picture keeps its own, the later ones numbered, never taking
// a name another picture gives.
TEST(ThumbsCommand, EveryPictureGetsItsOwnThumbnailFile) {
    TempDir in, out;
    // Told apart by their widths; listed as "b (2).jpg", "B.jpg", "b.JPG", "b.jpg".
    writeJpeg(in.file("b.jpg"), 400, 100);
    writeJpeg(in.file("b.JPG"), 300, 100);
    writeJpeg(in.file("B.jpg"), 200, 100);
    writeJpeg(in.file("b (2).jpg"), 100, 100);
    if (QDir(in.path()).entryList(QDir::Files).size() < 4)
        GTEST_SKIP() << "the file system does not tell letter cases apart";

    const CliRun r = thumbs({in.path(), "--size", "100", "--out", out.path()});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "4\n");
    const struct {
        const char* png;
        QSize size;
    } cases[] = {{"b (2).png", {100, 100}},
                 {"B.png", {100, 50}},
                 {"b (3).png", {100, 33}},
                 {"b (4).png", {100, 25}}};
    for (const auto& c : cases)
        EXPECT_EQ(QImage(out.file(c.png)).size(), c.size) << c.png;
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), 4);

    EXPECT_EQ(
        thumbnailFileNames({"a.jpg", "A.JPG", "a (2).jpg", "x.y.jpg", "X.Y.jpg", "a.jpg"}),
        (QStringList{"a.png", "A (3).png", "a (2).png", "x.y.png", "X.Y (2).png", "a (4).png"}));
}

TEST(ThumbsCommand, ReportsUnreadablePicturesAndBadArguments) {
    TempDir in;
    writeJpeg(in.file("a.jpg"), 40, 30);
    in.write("broken.jpg", "nope");
    const CliRun r = thumbs({in.path(), "--size", "64"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "1\n");
    EXPECT_TRUE(r.err.startsWith("broken.jpg: "));

    for (const QStringList& args : {QStringList{in.path()}, QStringList{"--size", "64"},
                                    QStringList{in.path(), "--size", "x"}})
        EXPECT_EQ(thumbs(args).code, 2) << args.join(' ').toStdString();
    // A folder that is not there is a missing file, not a wrong call.
    EXPECT_EQ(thumbs({in.path() + "/nix", "--size", "64"}).code, 1);
}

// An output folder that cannot be made: the run ends at once and says why.
TEST(ThumbsCommand, AnOutputFolderThatCannotBeMadeSaysWhy) {
    TempDir in;
    writeJpeg(in.file("a.jpg"), 40, 30);
    in.write("datei", "x");
    const struct {
        QString out;
        QString reason;
    } cases[] = {
        {in.file("datei"), "Unter diesem Namen liegt eine Datei."},
        {in.file("datei") + "/thumbs", "Ein Teil des Pfades ist kein Ordner."},
    };
    for (const auto& c : cases) {
        const CliRun r = thumbs({in.path(), "--size", "64", "--out", c.out});
        EXPECT_EQ(r.code, 1) << c.out.toStdString();
        EXPECT_EQ(r.err, "thumbs: " + c.out + " kann nicht angelegt werden. " + c.reason + "\n");
        EXPECT_TRUE(r.out.isEmpty()) << c.out.toStdString();
    }
    EXPECT_EQ(in.read("datei"), QByteArray("x"));
}
