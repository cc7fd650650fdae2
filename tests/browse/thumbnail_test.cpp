// Making thumbnails and the freedesktop thumbnail cache.
#include "browse/thumbnailcache.h"
#include "browse/thumbnailer.h"
#include "tests/browse/browse_fakes.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::browse;
using triptona::test::TempDir;
using triptona::test::writeJpeg;

TEST(ThumbnailCache, BucketsAndNamesFollowTheThumbnailRules) {
    const struct {
        int edge;
        int bucket;
    } cases[] = {{1, 128}, {128, 128}, {129, 256}, {200, 256}, {300, 512}, {600, 1024}, {1024, 1024},
                 {1025, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailCache::bucketFor(c.edge), c.bucket) << c.edge;

    // The example of the thumbnail specification: MD5 of the file URI.
    const ThumbnailCache cache("/cache");
    EXPECT_EQ(cache.thumbnailPath("/home/jens/photos/me.png", 128),
              "/cache/normal/c6ee772d9e49320e97ec29a7eb5b1697.png");
    EXPECT_EQ(cache.thumbnailPath("/x/y.jpg", 1024).section('/', 2, 2), "xx-large");
    // Blanks and umlauts are percent-encoded in the URI.
    EXPECT_EQ(ThumbnailCache::uriOf("/a b/ä.jpg"), QByteArray("file:///a%20b/%C3%A4.jpg"));
}

TEST(ThumbnailCache, DefaultFollowsXdgCacheHome) {
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", "/somewhere/cache");
    EXPECT_EQ(ThumbnailCache::defaultBaseDir(), "/somewhere/cache/thumbnails");
    qputenv("XDG_CACHE_HOME", saved);
}

TEST(Thumbnailer, FitsTheSquareUprightAndKeepsTheAspect) {
    TempDir dir;
    const QString wide = dir.file("wide.jpg");
    writeJpeg(wide, 1600, 1200);
    const QString small = dir.file("small.jpg");
    writeJpeg(small, 60, 40);

    Result<QImage> thumb = makeThumbnail(wide, 200);
    ASSERT_TRUE(thumb.ok()) << thumb.message().toStdString();
    EXPECT_EQ(thumb->size(), QSize(200, 150));
    // Smaller pictures are not enlarged.
    EXPECT_EQ(makeThumbnail(small, 200)->size(), QSize(60, 40));
}

TEST(Thumbnailer, UnreadablePicturesFailWithAMessage) {
    TempDir dir;
    dir.write("text.jpg", "this is no picture");
    const QString good = dir.file("good.jpg");
    writeJpeg(good, 800, 600);
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    dir.write("half.jpg", f.read(f.size() / 2));

    for (const char* name : {"text.jpg", "half.jpg", "missing.jpg"}) {
        Result<QImage> thumb = makeThumbnail(dir.path() + "/" + name, 128);
        EXPECT_FALSE(thumb.ok()) << name;
        EXPECT_FALSE(thumb.message().isEmpty()) << name;
    }
}

TEST(Thumbnailer, CacheRoundTripAndStaleEntries) {
    TempDir pictures;
    TempDir cacheDir;
    const ThumbnailCache cache(cacheDir.path() + "/thumbnails");
    const QString photo = pictures.file("photo.jpg");
    writeJpeg(photo, 1000, 500, Qt::darkCyan);

    // First use stores a PNG at the bucket's size with the URI and MTime tags.
    Result<QImage> first = makeThumbnail(photo, 200, cache);
    ASSERT_TRUE(first.ok());
    EXPECT_EQ(first->size(), QSize(200, 100));
    const QString stored = cache.thumbnailPath(photo, 256);
    ASSERT_TRUE(stored.contains("/thumbnails/large/"));
    const QImage png(stored);
    EXPECT_EQ(png.text("Thumb::URI"), QString::fromLatin1(ThumbnailCache::uriOf(photo)));
    EXPECT_EQ(png.text("Thumb::MTime"),
              QString::number(QFileInfo(photo).lastModified().toSecsSinceEpoch()));
    EXPECT_EQ(png.text("Thumb::Size"), QString::number(QFileInfo(photo).size()));
    EXPECT_EQ(png.size(), QSize(256, 128));
    // Nothing else is left in the folder (no temporary files).
    EXPECT_EQ(QDir(QFileInfo(stored).absolutePath()).entryList(QDir::Files).size(), 1);

    // Second use reads the cache: mark the stored pixels to see it.
    QImage marked = png.convertToFormat(QImage::Format_RGB32);
    marked.fill(Qt::magenta);
    for (const QString& key : png.textKeys())
        marked.setText(key, png.text(key));
    ASSERT_TRUE(marked.save(stored, "PNG"));
    Result<QImage> second = makeThumbnail(photo, 200, cache);
    ASSERT_TRUE(second.ok());
    EXPECT_EQ(second->pixel(100, 50), QColor(Qt::magenta).rgb());

    // A changed picture (other modification time) makes the entry stale.
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QFileInfo(photo).lastModified().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    file.close();
    Result<QImage> third = makeThumbnail(photo, 200, cache);
    ASSERT_TRUE(third.ok());
    EXPECT_NE(third->pixel(100, 50), QColor(Qt::magenta).rgb());
}

TEST(Thumbnailer, CacheThatCannotBeWrittenIsIgnored) {
    TempDir pictures;
    TempDir cacheDir;
    cacheDir.write("thumbnails", "a file where the folder should be");
    const QString photo = pictures.file("photo.jpg");
    writeJpeg(photo, 400, 400);
    Result<QImage> thumb = makeThumbnail(photo, 100, ThumbnailCache(cacheDir.path() + "/thumbnails"));
    ASSERT_TRUE(thumb.ok());
    EXPECT_EQ(thumb->size(), QSize(100, 100));
}
