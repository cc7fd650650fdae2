#pragma once
// The checks and compositions that run when the combined-image page opens:
// findSubImages, checkSubImages, then one of showSingleImage, composeRow and
// composeStacked, on the functions of composition.h. Their messages and
// questions go through Messages, the sizes to the status panels; the picture
// and how the view is to show it go to the combined document. Failures (a
// slot file that cannot be read, a combined file that cannot be written) are
// thrown as Failure and end the handler; run them inside runHandler.

#include "combine/combined_document.h"
#include "combine/composition.h"
#include "combine/layout.h"
#include "core/frame.h"
#include "imaging/imaging.h"

#include <array>
#include <functional>
#include <optional>

namespace triptona::combine {

// The results of the checks and of the last composition. One instance lives
// from program start to exit; the export reads leftPartWidth.
struct CombineState {
    int slotCount = 0;               // slot files present at the presence check
    bool subImagesFound = false;     // there is something to show or combine
    bool combineOk = false;          // the preflight passed (cleared by a size refusal)
    std::array<int, 3> slotWidths{}; // probed sizes; 0 for a missing slot file
    std::array<int, 3> slotHeights{};
    int totalWidth = 0;
    int maxHeight = 0;
    int minHeight = 0;
    int targetHeight = 0;
    int leftPartWidth = 0;        // x of the middle part in the picture the view shows
    bool equaliseHeights = false; // last answer of the row arrangement, never saved
};

class Combiner {
public:
    // Told of each slot whose file the deletion offer deleted: its view is to
    // drop its picture.
    using SlotDeletedFn = std::function<void(Slot)>;

    Combiner(AppContext& context, CombinedDocument& document, CombineState& state,
             SlotDeletedFn slotDeleted = {})
        : context_(context), document_(document), state_(state),
          slotDeleted_(std::move(slotDeleted)) {}

    // Presence check: counts the slot files. In single-image mode the saved
    // picture is CombinedFile, so that is what must exist. Shows
    // "Keine Teilbilder gefunden." when there is nothing.
    void findSubImages();
    // Preflight: probes the sizes, refuses a slot picture beyond the pixel cap
    // (and then checks nothing else), refuses a picture too narrow for maxEdge
    // (the output's longest side, see outputLimits), asks about
    // a large height difference (row arrangement) and sets combineOk, the
    // sizes, totalWidth, maxHeight, minHeight and targetHeight. leftPartWidth
    // is left alone: it belongs to the picture shown, which the checks do not
    // change.
    void checkSubImages(int maxEdge);
    // Shows CombinedFile unchanged with leftPartWidth 0, then offers the deletion.
    void showSingleImage();
    // Left, middle and right side by side, optionally at one common height.
    // Both compositions refuse with a message and clear combineOk, before
    // anything is decoded, when a part or the canvas would exceed the cap.
    void composeRow();
    // Left over right in a column, the middle one right of it, 1200 high.
    void composeStacked();

    // What opening the combined-image page runs once the start-up is over:
    // findSubImages; if found checkSubImages; if passed, the one composition
    // the settings choose.
    void combineOnPageOpen(int maxEdge);

private:
    CombineFiles files() const { return CombineFiles::inWorkspace(context_.state.folders.workDir); }
    // The slot files as the last check read them (once, then forgotten), or
    // read now when no check came before.
    SlotFilesRead takeCheckedRead();
    void composeLayout(const SlotFilesRead& read, const Result<Layout>& planned);
    // Writes CombinedFile; only when that succeeded does the view show the
    // canvas and leftPartWidth become the canvas's.
    void publish(imaging::Picture canvas, int leftPartWidth, const PartScales& scales);
    void showCombinedFileSize();
    // Asks whether to delete the slot files (No is the default), when there is one.
    void offerDeletion();

    AppContext& context_;
    CombinedDocument& document_;
    CombineState& state_;
    SlotDeletedFn slotDeleted_;
    std::optional<SlotFilesRead> checkedRead_;
};

} // namespace triptona::combine
