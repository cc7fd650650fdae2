#include "combiner.h"

#include "imaging/metadata.h"

namespace triptona::combine {

void Combiner::findSubImages() {
    const Presence presence = combine::findSubImages(files(), context_.state.settings.arrangement);
    state_.slotCount = presence.slotCount;
    state_.subImagesFound = presence.found;
    if (!state_.subImagesFound)
        context_.messages.information(noSubImagesText());
}

void Combiner::checkSubImages(int maxEdge) {
    state_.combineOk = true;
    Checked checked =
        combine::checkSubImages(files(), context_.state.settings.arrangement, maxEdge);
    checkedRead_.reset();
    const Preflight& p = checked.numbers;
    state_.totalWidth = p.totalWidth;
    state_.targetHeight = p.targetHeight;
    if (checked.single)
        return;

    for (std::size_t i = 0; i < checked.read.sizes.size(); ++i) {
        state_.slotWidths[i] = checked.read.sizes[i].width;
        state_.slotHeights[i] = checked.read.sizes[i].height;
    }
    // leftPartWidth stays with the picture shown until a composition replaces it.
    state_.maxHeight = p.maxHeight;
    state_.minHeight = p.minHeight;

    checkedRead_ = std::move(checked.read);
    if (checked.refused()) {
        state_.combineOk = false;
        context_.messages.information(checked.refusal);
    }
    // Asked even after a width refusal; a Yes cannot undo it.
    if (!checked.heightQuestion.isEmpty() && !context_.messages.confirm(checked.heightQuestion))
        state_.combineOk = false;
}

void Combiner::showSingleImage() {
    context_.status.showPictureSize(state_.totalWidth, state_.targetHeight);
    {
        BusyCursor busy(context_.frame);
        // The saved middle crop, or a picture the save stored there (never
        // stamped again).
        const imaging::PictureFile file =
            must(imaging::readPictureFile(context_.state.combinedFile()));
        document_.setRead(must(imaging::decodePictureFile(file)), file.info.exportMark,
                          imaging::readScales(file.bytes, file.info.width, file.info.height));
        document_.setFitMode(true);
        document_.requestRepaint();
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
    const SlotFilesRead read = takeCheckedRead();
    composeLayout(read, planComposition(Arrangement::Row, read.sizes, state_.equaliseHeights,
                                        state_.targetHeight));
}

void Combiner::composeStacked() {
    context_.status.showPictureSize(state_.totalWidth, state_.targetHeight);
    const SlotFilesRead read = takeCheckedRead();
    composeLayout(read, planComposition(Arrangement::Stacked, read.sizes, false, 0));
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

SlotFilesRead Combiner::takeCheckedRead() {
    if (!checkedRead_)
        return readSlotFiles(files());
    SlotFilesRead read = std::move(*checkedRead_);
    checkedRead_.reset();
    return read;
}

void Combiner::composeLayout(const SlotFilesRead& read, const Result<Layout>& planned) {
    // Refused before anything is decoded or allocated: a part or the canvas
    // would exceed the pixel cap.
    if (!planned.ok()) {
        state_.combineOk = false;
        context_.messages.information(planned.message());
        return;
    }
    imaging::Picture canvas;
    {
        BusyCursor busy(context_.frame);
        // The busy cursor shows before the parts take the time.
        canvas = drawComposition(read, *planned, [this] { context_.frame.processEvents(); });
    }
    publish(std::move(canvas), planned->leftPartWidth, compositionScales(read, *planned));
}

void Combiner::publish(imaging::Picture canvas, int leftPartWidth, const PartScales& scales) {
    Status written;
    {
        BusyCursor busy(context_.frame);
        written = writeCombinedFile(canvas, context_.state.combinedFile(), scales);
    }
    // A combined file that could not be written must not pass unnoticed, and
    // the sub-images must not be offered for deletion while it is missing. The
    // view keeps the picture the file still holds, so a later save does not
    // export a picture that was never stored.
    must(written);
    document_.setFitMode(false);
    document_.setComposition(canvas, scales);
    document_.setFitMode(true);
    document_.requestRepaint();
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
    const CombineFiles slotFiles = files();
    if (!anySlotFile(slotFiles))
        return;
    // Enter keeps the sub-images: deleting them cannot be undone.
    if (!context_.messages.confirm(deletionQuestionText(), DefaultButton::No))
        return;
    for (Slot slot : kAllSlots) {
        deleteSlotFile(slotFiles, slot);
        if (slotDeleted_)
            slotDeleted_(slot);
        context_.frame.showSlotState(slot, SlotState::NotLoaded);
    }
}

} // namespace triptona::combine
