#pragma once
// What a file read by Qt's image readers must hold for the size its header
// announces. Every Qt reader allocates the announced size before it reads the
// pixels, and the BMP, GIF and XBM readers of Qt 6.4 hand back the picture
// they have when the data ends early, the rest black: a file of a few bytes
// announcing 16000 x 16000 pixels cost a gigabyte and came back "readable".
// These checks run before the reader is asked for pixels. Internal to the
// imaging layer.

#include <QByteArrayView>
#include <QIODevice>
#include <QSize>

#include <optional>

namespace triptona::imaging::detail {

// False when a file of `length` bytes starting with head cannot hold the
// pixels of `size` even at its format's best compression: uncompressed BMP
// needs every row; RLE BMP codes at most 255 pixels in 2 bytes (pixels its
// jump and end codes leave undefined do not count as held); GIF's LZW gives
// fewer than 4096 pixels for a 12-bit code, and its logical screen must be
// filled so; PNG's deflate at most 1032 bytes for one; the PBM/PGM/PPM, XPM
// and XBM formats need at least a byte or a bit per pixel. Other formats
// pass. The format is told from head, not from a name.
bool canHold(QByteArrayView head, qint64 length, QSize size);

// False when the image data of the file in device ends before the picture
// is complete, in the formats whose Qt reader would then return the picture
// anyway: a GIF whose first frame lacks the end of its data blocks (or whose
// blocks are too few for its screen), a RLE BMP that ends before its end
// marker or its last row, an XBM with fewer values than its rows need. head
// is the start of the device's data; the device is read from its start and
// its position is kept.
bool dataComplete(QIODevice& device, QByteArrayView head, QSize size);

// The largest canvas Qt's GIF reader can make of the first frame: the logical
// screen or the frame's extent, whichever is larger on each side. Qt's own
// size() of a malformed GIF can be far smaller than what it then allocates
// (a 25-byte file: 6440 x 59 reported, 6440 x 40198 decoded). Nothing when
// head is no GIF or the first frame is not within it.
std::optional<QSize> gifCanvasBound(QByteArrayView head);

} // namespace triptona::imaging::detail
