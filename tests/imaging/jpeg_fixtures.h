#pragma once
// Small JPEG files made in code for the imaging tests: written with libjpeg
// directly where the layer's own encoder cannot make them (CMYK, progressive,
// custom scan scripts), then cut or patched by the tests.

#include <QByteArray>
#include <QImage>

#include <optional>

namespace triptona::test {

enum class JpegKind {
    Baseline,
    Progressive,             // libjpeg's standard progression
    ProgressiveWithRestarts, // the same with a restart marker after every MCU row
    ThousandsOfScans,        // every coefficient band refined bit by bit: 2112 scans
    Cmyk,                    // plain CMYK, no Adobe marker
    InvertedCmyk,            // CMYK stored inverted, with an Adobe marker (Photoshop)
    Ycck,                    // YCCK with an Adobe marker
    Arithmetic,              // sequential, arithmetic coding instead of Huffman codes
};

// Encodes an RGB picture (quality 95, 4:4:4) as the given kind.
QByteArray writeJpeg(const QImage& image, JpegKind kind);

// A flat grey picture (every sample 128) of width x height as a JPEG put
// together byte by byte, so that any size is made at once. One scan gives a
// baseline file of exactly two bits per 8 x 8 block (a one-bit DC code and a
// one-bit end-of-block code); more scans give a progressive file: a DC scan of
// one bit per block, then AC scans of end-of-band runs, a few bytes each,
// spread over the 63 bands with successive approximation (at most 883
// scans). With acScanFirst the first scan is an AC scan, which the format
// forbids: coefficients cannot be refined before their DC value is sent.
QByteArray flatGreyJpeg(int width, int height, int scans = 1, bool acScanFirst = false);

// Offset of the entropy-coded data of the first scan (just after the first
// SOS segment), or -1.
qsizetype firstScanData(const QByteArray& jpeg);

// A picture of 8 x 8 blocks in distinct colours, so that every place in it
// can be told apart and JPEG keeps the colours nearly exact.
QImage blockPicture(int blocksWide, int blocksHigh);

// Offset of the first marker FF code after SOI, or -1.
qsizetype findMarker(const QByteArray& jpeg, unsigned char code);

// The JPEG with an APP1 EXIF segment right after SOI carrying the orientation tag.
QByteArray withOrientation(const QByteArray& jpeg, int orientation, bool bigEndian);

// Largest difference of any colour channel between two pictures of one size,
// or nothing when the sizes differ.
std::optional<int> maxChannelDifference(const QImage& a, const QImage& b);

} // namespace triptona::test
