#pragma once
// The checks and compositions that run when the combined-image page opens:
// findSubImages, checkSubImages, then one of showSingleImage, composeRow and
// composeStacked. Their messages and questions go through Messages; the views
// they fill are reached through CombineViews, which the main window implements.
// Failures (a slot file that cannot be read, a combined file that cannot be
// written) are thrown as Failure and end the handler; run them inside runHandler.

#include "combine/combined_document.h"
#include "combine/layout.h"
#include "core/frame.h"
#include "imaging/imaging.h"

#include <array>

namespace triptona::combine {

// What the combination needs of the main window's views. The combined
// picture itself goes to the combined document, which the view shows.
class CombineViews {
public:
    virtual ~CombineViews() = default;
    // Fit-to-window on (whole picture scaled into the view) or off (own size).
    virtual void setCombinedFitMode(bool fit) = 0;
    virtual void repaintCombined() = 0;
    // The slot's view drops its picture and shows nothing.
    virtual void clearSlotView(Slot slot) = 0;
};

// Views that show nothing (the command-line tool).
class NullCombineViews : public CombineViews {
public:
    void setCombinedFitMode(bool) override {}
    void repaintCombined() override {}
    void clearSlotView(Slot) override {}
};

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
    Combiner(AppContext& context, CombineViews& views, CombinedDocument& document,
             CombineState& state)
        : context_(context), views_(views), document_(document), state_(state) {}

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
    SlotSizes probeSlotFiles() const;
    void composeLayout(const SlotSizes& sizes, const Result<Layout>& planned);
    // Writes CombinedFile; only when that succeeded does the view show the
    // canvas and leftPartWidth become the canvas's.
    void publish(imaging::Picture canvas, int leftPartWidth);
    void showCombinedFileSize();
    // Asks whether to delete the slot files (No is the default), when there is one.
    void offerDeletion();

    AppContext& context_;
    CombineViews& views_;
    CombinedDocument& document_;
    CombineState& state_;
};

} // namespace triptona::combine
