#include "browse/picturelist.h"
#include "tests/support/byte_names.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

using namespace triptona::browse;
using namespace triptona;
using triptona::test::TempDir;

// The original view lists every type the program reads, the output view the
// stored JPEGs; neither lists folders, pipes or other files.
TEST(PictureList, ListsFilesOfTheListingsTypesInAnyCase) {
    TempDir dir;
    for (const char* name :
         {"a.JPG", "b.jpeg", "c.png", "f.jpg", "G.Jpg", "h.jpg.txt", "i.JPEG", "j.HEIC", "k.heif",
          "l.tif", "m.TIFF", "n.jpe", "o.gif", "p.bmp", "q.webp", "jpg"})
        dir.write(name, "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir("d"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("e.jpg"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("e2.heic"));
#ifdef Q_OS_UNIX
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path() + "/r.jpg").constData(), 0644), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.path() + "/s.tif").constData(), 0644), 0);
#endif

    const struct {
        const char* name;
        bool original;
        bool stored;
    } cases[] = {{"a.JPG", true, true},   {"b.jpeg", true, true},  {"c.png", true, false},
                 {"d", false, false},     {"e.jpg", false, false}, {"e2.heic", false, false},
                 {"f.jpg", true, true},   {"G.Jpg", true, true},   {"h.jpg.txt", false, false},
                 {"i.JPEG", true, true},  {"j.HEIC", true, false}, {"k.heif", true, false},
                 {"l.tif", true, false},  {"m.TIFF", true, false}, {"n.jpe", true, false},
                 {"o.gif", false, false}, {"p.bmp", false, false}, {"q.webp", false, false},
                 {"jpg", false, false},   {"r.jpg", false, false}, {"s.tif", false, false}};
    for (const auto& c : cases) {
        const QFileInfo entry(dir.path() + "/" + c.name);
        EXPECT_EQ(isListedPicture(entry), c.original) << c.name;
        EXPECT_EQ(isListedPicture(entry, Listing::Stored), c.stored) << c.name;
    }

    // Sorted by name without regard to letter case.
    EXPECT_EQ(listPictures(dir.dirText()),
              (QStringList{"a.JPG", "b.jpeg", "c.png", "f.jpg", "G.Jpg", "i.JPEG", "j.HEIC",
                           "k.heif", "l.tif", "m.TIFF", "n.jpe"}));
    EXPECT_EQ(listPictures(dir.dirText(), Listing::Stored),
              (QStringList{"a.JPG", "b.jpeg", "f.jpg", "G.Jpg", "i.JPEG"}));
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
    EXPECT_EQ(countUnnamedPictures(d), 4);                  // b, c, d and the link f
    EXPECT_EQ(countUnnamedPictures(d, Listing::Stored), 3); // b, c and f: d is a PNG
    EXPECT_EQ(countUnnamedPictures(dir.dirText()), 4);
    EXPECT_EQ(countUnnamedPictures(d + "/missing"), 0);
    EXPECT_EQ(countUnnamedPictures(QString()), 0);
#else
    GTEST_SKIP() << test::kNoByteNames;
#endif
}
