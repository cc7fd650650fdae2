#pragma once
// What a PNG read by Qt's PNG reader must hold for the size its header
// announces. Qt allocates the announced size before it reads the pixels: a
// file of a few bytes announcing 16000 x 16000 pixels would cost a gigabyte
// before libpng finds the data missing. This check runs before the reader is
// asked for pixels. Internal to the imaging layer.

#include <QByteArrayView>
#include <QSize>

namespace triptona::imaging::detail {

// False when a PNG of `length` bytes starting with head cannot hold the
// pixels of `size` even at deflate's best compression (at most 1032 bytes
// for one). Anything that is not a PNG header passes.
bool canHold(QByteArrayView head, qint64 length, QSize size);

} // namespace triptona::imaging::detail
