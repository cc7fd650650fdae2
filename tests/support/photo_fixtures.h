#pragma once
// Small TIFF and HEIF files made in code for the imaging tests: TIFFs written
// with libtiff, HEIFs encoded with libheif's HEVC encoder where the build has
// one (the Windows build decodes only; its tests of encoded HEIFs skip).

#include <QByteArray>
#include <QImage>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace triptona::test {

struct TiffLayout {
    int width = 8;
    int height = 6;
    int bits = 8;    // 8 or 16 (or 32 with floatSamples)
    int samples = 3; // 1 grey, 2 grey + extra, 3 RGB, 4 RGB + extra (CMYK: 4, 5 with extra)
    int extra = 2;   // the extra sample's kind: 1 associated alpha, 2 unassociated, 0 unspecified
    int photometric = 2; // PHOTOMETRIC_RGB; 0 min-is-white, 1 min-is-black, 3 palette, 5 CMYK
    bool planes = false; // each sample in strips of its own (planar configuration 2)
    int compression = 1; // COMPRESSION_NONE; 5 LZW, 8 Deflate, 32773 PackBits
    int predictor = 1;   // 2: horizontal differencing (LZW, Deflate)
    int rowsPerStrip = 2;
    int tile = 0; // > 0: tiles of tile x tile pixels instead of strips
    int orientation = 1;
    bool floatSamples = false;
    QByteArray icc;
    // A second page of another size after the first.
    bool secondPage = false;
    // The samples of pixel (x, y), in the file's bits (the first `samples` used).
    std::function<std::array<uint32_t, 4>(int x, int y)> pixel = [](int x, int y) {
        return std::array<uint32_t, 4>{uint32_t(x * 30), uint32_t(y * 40), 200, 255};
    };
};

// The TIFF file's bytes; fails the test (and returns empty) when libtiff refuses.
QByteArray writeTiff(const TiffLayout& layout);

// A little-endian TIFF of one directory put together tag by tag, for files
// no writer makes: strips that share their bytes, a million tiles, sizes the
// data cannot hold. The block bytes lie at kRawTiffData; the arrays of the
// entries follow them, the directory comes last.
inline constexpr uint32_t kRawTiffData = 8;
struct RawTiff {
    QByteArray data;
    std::map<int, std::vector<uint16_t>> shorts; // tag: SHORT values
    std::map<int, std::vector<uint32_t>> longs;  // tag: LONG values
    QByteArray bytes() const;
};

struct HeifOptions {
    int quality = 90;
    bool alpha = false;
    int orientation = 1; // as EXIF's (and libheif's heif_orientation) 1..8
    QByteArray icc;      // stored as the image's ICC profile when not empty
    // An nclx colour description instead: colour primaries, transfer
    // characteristics (ITU-T H.273 codes).
    std::optional<std::pair<int, int>> nclx;
    // Encoded as the primary image's thumbnail, fitted into thumbnailBox.
    std::optional<QImage> thumbnail;
    int thumbnailBox = 0;
};

// A HEIF file put together box by box around coded tiles that libheif's
// encoder made (libheif writes no grids): the primary image a grid of
// columns x rows cells of the tile's size, cell i showing tile item
// i % codedTiles. Files of kinds no phone writes are made from it: cells that
// share a coded tile or whose tiles share their bytes, files of very many items.
struct HeifGrid {
    QImage tile; // RGB32, the picture of every coded tile
    int columns = 2;
    int rows = 2;
    int codedTiles = 4;
    // Every tile item's data are the same bytes of the file.
    bool sharedData = false;
    // When above 0: every tile's coded data cut to this many bytes.
    int tileBytes = 0;
    // Further items ("mime", no picture), each with a byte of data of its own.
    int extraItems = 0;
    // Further boxes: "free" boxes after the media data, "free" properties in
    // ipco, "cdsc" references from the grid to the first tile.
    int extraTopLevelBoxes = 0;
    int extraProperties = 0;
    int extraReferences = 0;
    // The length of the grid item's name (0: none).
    int nameBytes = 0;
};

// Whether this build of libheif can encode HEVC.
bool canEncodeHeif();
// The HEIC file's bytes of image (RGB32 or ARGB32), or empty when the build
// cannot encode (canEncodeHeif()).
QByteArray writeHeif(const QImage& image, const HeifOptions& made = {});
// The file of grid, or empty when the build cannot encode.
QByteArray writeHeifGrid(const HeifGrid& grid);

} // namespace triptona::test
