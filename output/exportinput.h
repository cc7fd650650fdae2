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

// The export of input from memory (renderExport on its parts).
inline Result<RenderedExport> renderExport(const ExportInput& input) {
    return renderExport(input.picture, input.probedWidth, input.probedHeight, input.params);
}

} // namespace triptona::output
