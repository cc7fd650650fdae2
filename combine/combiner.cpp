#include "combiner.h"

#include "combine/part_drawing.h"

#include <QFile>

#include <algorithm>

namespace triptona::combine {

SlotSizes Combiner::probeSlotFiles() const {
    SlotSizes sizes;
    for (Slot slot : kAllSlots) {
        const QString file = context_.state.slotFile(slot);
        SlotSize& size = sizes[static_cast<std::size_t>(index(slot))];
        if (!fileExists(file))
            continue;
        const imaging::ProbeInfo info = must(imaging::probe(file));
        size = {true, info.width, info.height, info.plainJpeg};
    }
    return sizes;
}

void Combiner::findSubImages() {
    int count = 0;
    for (Slot slot : kAllSlots)
        if (fileExists(context_.state.slotFile(slot)))
            ++count;
    state_.slotCount = count;
    // In single-image mode the saved middle crop is the combined file and no
    // slot file is written, so that file is what there is to show.
    if (context_.state.settings.arrangement == Arrangement::Single)
        state_.subImagesFound = fileExists(context_.state.combinedFile());
    else
        state_.subImagesFound = count > 0;
    if (!state_.subImagesFound)
        context_.messages.information(noSubImagesText());
}

void Combiner::checkSubImages(int maxEdge) {
    state_.combineOk = true;
    const Settings& settings = context_.state.settings;
    if (settings.arrangement == Arrangement::Single) {
        const imaging::ProbeInfo info = must(imaging::probe(context_.state.combinedFile()));
        state_.totalWidth = info.width;
        state_.targetHeight = info.height;
        return;
    }

    const SlotSizes sizes = probeSlotFiles();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        state_.slotWidths[i] = sizes[i].width;
        state_.slotHeights[i] = sizes[i].height;
    }
    const Preflight p = preflight(sizes, settings.arrangement, maxEdge);
    // leftPartWidth stays with the picture shown until a composition replaces it.
    state_.totalWidth = p.totalWidth;
    state_.maxHeight = p.maxHeight;
    state_.minHeight = p.minHeight;
    state_.targetHeight = p.targetHeight;

    if (!p.sizeRefusal.isEmpty()) {
        state_.combineOk = false;
        context_.messages.information(p.sizeRefusal);
        return;
    }
    if (p.widthRefused) {
        state_.combineOk = false;
        context_.messages.information(widthRefusalText(p.totalWidth, maxEdge));
    }
    // Asked even after a refusal; a Yes cannot undo it.
    if (p.asksHeight && !context_.messages.confirm(heightQuestionText(p.heightDifference)))
        state_.combineOk = false;
}

void Combiner::showSingleImage() {
    context_.status.showPictureSize(state_.totalWidth, state_.targetHeight);
    {
        BusyCursor busy(context_.frame);
        // The saved middle crop, or a picture the save stored there (never
        // stamped again).
        const QString file = context_.state.combinedFile();
        const bool stored = must(imaging::probe(file)).exportMark;
        document_.setRead(must(imaging::decode(file)), stored);
        views_.setCombinedFitMode(true);
        views_.repaintCombined();
    }
    // The single picture has no left part: its copyright starts at the left edge.
    state_.leftPartWidth = 0;
    showCombinedFileSize();
    offerDeletion();
}

void Combiner::composeRow() {
    const int difference = state_.maxHeight - state_.minHeight;
    switch (equaliseStep(difference, context_.state.settings.alwaysEqualiseHeights)) {
    case EqualiseStep::Keep: break;
    case EqualiseStep::Equalise: state_.equaliseHeights = true; break;
    case EqualiseStep::Ask:
        state_.equaliseHeights = context_.messages.confirm(equaliseQuestionText());
        break;
    }
    context_.status.showPictureSize(state_.totalWidth, state_.targetHeight);
    const SlotSizes sizes = probeSlotFiles();
    composeLayout(sizes, rowLayout(sizes, state_.equaliseHeights, state_.targetHeight));
}

