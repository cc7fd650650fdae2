#pragma once
// Drawing the parts of a composition into its canvas: each present part is
// decoded (DCT-scaled where it will be reduced, straight into the canvas where
// it keeps its size), brought to its placement's size and copied into its own
// rectangle of the canvas. Parts may be drawn on
// worker threads: the rectangles of a layout do not overlap, and a worker
// touches no state but its part and its rectangle.

#include "combine/layout.h"
#include "core/result.h"
#include "imaging/imaging.h"
#include "imaging/picture_file.h"

#include <QString>

#include <array>

namespace triptona::combine {

// The threads composition uses: the calling thread and one helper, the
// executor's composition lane (core/executor.h), never more.
inline constexpr int kCompositionWorkers = 2;

// Decodes file for a part placed at placement: DCT-scaled to the smallest size
// that still covers the placement when it will be reduced, else at full size.
Result<imaging::Picture> decodePart(const imaging::PictureFile& file, const SlotSize& source,
                                    const PartPlacement& placement);

// Draws every present part of layout into canvas (canvas must have the
// layout's size), on `workers` threads (>= 1; the calling thread is one of
// them, the others are jobs of the executor's composition lane, which may
// start late or not at all when the lane is busy: the calling thread then
// draws their parts). A part whose slot file has its placed size is decoded straight into
// the canvas; of the other parts, each holding its decoded picture until it is
// drawn, only one is drawn at a time, so the memory needed beside the canvas
// is never more than one part's, whatever the number of workers. The pixels do
// not depend on the number of workers. The first failure in slot order is
// returned with the message the decoding or resampling gave; the canvas is
// then incomplete.
// The parts come from files as read (imaging::readPictureFile), decoded from
// their bytes: a slot file is not read again for drawing.
Status drawParts(imaging::Picture& canvas, const std::array<imaging::PictureFile, 3>& files,
                 const SlotSizes& sizes, const Layout& layout, int workers);

} // namespace triptona::combine
