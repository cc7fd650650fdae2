#pragma once
// The imaging layer: a picture type and value-based operations on it. Every
// operation returns a new picture or an error with a readable message; none
// changes its input. Usable without a window (needs only QtGui for QImage).

#include "core/filewriter.h"
#include "core/result.h"
#include "imaging/colour.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <vector>

namespace triptona::imaging {

// The message every operation gives for an empty picture.
inline const QString kEmptyImageMessage = QStringLiteral("Input image is empty");

// A full-resolution 24-bit colour picture, or empty. Cheap to copy (shared
// pixels, copied on write). Pixels are held as QImage::Format_RGB32.
class Picture {
public:
    Picture() = default;
    // Converts the image to the layer's pixel format; a null image gives an empty picture.
    static Picture fromImage(const QImage& image);
    // A white picture of w x h pixels (w, h > 0).
    static Picture filled(int width, int height, QRgb colour = qRgb(255, 255, 255));

    bool isEmpty() const { return image_.isNull(); }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }
    const QImage& image() const { return image_; }
    QImage& mutableImage() { return image_; }

private:
    QImage image_;
};

struct ProbeInfo {
    int width = 0; // as the picture is meant to be seen (EXIF orientation applied)
    int height = 0;
    qint64 bytes = 0; // file length
    // A JPEG stored as it is seen (no EXIF turning): decodeInto writes it
    // straight into the target, with no picture of its own.
    bool plainJpeg = false;
    // A JPEG whose comment is kExportMark: written by the save's export.
    bool exportMark = false;
    // The embedded colour profile and what the decode does with it.
    ProfileReport profile;
};

// Pictures with more pixels than this are refused before any allocation.
// 2^28 pixels (268 megapixels, about 1 GiB as RGB32) admits every camera photo.
inline constexpr qint64 kDefaultPixelCap = qint64(1) << 28;

// Whether a picture of width x height pixels stays within maxPixels. The
// product is never formed, so any 64-bit sides may be asked; a negative side
// never fits, a side of 0 always does.
bool fitsPixelCap(qint64 width, qint64 height, qint64 maxPixels = kDefaultPixelCap);
// "64000 x 64000 Pixel; höchstens 268 Megapixel": the size in a refusal by the cap.
QString sizeBeyondCapText(qint64 width, qint64 height, qint64 maxPixels = kDefaultPixelCap);

// A size in 64 bits, for sizes computed before they are checked.
struct PixelSize {
    qint64 width = 0;
    qint64 height = 0;
};

// The file name extensions (lower case, without the dot) of the picture types
// the program reads and lists as photos: jpg jpeg jpe heic heif tif tiff png.
// The reader is chosen by content; the extensions only say what to offer.
const QStringList& readableExtensions();

// Sets up Qt's image readers on the calling thread, the program's main thread
// at its start: their allocation limit, and the image format plugins Qt
// loads at their first use. Loaded first on a worker thread, the plugins made
// a Windows program crash now and then at its exit, after its work was done.
// Decoding works without the call; both fronts make it.
void setUpReaders();

// Width, height and length in bytes from the header alone (reads only the
// first part of the file, never the image data). A JPEG header is read through
// a window of at most 64 KiB; segments it does not need (XMP, thumbnails) are
// passed over by seeking. A PNG's chunk headers are walked to its end, as the
// decode walks them, so that both refuse the same damaged files. A missing or
// unopenable file fails with the platform's German file-open message naming
// the file.
Result<ProbeInfo> probe(const QString& path);
Result<ProbeInfo> probeMemory(QByteArrayView data);

struct DecodeOptions {
    // 0: full size. Otherwise the smallest DCT scale (1/8 .. 8/8) whose result
    // still covers this edge on both sides is used (thumbnails).
    int minEdge = 0;
    qint64 maxPixels = kDefaultPixelCap;
    // JPEGs of more scans are refused ("JPEG-Datei hat zu viele Scans (mehr
    // als 100)"), counted in the file's markers before any scan is decoded.
    // Cameras and encoders write about ten (libjpeg's standard progression
    // ten for colour, six for grey); libjpeg-turbo's own fuzzers stop at 100.
    int maxScans = 100;
    // Thumbnails: at the 1/8 scale a progressive JPEG is decoded from its first
    // DC scans (all but at most the lowest bit of each DC value) and the rest
    // of the file is not decoded (only read for its scan count): a fraction
    // of the work, pixels on average within one level of a full decode; sharp
    // edges of subsampled colour come out a little softer. A file cut short
    // after those scans still decodes.
    bool preview = false;
};

// Decodes by content: JPEG through libjpeg-turbo, TIFF through libtiff (8
// and 16 bits per channel, 16 rounded to 8; the first page), HEIF/HEIC
// through libheif (the primary image; for thumbnails its embedded thumbnail
// when that covers minEdge), PNG through Qt's PNG reader (16 bits rounded to
// 8). Any other content (BMP, GIF, an icon, ...) is no readable picture,
// whatever its name, in the probe too. The result is upright (EXIF orientation
// applied). A truncated or corrupt JPEG is an error, never a half-grey picture.
// CMYK and YCCK JPEGs (inverted when an Adobe marker says so) become RGB;
// 12-bit JPEGs are refused. A file too short to hold the picture its header
// announces (a JPEG with less than two bits per 8 x 8 block for its first
// scan, one bit for a progressive DC scan) is refused on the header, by the
// probe too, before anything is allocated.
Result<Picture> decode(const QString& path, const DecodeOptions& options = {});
Result<Picture> decodeMemory(QByteArrayView data, const DecodeOptions& options = {});
// probeMemory and decodeMemory for the bytes of the file at path, read whole:
// failures are worded as probe(path) and decode(path) word them, naming the
// file. A caller that wants the size and the picture reads the file once, and
// both describe the same content.
Result<ProbeInfo> probeFileBytes(QByteArrayView data, const QString& path);
Status decodeFileBytesInto(QByteArrayView data, const QString& path, QImage& target,
                           const DecodeOptions& options = {});
