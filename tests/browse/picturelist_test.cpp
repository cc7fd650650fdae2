#include "browse/picturelist.h"
#include "tests/support/byte_names.h"
#include "tests/support/temp_dir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace triptona::browse;
using namespace triptona;
using triptona::test::TempDir;

TEST(PictureList, ListsOnlyFilesEndingInJpgInAnyCase) {
    TempDir dir;
    for (const char* name : {"a.JPG", "b.jpeg", "c.png", "f.jpg", "G.Jpg", "h.jpg.txt", "i.JPEG"})
        dir.write(name, "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir("d"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("e.jpg"));

    const struct {
        const char* name;
        bool listed;
    } cases[] = {{"a.JPG", true}, {"b.jpeg", false},    {"c.png", false},
                 {"d", false},    {"e.jpg", false},     {"f.jpg", true},
                 {"G.Jpg", true}, {"h.jpg.txt", false}, {"i.JPEG", false}};
    for (const auto& c : cases)
        EXPECT_EQ(isListedPicture(QFileInfo(dir.path() + "/" + c.name)), c.listed) << c.name;

    // Sorted by name without regard to letter case.
    EXPECT_EQ(listPictures(dir.dirText()), (QStringList{"a.JPG", "f.jpg", "G.Jpg"}));
}

TEST(PictureList, NoDirectoryListsNothing) {
    TempDir dir;
    dir.write("a.jpg", "x");
    EXPECT_TRUE(listPictures(dir.path() + "/missing").isEmpty());
    EXPECT_TRUE(listPictures(dir.path() + "/a.jpg").isEmpty());
    EXPECT_TRUE(listPictures(QString()).isEmpty());
}

// Qt leaves a name that is not valid UTF-8 out of every listing and cannot
// open it; such pictures are counted instead, so the user learns of them.
TEST(PictureList, PicturesWithNamesThatAreNotUtf8AreCounted) {
#ifdef Q_OS_UNIX
    TempDir dir;
    const QString d = dir.path();
    for (const QByteArray name :
         {"a.jpg", "b\xff.jpg", "c\xe4.JPG", "d\xff.png", "r\xef\xbf\xbd.jpg", "s\xff.jpg.txt"})
        ASSERT_TRUE(test::writeByteNamed(d, name, "x")) << name.toStdString();
    ASSERT_EQ(::mkdir(test::bytePath(d, "e\xff.jpg").constData(), 0755), 0);
    // A link counts as what it leads to, as for the listed pictures.
    ASSERT_EQ(::symlink("a.jpg", test::bytePath(d, "f\xff.jpg").constData()), 0);
    ASSERT_EQ(::symlink("missing.jpg", test::bytePath(d, "g\xff.jpg").constData()), 0);

    // U+FFFD itself is a valid character in a name.
    EXPECT_EQ(listPictures(dir.dirText()), (QStringList{"a.jpg", "r\uFFFD.jpg"}));
    EXPECT_EQ(countUnnamedPictures(d), 3); // b, c and the link f
    EXPECT_EQ(countUnnamedPictures(dir.dirText()), 3);
    EXPECT_EQ(countUnnamedPictures(d + "/missing"), 0);
    EXPECT_EQ(countUnnamedPictures(QString()), 0);
#else
    GTEST_SKIP() << test::kNoByteNames;
#endif
}
