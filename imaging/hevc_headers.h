#pragma once
// What a HEIF file's boxes state, read without decoding anything and before
// libheif reads them: how many boxes, items and references the file holds
// (libheif looks an item up by walking all of them, so its time grows with
// the square of their number), the sizes of its HEVC streams (their sequence
// parameter sets, in the hvcC decoder configurations of the meta box) and
// its grid items (pictures put together from tiles, as phones store their
// photos): their output sizes and the coded data their tiles have. libheif
// checks the sizes the ispe boxes state, but builds whatever size a stream
// or a grid announces, and a grid whose cells all name one coded tile: a
// file of a few hundred bytes can state 64 x 48 and make libheif allocate a
// picture of 100 megapixels, one of 36 KB a picture of 200. Internal to the
// imaging layer.

#include <QByteArray>
#include <QSize>

#include <functional>
#include <vector>

namespace triptona::imaging::detail {

// Up to length bytes of the file from offset; fewer where it ends.
using ReadAt = std::function<QByteArray(qint64 offset, qint64 length)>;

struct HeifGrid {
    // The output size from the grid's data (in the idat box or the file).
    QSize size;
    // The tiles it names (its dimg references) and the different items
    // among them.
    int tiles = 0;
    int distinctTiles = 0;
    // The bytes of the different tiles' coded data, in the file or the idat
    // box, counted once where their data overlap, and whether they do.
    qint64 codedBytes = 0;
    bool sharedData = false;
    // A tile's data are stored in a way not counted here (another
    // construction method); libheif refuses that itself.
    bool uncounted = false;
};

struct HeifBoxes {
    // Counted up to the limits below and a little beyond; a count above its
    // limit stops the walk.
    int topLevelBoxes = 0;
    // The items the file lists: the most entries its iinf, iloc and ipma
    // boxes hold (not their count fields, which libheif follows only as far
    // as the data go).
    qint64 items = 0;
    // The item references of the iref box.
    qint64 references = 0;
    // The boxes in the meta box, with those in its containers (iprp, ipco,
    // iref, dinf, ...) but without the item entries of iinf.
    qint64 metaBoxes = 0;
    // A box of the meta box that the walk reads whole and that is larger
    // than kMaxReadBoxBytes: its type and size.
    QByteArray oversizedBox;
    qint64 oversizedBytes = 0;

    // pic_width and pic_height in luma samples of every sequence parameter
    // set in every hvcC box of the meta box.
    std::vector<QSize> streams;
    // Every grid item, where its data could be read.
    std::vector<HeifGrid> grids;
};

// The program's limits of a HEIF file's boxes. Phones stay far below them: a
// 200-megapixel photo in tiles of 512 x 512 pixels has 768 tiles, each an
// item with a reference from the grid, and a few more items (thumbnail, EXIF,
// depth map) and boxes. libheif 1.15 read 2000 items in 0.3 s, 4000 in
// 1.4 s and 19,000 in 39 s.
inline constexpr int kMaxHeifTopLevelBoxes = 64;
inline constexpr qint64 kMaxHeifItems = 2048;
inline constexpr qint64 kMaxHeifReferences = 4096;
inline constexpr qint64 kMaxHeifMetaBoxes = 4096;
// The walk reads the boxes it needs whole (iinf, iloc, iref, ipma, idat, the
// decoder configurations); a phone's are a few kilobytes.
inline constexpr qint64 kMaxReadBoxBytes = 16 * 1024 * 1024;

// Walks the boxes of the HEIF file of `size` bytes that read gives; what
// cannot be read is passed over (libheif reports it when it reads the file).
HeifBoxes heifBoxes(const ReadAt& read, qint64 size);

} // namespace triptona::imaging::detail