Result<Picture> decodeFileBytes(QByteArrayView data, const QString& path,
                                const DecodeOptions& options = {});
// Decodes path at full size (options.minEdge and preview are not used) into
// target, an RGB32 image of the upright picture's size, for example a view of
// one rectangle of a larger picture (QImage over its memory; target is written
// through bits()). A JPEG that needs no turning is decoded into target's rows
// with no picture of its own; anything else is decoded as by decode() and
// copied. A picture of another size is an error. After an error target's
// pixels are undefined.
Status decodeInto(const QString& path, QImage& target, const DecodeOptions& options = {});

// One of the program's own bitmaps (the state pictures of its data folder),
// through Qt's BMP reader alone: a regular file of at most 1 MiB with a
// picture of at most 1024 x 1024 pixels. Anything else, and any file that
// is not a BMP, gives an error naming the file.
Result<Picture> decodeBitmap(const QString& path);

// The resolution of the colour (chroma) channels against the brightness.
enum class Chroma {
    ByQuality, // full at quality 100, half in both directions (4:2:0) below
    Full,      // 4:4:4
    Half,      // 4:2:0
};

struct EncodeOptions {
    int quality = 100;       // 1..100
    int smoothing = 0;       // libjpeg smoothing_factor 0..100
    QByteArray comment = {}; // written as a JPEG comment (COM marker) when not empty
    Chroma chroma = Chroma::ByQuality;
    // Huffman tables made for this picture (a second pass over its
    // coefficients): the same picture in fewer bytes, still baseline.
    bool optimizeCoding = false;
};

// The comment the save's export writes into the combined file: a picture
// that carries it was reduced and stamped already.
inline constexpr char kExportMark[] = "Triptona: gespeichertes Bild";

// Baseline JPEG, 24-bit colour, no metadata. Quality 100 (the workspace's
// intermediate files) keeps full chroma resolution (4:4:4); lower qualities
// use libjpeg's default 4:2:0.
Result<QByteArray> encode(const Picture& picture, const EncodeOptions& options = {});
// Writes the JPEG to path, replacing the file whole or not at all; a failure
// names the file and the reason (core/filewriter.h).
Status encodeToFile(const Picture& picture, const QString& path, const EncodeOptions& options = {});
// Writes bytes to path, replacing the file whole or not at all (the
// program's one file writer, core/filewriter.h).
using triptona::writeFileAtomically;

// Resamples to exactly width x height (both > 0) with a smooth filter.
Result<Picture> resample(const Picture& picture, int width, int height);

// Rotates by degrees, positive counter-clockwise, onto white. Multiples of 90
// are exact and lossless; other angles grow into the bounding box. A result
// beyond the pixel cap is refused before anything is allocated.
Result<Picture> rotate(const Picture& picture, double degrees);
// The size rotate() gives a width x height picture (both >= 0): the bounding
// box of the turned corners widened to whole pixels, computed in 64 bits.
PixelSize rotatedSize(int width, int height, double degrees);

// Copies the rectangle (left, top, right, bottom in picture pixels) into a new
// picture of width x height. width or height 0 means the source's full size;
// all four coordinates 0 mean the whole source. Right and bottom are
// exclusive. The rectangle is normalised and clipped to the source; uncovered
// pixels of the new picture are white. A rectangle left without pixels (a
// click without a drag, or wholly beside the picture) is an error, so the
// caller keeps its picture.
Result<Picture> copyRect(const Picture& picture, int width, int height, int left, int top,
                         int right, int bottom);

// Copies part onto canvas with its top-left corner at (x, y), pixel for pixel;
// what falls outside the canvas is cut.
Result<Picture> place(const Picture& canvas, const Picture& part, int x, int y);

// Draws one line of text in the system's default dialog font at 8 pt, black on
// an opaque white box of the text's size, top-left at (x, y); clipped at the edge.
// The font is set to 11 pixels (8 pt at 96 dpi) whatever the screen. Needs a
// QGuiApplication (fails with a message without one).
Result<Picture> drawText(const Picture& picture, int x, int y, const QString& text);
// Width in pixels of the line that drawText draws for text. Needs a
// QGuiApplication, as drawText does.
Result<int> textWidth(const QString& text);

// Width and height in pixels of the box drawText fills for text.
Result<QSize> textSize(const QString& text);

// A scale bar: an opaque white box (it reads on light and dark backgrounds
// alike, as the copyright stamp does) holding the label in drawText's font
// and a black bar below it.
struct ScaleBarShape {
    QRect box;
    QRect bar;      // exactly the bar's pixels
    QPoint labelAt; // top-left of the label's text box
    QString label;
    bool operator==(const ScaleBarShape&) const = default;
};
// Draws each shape; what falls outside the picture is cut. Needs a
// QGuiApplication, as drawText does.
Result<Picture> drawScaleBars(const Picture& picture, const std::vector<ScaleBarShape>& bars);

// Sharpens the whole picture; strength 2 is what the program uses. Unsharp
// mask over the 3 x 3 neighbourhood: p + strength / 2 * (p - mean of the 8
// neighbours); strength 0 or below returns the picture unchanged.
Result<Picture> sharpen(const Picture& picture, int strength = 2);

} // namespace triptona::imaging
