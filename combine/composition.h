#pragma once
// The checks and compositions of the combined picture as plain functions on
// the workspace's files and the settings. They return what they found and the
// questions that decide how to go on; the caller asks them (the window through
// its message boxes, triptona-cli from its --yes option) and shows the
// messages. Failures (a file that cannot be read, a canvas that cannot be
// allocated) are thrown as Failure.

#include "combine/layout.h"
#include "core/result.h"
#include "core/scale.h"
#include "core/settings.h"
#include "imaging/imaging.h"
#include "imaging/picture_file.h"

#include <QString>

#include <array>
#include <functional>

namespace triptona::combine {

// The files the combination reads and writes: the three slot files and the
// combined file.
struct CombineFiles {
    std::array<QString, 3> slotFiles; // left, middle, right (indexed by index(Slot))
    QString combined;

    // The files of the workspace in workDir (core/workspace.h).
    static CombineFiles inWorkspace(const QString& workDir);
    const QString& slotFile(Slot slot) const {
        return slotFiles[static_cast<std::size_t>(index(slot))];
    }
};

// The presence check. In single-image mode the saved picture is the combined
// file, so that is what must exist; otherwise any slot file will do. Nothing
// found: the caller shows noSubImagesText().
struct Presence {
    int slotCount = 0;  // slot files present
    bool found = false; // there is something to show or combine
};
Presence findSubImages(const CombineFiles& files, Arrangement arrangement);

// The slot files as one composition uses them: each read whole once and
// probed from its bytes, which the drawing decodes again, so the checks and
// the picture see the same content and each file is opened once. A missing
// file is absent (its size not present, its PictureFile empty).
struct SlotFilesRead {
    SlotSizes sizes;
    std::array<imaging::PictureFile, 3> files;
};
SlotFilesRead readSlotFiles(const CombineFiles& files);

// The preflight on the files. In single-image mode only the combined file is
// probed (totalWidth and targetHeight are its size) and nothing is refused.
// Otherwise the slot files' sizes and the preflight's numbers; a slot
// picture beyond the pixel cap refuses and asks nothing, a picture too narrow
// for maxEdge refuses and still asks the height question.
struct Checked {
    bool single = false;
    SlotFilesRead read;     // not read in single-image mode
    Preflight numbers;      // in single-image mode only totalWidth and targetHeight
    QString refusal;        // shown to the user; the combination is refused
    QString heightQuestion; // asked when not empty; No refuses (a Yes cannot undo a refusal)

    bool refused() const { return !refusal.isEmpty(); }
};
Checked checkSubImages(const CombineFiles& files, Arrangement arrangement, int maxEdge);

// The layout of the arrangement (Row or Stacked) for sizes; refused with the
// size refusal's text when a part or the canvas would exceed the pixel cap.
Result<Layout> planComposition(Arrangement arrangement, const SlotSizes& sizes, bool equalise,
                               int targetHeight);

// The canvas of layout with every present part drawn from its slot file, on
// both cores. beforeDrawing runs once the canvas is allocated, before the
// parts take their time. Throws Failure when the canvas cannot be allocated
// or a part cannot be read; layout must have a size.
imaging::Picture drawComposition(const SlotFilesRead& read, const Layout& layout,
                                 const std::function<void()>& beforeDrawing = {});

// The scales of the composition's parts: each present part's rectangle on
// the canvas, with its view's calibration (carried in its slot file) times the
// factor the part was scaled by horizontally; 0 for a view without one. Empty
// when no view is calibrated.
PartScales compositionScales(const SlotFilesRead& read, const Layout& layout);

// Writes the combined file from canvas (the combined file's quality and
// smoothing), with the parts' scales in its metadata when one is calibrated.
Status writeCombinedFile(const imaging::Picture& canvas, const QString& file,
                         const PartScales& scales = {});

// After a composition the slot files may be deleted: true when there is one.
bool anySlotFile(const CombineFiles& files);
// Deletes the slot's file; a missing file or a failed deletion is not reported.
void deleteSlotFile(const CombineFiles& files, Slot slot);

} // namespace triptona::combine
