// Making thumbnails and the freedesktop thumbnail cache.
#include "browse/thumbnailcache.h"
#include "browse/thumbnailer.h"
#include "imaging/imaging.h"
#include "tests/support/fifo.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_fault.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include <cerrno>
#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::browse;
using triptona::test::TempDir;
using triptona::test::writeJpeg;

TEST(ThumbnailCache, BucketsAndNamesFollowTheThumbnailRules) {
    const struct {
        int edge;
        int bucket;
    } cases[] = {{1, 128},   {128, 128},  {129, 256},   {200, 256},
                 {300, 512}, {600, 1024}, {1024, 1024}, {1025, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ThumbnailCache::bucketFor(c.edge), c.bucket) << c.edge;

    const ThumbnailCache cache("/cache");
#ifdef Q_OS_WIN
    // An absolute path has a drive there, and the URI keeps it.
    EXPECT_EQ(cache.thumbnailPath("C:/Users/Jens/me.png", 128),
              "/cache/normal/3afb6785c9ec2fd0f599aadc33c0d903.png");
    EXPECT_EQ(ThumbnailCache::uriOf("C:/a b/ä.jpg"), QByteArray("file:///C:/a%20b/%C3%A4.jpg"));
#else
    // The freedesktop thumbnail standard's own example: MD5 of the file URI.
    EXPECT_EQ(cache.thumbnailPath("/home/jens/photos/me.png", 128),
              "/cache/normal/c6ee772d9e49320e97ec29a7eb5b1697.png");
    // Blanks and umlauts are percent-encoded in the URI.
    EXPECT_EQ(ThumbnailCache::uriOf("/a b/ä.jpg"), QByteArray("file:///a%20b/%C3%A4.jpg"));
#endif
    EXPECT_EQ(cache.thumbnailPath("/x/y.jpg", 1024).section('/', 2, 2), "xx-large");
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

// Every stored thumbnail fits its bucket; an entry whose header says more
// is not read (its size would be allocated first).
TEST(Thumbnailer, CacheEntryLargerThanItsBucketIsNotRead) {
    TempDir pictures;
    TempDir cacheDir;
    const ThumbnailCache cache(cacheDir.path() + "/thumbnails");
    const QString photo = pictures.file("photo.jpg");
    writeJpeg(photo, 1000, 500, Qt::darkCyan);
    const QString stored = cache.thumbnailPath(photo, 256);
    QDir().mkpath(QFileInfo(stored).absolutePath());
    QImage big(2000, 1000, QImage::Format_RGB32);
    big.fill(Qt::magenta);
    big.setText("Thumb::URI", QString::fromLatin1(ThumbnailCache::uriOf(photo)));
    big.setText("Thumb::MTime",
                QString::number(QFileInfo(photo).lastModified().toSecsSinceEpoch()));
    ASSERT_TRUE(big.save(stored, "PNG"));

    Result<QImage> thumb = makeThumbnail(photo, 200, cache);
    ASSERT_TRUE(thumb.ok()) << thumb.message().toStdString();
    EXPECT_EQ(thumb->size(), QSize(200, 100));
    EXPECT_NE(thumb->pixel(100, 50), QColor(Qt::magenta).rgb());
}

// A FIFO has no writer: neither a picture nor a cache entry that is one may
// hold up the thumbnail thread.
TEST(Thumbnailer, FifosAreNotWaitedOn) {
#ifdef Q_OS_UNIX
    TempDir pictures;
    TempDir cacheDir;
    const ThumbnailCache cache(cacheDir.path() + "/thumbnails");
    const QString fifo = pictures.file("x.jpg");
    test::makeFifo(fifo);
    const auto ofFifo = test::finishesWithin(std::chrono::seconds(5), fifo,
                                             [&] { return makeThumbnail(fifo, 200, cache); });
    ASSERT_TRUE(ofFifo.has_value());
    ASSERT_FALSE(ofFifo->ok());
    EXPECT_TRUE(ofFifo->message().contains("ist keine gewöhnliche Datei"))
        << ofFifo->message().toStdString();

    const QString photo = pictures.file("photo.jpg");
    writeJpeg(photo, 400, 200);
    const QString entry = cache.thumbnailPath(photo, 256);
    QDir().mkpath(QFileInfo(entry).absolutePath());
    test::makeFifo(entry);
    const auto cached = test::finishesWithin(std::chrono::seconds(5), entry,
                                             [&] { return makeThumbnail(photo, 200, cache); });
    ASSERT_TRUE(cached.has_value());
    ASSERT_TRUE(cached->ok()) << cached->message().toStdString();
    EXPECT_EQ(cached->value().size(), QSize(200, 100));
#else
    GTEST_SKIP() << test::kNoFifos;
#endif
}

TEST(Thumbnailer, CacheThatCannotBeWrittenIsIgnored) {
    TempDir pictures;
    TempDir cacheDir;
    cacheDir.write("thumbnails", "a file where the folder should be");
    const QString photo = pictures.file("photo.jpg");
    writeJpeg(photo, 400, 400);
    Result<QImage> thumb =
        makeThumbnail(photo, 100, ThumbnailCache(cacheDir.path() + "/thumbnails"));
    ASSERT_TRUE(thumb.ok());
    EXPECT_EQ(thumb->size(), QSize(100, 100));
}

namespace {
// A photo-like picture: smooth colour gradients with a few soft-edged discs.
QImage photoLike(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb(40 + x * 160 / width, 60 + y * 140 / height,
                                200 - (x + y) * 120 / (width + height)));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor colours[] = {QColor(210, 180, 140), QColor(90, 70, 50), QColor(230, 230, 220)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        p.drawEllipse(QPoint(width * (i + 1) / 4, height / 2), width / 7, height / 4);
    }
    return image;
}
// The cache is written through the program's writer: owner only, and a store
// that fails keeps the entry that was there, without a word.
TEST(ThumbnailCache, AFailedStoreKeepsTheOldEntry) {
    TempDir pictures;
    TempDir cacheDir;
    const ThumbnailCache cache(cacheDir.path() + "/thumbnails");
    const QString photo = pictures.file("photo.jpg");
    writeJpeg(photo, 300, 200);
    QImage thumb(128, 85, QImage::Format_RGB32);
    thumb.fill(Qt::red);
    cache.store(photo, 128, thumb);
    const QString stored = cache.thumbnailPath(photo, 128);
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray old = file.readAll();
    file.close();
#ifdef Q_OS_UNIX // Windows files carry no such permission bits
    EXPECT_EQ(QFile::permissions(stored) & 0x7077,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif

    thumb.fill(Qt::blue);
    {
        const test::WriteFault full(WriteStep::Write, ENOSPC);
        cache.store(photo, 128, thumb);
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), old);
    EXPECT_EQ(QDir(QFileInfo(stored).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(),
              1);
}

// Entries without this version's mark may show a tagged photo's colours
// unconverted: they are not trusted. Another program's current entry is left
// byte for byte; our older entries and stale ones are replaced.
TEST(ThumbnailCache, OnlyMarkedEntriesAreTrustedAndOthersAreKept) {
    TempDir pictures;
    TempDir cacheDir;
    const ThumbnailCache cache(cacheDir.path() + "/thumbnails");
    const QString photo = pictures.file("photo.jpg");
    writeJpeg(photo, 300, 200, Qt::darkCyan);
    const QString entry = cache.thumbnailPath(photo, 128);
    const QString mtime = QString::number(QFileInfo(photo).lastModified().toSecsSinceEpoch());
    const QString uri = QString::fromLatin1(ThumbnailCache::uriOf(photo));
    struct Case {
        const char* name;
        const char* software;
        QString mtime;
        bool kept;
    } cases[] = {
        {"a file manager's current entry", "GNOME::ThumbnailFactory", mtime, true},
        {"a file manager's stale entry", "GNOME::ThumbnailFactory", "1", false},
        {"ours, from before the colours were converted", "Triptona", mtime, false},
    };
    for (const Case& c : cases) {
        QImage foreign(128, 85, QImage::Format_RGB32);
        foreign.fill(Qt::magenta);
        foreign.setText("Thumb::URI", uri);
        foreign.setText("Thumb::MTime", c.mtime);
        foreign.setText("Software", c.software);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(entry).absolutePath()));
        ASSERT_TRUE(foreign.save(entry, "PNG"));
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        const Result<QImage> thumb = makeThumbnail(photo, 128, cache);
        ASSERT_TRUE(thumb.ok()) << c.name;
        EXPECT_NE(thumb->pixel(64, 40), QColor(Qt::magenta).rgb()) << c.name;
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll() == before, c.kept) << c.name;
        file.close();
        if (!c.kept) {
            // Replaced by a marked entry, which the next lookup trusts.
            EXPECT_EQ(QImage(entry).text("Triptona::Thumbnail"), "sRGB 1") << c.name;
            EXPECT_FALSE(cache.lookup(photo, 128).isNull()) << c.name;
        }
    }
}

} // namespace

