#pragma once
// The freedesktop.org thumbnail cache shared with file managers and image
// viewers: PNG files named after the MD5 of the picture's file URI, in
// "normal" (128), "large" (256), "x-large" (512) and "xx-large" (1024) folders,
// each carrying the picture's URI and modification time in tEXt chunks, ours
// also a mark of the version that made them.
// Safe to use from several threads at once (no mutable state).

#include <QByteArray>
#include <QImage>
#include <QString>

namespace triptona::browse {

class ThumbnailCache {
public:
    // A cache that does nothing (lookups miss, stores are dropped).
    ThumbnailCache() = default;
    // A cache rooted at baseDir (the folder holding "normal", "large", ...).
    explicit ThumbnailCache(QString baseDir) : base_(std::move(baseDir)) {}
    // $XDG_CACHE_HOME/thumbnails, or ~/.cache/thumbnails when that is unset.
    static QString defaultBaseDir();
    static ThumbnailCache standard() { return ThumbnailCache(defaultBaseDir()); }

    bool enabled() const { return !base_.isEmpty(); }
    const QString& baseDir() const { return base_; }

    // The smallest bucket edge (128, 256, 512, 1024) that holds pixelEdge;
    // 0 when pixelEdge is larger than the largest bucket.
    static int bucketFor(int pixelEdge);
    // "normal", "large", "x-large", "xx-large" for the bucket edges above.
    static QString bucketFolder(int bucket);
    // The file URI of a local path as the cache names it (percent-encoded).
    static QByteArray uriOf(const QString& path);
    // Where the thumbnail of path lives in the given bucket.
    QString thumbnailPath(const QString& path, int bucket) const;

    // The cached thumbnail of path from the bucket or a larger one, provided
    // its Thumb::URI names path, its Thumb::MTime equals the picture's
    // modification time and it carries this version's mark (made from sRGB
    // pixels); a null image otherwise. Other programs' entries are not
    // trusted: they may show a tagged photo's colours unconverted.
    QImage lookup(const QString& path, int bucket) const;
    // Stores thumb (at most bucket x bucket) for path, with the mark. Written
    // to a temporary name and renamed, so readers never see half a file.
    // Another program's current entry for path is never replaced; a stale
    // one or ours is. Failures are silent: the cache is an optimisation only.
    void store(const QString& path, int bucket, const QImage& thumb) const;

private:
    // The PNG of an entry within the bucket's size; null when there is none.
    static QImage readEntry(const QString& entry, int bucket);
    // Whether the bucket holds another program's entry that is current for path.
    bool othersCurrentEntry(const QString& path, int bucket) const;

    QString base_;
};

// The image as PNG bytes, its text entries kept as tEXt chunks; empty when
// it cannot be encoded.
QByteArray encodePng(const QImage& image);

} // namespace triptona::browse
