#pragma once
// Makes one thumbnail: a picture scaled to fit a square, upright, decoded at
// the smallest DCT scale that still covers the square. Pure work on values,
// safe on any thread; it touches no program state.

#include "thumbnailcache.h"

#include "core/result.h"

#include <QImage>
#include <QString>

namespace triptona::browse {

// A thumbnail of the picture at path that fits pixelEdge x pixelEdge device
// pixels with its aspect ratio kept (smaller pictures stay at their size).
// With an enabled cache, a fresh cached thumbnail is used when its bucket holds
// pixelEdge, and a newly made one is stored at the bucket's size.
// Fails with the imaging layer's message for a file that cannot be decoded.
Result<QImage> makeThumbnail(const QString& path, int pixelEdge, const ThumbnailCache& cache = {});

// image scaled smoothly to fit edge x edge, never enlarged.
QImage fitInto(const QImage& image, int edge);

} // namespace triptona::browse
