#include "thumbnailer.h"

#include "imaging/imaging.h"

namespace triptona::browse {

QImage fitInto(const QImage& image, int edge) {
    if (image.isNull() || edge <= 0 || (image.width() <= edge && image.height() <= edge))
        return image;
    return image.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

Result<QImage> makeThumbnail(const QString& path, int pixelEdge, const ThumbnailCache& cache) {
    const int bucket = cache.enabled() ? ThumbnailCache::bucketFor(pixelEdge) : 0;
    if (bucket > 0) {
        const QImage cached = cache.lookup(path, bucket);
        if (!cached.isNull())
            return fitInto(cached, pixelEdge);
    }

    // With a bucket to fill, decode for the bucket's edge so the stored
    // thumbnail serves every cell size up to it.
    const int decodeEdge = bucket > 0 ? bucket : pixelEdge;
    imaging::DecodeOptions options;
    options.minEdge = decodeEdge;
    options.preview = true;
    Result<imaging::Picture> picture = imaging::decode(path, options);
    if (!picture.ok())
        return picture.error();
    const QImage scaled = fitInto(picture->image(), decodeEdge);
    if (bucket > 0)
        cache.store(path, bucket, scaled);
    return bucket > 0 ? fitInto(scaled, pixelEdge) : scaled;
}

} // namespace triptona::browse
