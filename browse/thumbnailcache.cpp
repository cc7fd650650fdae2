#include "thumbnailcache.h"

#include "core/filewriter.h"
#include "core/readfile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QUrl>

#include <array>

namespace triptona::browse {

namespace {

constexpr std::array<int, 4> kBuckets{128, 256, 512, 1024};

const char* const kUriKey = "Thumb::URI";
const char* const kMTimeKey = "Thumb::MTime";
const char* const kSizeKey = "Thumb::Size";
const char* const kSoftwareKey = "Software";
const char* const kSoftware = "Triptona";
// Our mark on the thumbnails of this version: made from pixels converted to
// sRGB. Entries without it (other programs', or ours from before) may hold
// the unconverted colours of a tagged photo.
const char* const kMarkKey = "Triptona::Thumbnail";
const char* const kMark = "sRGB 1";

// Modification time as the cache stores it: whole seconds since the epoch.
QString mtimeText(const QFileInfo& info) {
    return QString::number(info.lastModified().toSecsSinceEpoch());
}

} // namespace

QString ThumbnailCache::defaultBaseDir() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty() || !QDir::isAbsolutePath(cache))
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/thumbnails");
}

int ThumbnailCache::bucketFor(int pixelEdge) {
    for (int bucket : kBuckets)
        if (pixelEdge <= bucket)
            return bucket;
    return 0;
}

QString ThumbnailCache::bucketFolder(int bucket) {
    switch (bucket) {
    case 128: return QStringLiteral("normal");
    case 256: return QStringLiteral("large");
    case 512: return QStringLiteral("x-large");
    case 1024: return QStringLiteral("xx-large");
    default: return {};
    }
}

QByteArray ThumbnailCache::uriOf(const QString& path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
}

QString ThumbnailCache::thumbnailPath(const QString& path, int bucket) const {
    const QByteArray md5 = QCryptographicHash::hash(uriOf(path), QCryptographicHash::Md5).toHex();
    return base_ + QLatin1Char('/') + bucketFolder(bucket) + QLatin1Char('/') +
           QString::fromLatin1(md5) + QStringLiteral(".png");
}

QImage ThumbnailCache::lookup(const QString& path, int bucket) const {
    if (!enabled() || bucket == 0)
        return {};
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    const QString uri = QString::fromLatin1(uriOf(path));
    const QString mtime = mtimeText(info);
    for (int b : kBuckets) {
        if (b < bucket)
            continue;
        const QImage image = readEntry(thumbnailPath(path, b), b);
        if (!image.isNull() && image.text(QString::fromLatin1(kUriKey)) == uri &&
            image.text(QString::fromLatin1(kMTimeKey)) == mtime &&
            image.text(QString::fromLatin1(kMarkKey)) == QLatin1String(kMark))
            return image;
    }
    return {};
}

QImage ThumbnailCache::readEntry(const QString& entry, int bucket) {
    // Only a regular file (a FIFO would block the thumbnail thread) whose
    // header stays within the bucket, as every stored thumbnail does.
    QFile file;
    if (!openRegularFile(file, entry).ok())
        return {};
    QImageReader reader(&file, "png");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > bucket || size.height() > bucket)
        return {};
    // QImageReader::text() splits keys at their first colon, so the
    // "Thumb::" keys are read from the decoded image (a small PNG).
    return reader.read();
}

bool ThumbnailCache::othersCurrentEntry(const QString& path, int bucket) const {
    const QImage image = readEntry(thumbnailPath(path, bucket), bucket);
    return !image.isNull() &&
           image.text(QString::fromLatin1(kSoftwareKey)) != QLatin1String(kSoftware) &&
           image.text(QString::fromLatin1(kUriKey)) == QString::fromLatin1(uriOf(path)) &&
           image.text(QString::fromLatin1(kMTimeKey)) == mtimeText(QFileInfo(path));
}

void ThumbnailCache::store(const QString& path, int bucket, const QImage& thumb) const {
    if (!enabled() || bucket == 0 || thumb.isNull())
        return;
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    const QString target = thumbnailPath(path, bucket);
    // Another program's entry for this very picture is left as it is; a
    // stale one is replaced, as the cache's rules ask of every program.
    if (othersCurrentEntry(path, bucket))
        return;
    const QString folder = QFileInfo(target).absolutePath();
    if (!QDir().mkpath(folder))
        return;
    // The cache holds private file names: owner only, as the cache's rules ask.
    QFile::setPermissions(folder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QImage tagged = thumb;
    tagged.setText(QString::fromLatin1(kUriKey), QString::fromLatin1(uriOf(path)));
    tagged.setText(QString::fromLatin1(kMTimeKey), mtimeText(info));
    tagged.setText(QString::fromLatin1(kSizeKey), QString::number(info.size()));
    tagged.setText(QString::fromLatin1(kSoftwareKey), QString::fromLatin1(kSoftware));
    tagged.setText(QString::fromLatin1(kMarkKey), QString::fromLatin1(kMark));

    const QByteArray png = encodePng(tagged);
    if (png.isEmpty())
        return;
    (void)replaceFile(target, png, {QFileDevice::ReadOwner | QFileDevice::WriteOwner});
}

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace triptona::browse
