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
        // Only a regular file (a FIFO would block the thumbnail thread) whose
        // header stays within the bucket, as every stored thumbnail does.
        QFile file;
        if (!openRegularFile(file, thumbnailPath(path, b)).ok())
            continue;
        QImageReader reader(&file, "png");
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > b || size.height() > b)
            continue;
        // QImageReader::text() splits keys at their first colon, so the
        // "Thumb::" keys are read from the decoded image (a small PNG).
        const QImage image = reader.read();
        if (!image.isNull() && image.text(QString::fromLatin1(kUriKey)) == uri &&
            image.text(QString::fromLatin1(kMTimeKey)) == mtime)
            return image;
    }
    return {};
}

void ThumbnailCache::store(const QString& path, int bucket, const QImage& thumb) const {
    if (!enabled() || bucket == 0 || thumb.isNull())
        return;
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    const QString target = thumbnailPath(path, bucket);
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
    tagged.setText(QStringLiteral("Software"), QStringLiteral("Triptona"));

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
