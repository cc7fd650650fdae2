#pragma once
// TIFF through libtiff (the output of focus-stacking programs and scanners)
// and HEIF/HEIC through libheif (phone photos): probe and decode from a
// device (a file or bytes in memory; the libraries never open a path, so a
// Windows path of any characters reaches them as bytes). Internal to the
// imaging layer; imaging.h's probe and decode choose them by content.

#include "core/result.h"
#include "imaging/imaging.h"

#include <QByteArrayView>
#include <QIODevice>

namespace triptona::imaging::detail {

// "II*\0" or "MM\0*" (and the BigTIFF signatures).
bool looksLikeTiff(QByteArrayView head);
// Width, height (upright) and profile from the first page's directory; the
// pixel data is not read, only checked to lie within the file and to be able
// to hold the pixels. Refuses what the decode would refuse before reading
// pixels: kinds it has no conversion for, too many blocks, a decoding that
// would not fit beside the picture into the memory the cap allows.
Result<ProbeInfo> probeTiff(QIODevice& device);
// The first page, 8 or 16 bits per channel (16 bits rounded to 8), grey or
// RGB with or without alpha (laid onto white), its ICC profile converted to
// sRGB, turned upright by its orientation tag. Other kinds libtiff's RGBA
// reader knows (palette, YCbCr, CMYK, 1-bit) come through that reader.
// Beside the picture it holds one block's stored bytes and one decoded row
// or tile (a strip or tile on the RGBA reader's path), never a second picture.
Result<Picture> decodeTiff(QIODevice& device, const DecodeOptions& options);

// An ISO base media file whose type box names a HEIF brand (heic, heix,
// mif1, ...).
bool looksLikeHeif(QByteArrayView head);
// The primary image's size as it is shown (rotation and mirroring applied),
// from the file's boxes; nothing is decoded.
Result<ProbeInfo> probeHeif(QIODevice& device);
// The primary image as stored to be shown, its ICC profile or colour
// description converted to sRGB. With options.minEdge the embedded thumbnail
// is decoded instead when it covers minEdge on both sides.
Result<Picture> decodeHeif(QIODevice& device, const DecodeOptions& options);

} // namespace triptona::imaging::detail
