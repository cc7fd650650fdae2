#pragma once
// Memory for large pictures. Internal to the imaging layer.

#include "core/result.h"

#include <QImage>

namespace triptona::imaging::detail {

// The one switch of the imaging layer's page tricks: whether large pictures
// get memory backed by huge pages. On, unless the environment variable
// TRIPTONA_HUGE_PAGES is 0 (the benchmark measures the decoding both ways).
// Read once.
bool hugePagesWanted();

// An uninitialised RGB32 picture of width x height. Large pictures on Linux get
// memory backed by huge pages where the system offers them (hugePagesWanted):
// a 20-megapixel picture otherwise costs some 20000 page faults at its first
// touch. Measured on a virtual machine: the first touch of 78 MB took 359 ms
// in 4 KiB pages and 5 ms in huge pages, and a whole decode of a
// 20-megapixel photo took a third of the time. A null image when the memory
// is not there.
QImage pictureBuffer(int width, int height);

// "Nicht genügend Arbeitsspeicher für W x H Pixel": a picture that could not be made.
Error outOfMemory(qint64 width, qint64 height);

} // namespace triptona::imaging::detail
