#pragma once
// EXIF orientation: reading the tag from an APP1 segment and turning a picture
// upright by it. Internal to the imaging layer.

#include <QByteArrayView>
#include <QImage>

namespace triptona::imaging::detail {

// The orientation tag (1..8) of an APP1 payload ("Exif\0\0" and a TIFF block),
// or 1 when the payload is not EXIF, carries no tag or is malformed.
int exifOrientation(QByteArrayView app1);

// True for the orientations that exchange width and height (5..8).
inline bool swapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// The picture as it is meant to be seen, for an RGB32 image stored with the
// given orientation. Pure pixel moves, no resampling. Orientation 1 (or any
// value outside 2..8) returns the image unchanged. A null result means the
// new picture could not be allocated.
QImage applyOrientation(const QImage& stored, int orientation);

} // namespace triptona::imaging::detail