void Combiner::composeStacked() {
    context_.status.showPictureSize(state_.totalWidth, state_.targetHeight);
    const SlotSizes sizes = probeSlotFiles();
    composeLayout(sizes, stackedLayout(sizes));
}

void Combiner::combineOnPageOpen(int maxEdge) {
    findSubImages();
    if (!state_.subImagesFound)
        return;
    checkSubImages(maxEdge);
    if (!state_.combineOk)
        return;
    switch (context_.state.settings.arrangement) {
    case Arrangement::Single: showSingleImage(); break;
    case Arrangement::Row: composeRow(); break;
    case Arrangement::Stacked: composeStacked(); break;
    }
}

void Combiner::composeLayout(const SlotSizes& sizes, const Result<Layout>& planned) {
    // Refused before anything is decoded or allocated: a part or the canvas
    // would exceed the pixel cap.
    if (!planned.ok()) {
        state_.combineOk = false;
        context_.messages.information(planned.message());
        return;
    }
    const Layout& layout = *planned;
    // Only when every slot file vanished after the checks.
    if (layout.canvasWidth <= 0 || layout.canvasHeight <= 0)
        throw Failure(imaging::kEmptyImageMessage);
    imaging::Picture canvas;
    {
        BusyCursor busy(context_.frame);
        canvas = imaging::Picture::filled(layout.canvasWidth, layout.canvasHeight);
        if (canvas.isEmpty())
            throw Failure(QStringLiteral("Nicht genügend Arbeitsspeicher"));
        // The busy cursor shows before the parts take the time.
        context_.frame.processEvents();
        std::array<QString, 3> files;
        for (Slot slot : kAllSlots)
            files[static_cast<std::size_t>(index(slot))] = context_.state.slotFile(slot);
        // On both cores; never more than one decoded part beside the canvas.
        must(drawParts(canvas, files, sizes, layout, kCompositionWorkers));
    }
    publish(std::move(canvas), layout.leftPartWidth);
}

void Combiner::publish(imaging::Picture canvas, int leftPartWidth) {
    const QString file = context_.state.combinedFile();
    Status written;
    {
        BusyCursor busy(context_.frame);
        written = imaging::encodeToFile(
            canvas, file, {.quality = kCombinedQuality, .smoothing = kCombinedSmoothing});
    }
    // A combined file that could not be written must not pass unnoticed, and
    // the sub-images must not be offered for deletion while it is missing. The
    // view keeps the picture the file still holds, so a later save does not
    // export a picture that was never stored.
    must(written);
    views_.setCombinedFitMode(false);
    document_.setComposition(canvas);
    views_.setCombinedFitMode(true);
    views_.repaintCombined();
    state_.leftPartWidth = leftPartWidth;
    canvas = {};
    showCombinedFileSize();
    offerDeletion();
}

void Combiner::showCombinedFileSize() {
    // The picture the combined file was just written from or read into: its
    // size is the file's, without reading the file again.
    const imaging::Picture& picture = document_.picture();
    context_.status.showPictureSize(picture.width(), picture.height());
}

void Combiner::offerDeletion() {
    const bool anySlotFile = std::any_of(kAllSlots.begin(), kAllSlots.end(), [this](Slot slot) {
        return fileExists(context_.state.slotFile(slot));
    });
    if (!anySlotFile)
        return;
    // Enter keeps the sub-images: deleting them cannot be undone.
    if (!context_.messages.confirm(deletionQuestionText(), DefaultButton::No))
        return;
    for (Slot slot : kAllSlots) {
        // A missing file or a failed deletion is not reported.
        QFile::remove(context_.state.slotFile(slot));
        views_.clearSlotView(slot);
        context_.frame.showSlotState(slot, SlotState::NotLoaded);
    }
}

} // namespace triptona::combine
