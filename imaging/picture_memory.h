#pragma once
// Memory for large pictures. Internal to the imaging layer.

#include "core/result.h"

#include <QImage>

#include <thread>

namespace triptona::imaging::detail {

// An uninitialised RGB32 picture of width x height. Large pictures on Linux get
// memory backed by huge pages where the system offers them: a 20-megapixel
// picture otherwise costs some 20000 page faults at its first touch, which
// measured about a third of libjpeg's own decoding time, and filling a
// 16-megapixel canvas took longer than decoding a part into it. A null image
// when the memory is not there.
QImage pictureBuffer(int width, int height);

// Fresh memory costs its first touch: the kernel zeroes each page as the
// decoder reaches it, some 15 % of a 20-megapixel decode measured beside
// djpeg (which streams rows and never holds the picture). For large pictures
// the returned thread asks the kernel to provide the pages ahead of the writer
// (MADV_POPULATE_WRITE prepares pages without changing their content), so
// that the zeroing runs on another core. It touches no pixel; join it before
// the image goes. Without the call (older kernels, other systems) it is not
// started and the pages arrive on first touch.
std::thread prefaultInBackground(QImage& image);

// "Nicht genügend Arbeitsspeicher für W x H Pixel": a picture that could not be made.
Error outOfMemory(qint64 width, qint64 height);

} // namespace triptona::imaging::detail