TEST(Thumbnailer, ProgressivePreviewMatchesAFullDecode) {
    TempDir dir;
    const QString path = dir.file("progressive.jpg");
    QImageWriter writer(path, "jpg");
    writer.setProgressiveScanWrite(true);
    writer.setQuality(92);
    ASSERT_TRUE(writer.write(photoLike(1600, 1200)));

    imaging::DecodeOptions full;
    full.minEdge = 100;
    imaging::DecodeOptions preview = full;
    preview.preview = true;
    const Result<imaging::Picture> a = imaging::decode(path, full);
    const Result<imaging::Picture> b = imaging::decode(path, preview);
    ASSERT_TRUE(a.ok() && b.ok());
    ASSERT_EQ(a->image().size(), QSize(200, 150));
    ASSERT_EQ(b->image().size(), QSize(200, 150));
    int worst = 0;
    qint64 sum = 0;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb p = a->image().pixel(x, y), q = b->image().pixel(x, y);
            for (int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                worst = std::max(worst, std::abs(d));
                sum += std::abs(d);
            }
        }
    // On average below one level; only sharp colour edges differ visibly
    // (subsampled colour at this scale would need its lowest AC terms too).
    EXPECT_LE(double(sum) / (200 * 150 * 3), 1.0);
    EXPECT_LE(worst, 96);

    // Cut after the first scans: the preview still shows it, a full decode refuses.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    dir.write("cut.jpg", f.read(f.size() * 6 / 10));
    EXPECT_TRUE(imaging::decode(dir.path() + "/cut.jpg", preview).ok());
    EXPECT_FALSE(imaging::decode(dir.path() + "/cut.jpg", full).ok());
}
