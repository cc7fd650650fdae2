#pragma once
// The picture sizes a HEIF file announces besides its ispe boxes, read
// without decoding anything: the sizes of its HEVC streams (their sequence
// parameter sets, in the hvcC decoder configurations of the meta box) and the
// output sizes of its grid items. libheif checks the sizes the ispe boxes
// state, but builds whatever size a stream or a grid announces: a file of a
// few hundred bytes can state 64 x 48 and make libheif allocate a picture of
// 100 megapixels. Internal to the imaging layer.

#include <QIODevice>
#include <QSize>

#include <vector>

namespace triptona::imaging::detail {

struct AnnouncedSizes {
    // pic_width and pic_height in luma samples of every sequence parameter
    // set in every hvcC box of the meta box.
    std::vector<QSize> streams;
    // The output size of every grid item (a picture put together from
    // tiles, as phones store their photos), from its data in the idat box
    // or the file.
    std::vector<QSize> grids;
};

// The sizes a HEIF file's boxes and streams announce beyond its ispe boxes;
// what cannot be read is passed over (libheif reports it when decoding).
AnnouncedSizes announcedSizes(QIODevice& device);

} // namespace triptona::imaging::detail
