#include "browse/picturelist.h"
#include "tests/support/temp_dir.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace triptona::browse;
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
