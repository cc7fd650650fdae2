#pragma once
// Everything the size-limited export of the combined picture depends on.

#include "export.h"

#include "imaging/imaging.h"

namespace triptona::output {

struct ExportInput {
    imaging::Picture picture; // the combined view's picture (empty when none)
    int probedWidth = 0;      // size read from the combined file's header
    int probedHeight = 0;
    ExportParams params;
};

// What an export was made for: the picture by its identity instead of its
// pixels, and everything else the export depends on. Exports of inputs with
// equal keys are the same bytes. (The quality steps and the encoder's
// settings are the export's own constants, the same for every export.)
struct ExportKey {
    // QImage::cacheKey(): another picture, or any change of the pixels (every
    // write detaches), gives another key.
    qint64 picture = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;
    int probedWidth = 0;
    int probedHeight = 0;
    ExportParams params; // the limits; stamped when the copyright is not empty
    bool operator==(const ExportKey&) const = default;
};
ExportKey exportKey(const ExportInput& input);

// An export made earlier (the forecast's), with what it was made for.
struct MadeExport {
    ExportKey madeFor;
    RenderedExport rendered;
};

// The export of input from memory (renderExport on its parts). An earlier
// export made for exactly this input is taken as it is instead of searching
// the quality again.
Result<RenderedExport> renderExport(const ExportInput& input, const MadeExport* earlier = nullptr);

// renderExport and withOwnerData, then on Written the target holds the
// result, replaced whole; on every other outcome and on failure the target is
// left exactly as it was. Returns the outcome with the bytes written. A
// reduced size beyond the pixel cap (an edge limit above 16384) is refused
// before anything is allocated.
Result<RenderedExport> exportPicture(const ExportInput& input, const QString& targetPath,
                                     const MadeExport* earlier = nullptr,
                                     const imaging::OwnerData& owner = {});

} // namespace triptona::output
