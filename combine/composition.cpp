/*
 * Runs the combination on the workspace's files. findSubImages decides whether there is anything
 * to show, and checkSubImages reads the slot files and runs the preflight, turning its numbers
 * into a refusal text or a height question. planComposition chooses the layout, drawComposition
 * fills a canvas from it, and compositionScales and writeCombinedFile carry the views'
 * calibrations into the saved file. The SlotFilesRead filled by the check is what the drawing and
 * the scales take, so each slot file is read once. Read and allocation failures are thrown as
 * Failure.
 */
#include "composition.h"

#include "imaging/metadata.h"

#include "combine/part_drawing.h"
#include "core/workspace.h"

#include <QFile>

#include <algorithm>

namespace triptona::combine {

CombineFiles CombineFiles::inWorkspace(const QString& workDir) {
    CombineFiles files;
    for (Slot slot : kAllSlots)
        files.slotFiles[static_cast<std::size_t>(index(slot))] = triptona::slotFile(workDir, slot);
    files.combined = triptona::combinedFile(workDir);
    return files;
}

Presence findSubImages(const CombineFiles& files, Arrangement arrangement) {
    Presence presence;
    // slotCount counts the existing slot files in every arrangement, but in single-image mode
    // found ignores it: with slot files and no combined file, found is false.
    for (const QString& file : files.slotFiles)
        if (fileExists(file))
            ++presence.slotCount;
    // In single-image mode the saved middle crop is the combined file and no
    // slot file is written, so that file is what there is to show.
    presence.found =
        arrangement == Arrangement::Single ? fileExists(files.combined) : presence.slotCount > 0;
    return presence;
}

SlotFilesRead readSlotFiles(const CombineFiles& files) {
    SlotFilesRead read;
    // One index walks sizes, files and slotFiles together in slot order. A missing file keeps its
    // default SlotSize (present false), which preflight counts as 0 by 0.
    for (std::size_t i = 0; i < read.sizes.size(); ++i) {
        if (!fileExists(files.slotFiles[i]))
            continue;
        // must throws, so a slot file that exists but cannot be read stops the check instead of
        // counting as absent.
        read.files[i] = must(imaging::readPictureFile(files.slotFiles[i]));
        const imaging::ProbeInfo& info = read.files[i].info;
        read.sizes[i] = {true, info.width, info.height, info.plainJpeg};
    }
    return read;
}

Checked checkSubImages(const CombineFiles& files, Arrangement arrangement, int maxEdge) {
    Checked checked;
    if (arrangement == Arrangement::Single) {
        checked.single = true;
        // Only the header is probed here; the preflight's other numbers stay 0, and nothing is
        // refused or asked.
        const imaging::ProbeInfo info = must(imaging::probe(files.combined));
        checked.numbers.totalWidth = info.width;
        checked.numbers.targetHeight = info.height;
        return checked;
    }
    checked.read = readSlotFiles(files);
    checked.numbers = preflight(checked.read.sizes, arrangement, maxEdge);
    const Preflight& p = checked.numbers;
    // A size refusal returns at once because preflight left its numbers at 0. The width refusal
    // and the height question can both be set.
    if (!p.sizeRefusal.isEmpty()) {
        checked.refusal = p.sizeRefusal;
        return checked;
    }
    if (p.widthRefused)
        checked.refusal = widthRefusalText(p.totalWidth, maxEdge);
    if (p.asksHeight)
        checked.heightQuestion = heightQuestionText(p.heightDifference);
    return checked;
}

Result<Layout> planComposition(Arrangement arrangement, const SlotSizes& sizes, bool equalise,
                               int targetHeight) {
    // Every arrangement other than Stacked takes the row layout; Stacked ignores equalise and
    // targetHeight.
    if (arrangement == Arrangement::Stacked)
        return stackedLayout(sizes);
    return rowLayout(sizes, equalise, targetHeight);
}

imaging::Picture drawComposition(const SlotFilesRead& read, const Layout& layout,
                                 const std::function<void()>& beforeDrawing) {
    // Only when every slot file vanished after the checks.
    if (layout.canvasWidth <= 0 || layout.canvasHeight <= 0)
        throw Failure(imaging::kEmptyImageMessage);
    imaging::Picture canvas = imaging::Picture::filled(layout.canvasWidth, layout.canvasHeight);
    // An empty canvas after a positive layout size means the allocation failed.
    if (canvas.isEmpty())
        throw Failure(noMemoryText());
    if (beforeDrawing)
        beforeDrawing();
    // On both cores; never more than one decoded part beside the canvas.
    must(drawParts(canvas, read.files, read.sizes, layout, kCompositionWorkers));
    return canvas;
}

PartScales compositionScales(const SlotFilesRead& read, const Layout& layout) {
    PartScales scales;
    bool any = false;
    for (std::size_t i = 0; i < layout.parts.size(); ++i) {
        const PartPlacement& part = layout.parts[i];
        // A part counts only when present in both the layout and the read files, keeping
        // rectangles and files in step.
        if (!part.present || !read.sizes[i].present)
            continue;
        const imaging::PictureFile& file = read.files[i];
        const double calibration = imaging::calibrationOf(
            imaging::readScales(file.bytes, file.info.width, file.info.height), file.info.width,
            file.info.height);
        any = any || calibration > 0;
        scales.push_back(
            {QRect(part.x, part.y, part.width, part.height),
             calibration > 0 ? resizedScale(calibration, file.info.width, part.width) : 0.0});
    }
    // Uncalibrated parts carry 0 while another part is calibrated; with none calibrated the list
    // is empty, so no scales are written.
    return any ? scales : PartScales{};
}

Status writeCombinedFile(const imaging::Picture& canvas, const QString& file,
                         const PartScales& scales) {
    return imaging::encodeToFile(
        canvas, file, {.quality = kCombinedQuality, .smoothing = kCombinedSmoothing}, scales);
}

bool anySlotFile(const CombineFiles& files) {
    return std::any_of(files.slotFiles.begin(), files.slotFiles.end(),
                       [](const QString& file) { return fileExists(file); });
}

void deleteSlotFile(const CombineFiles& files, Slot slot) { QFile::remove(files.slotFile(slot)); }

} // namespace triptona::combine
