/*
 * Holds two pictures, the one shown and the full-size composition, and answers export and
 * sharpening from the composition while it is non-empty, else from the shown picture. setRead
 * passes an unstored picture on to setComposition, while a stored one replaces only the shown
 * picture. Every picture change emits changed(). The fit and own-size flags are set ahead of
 * fitModeRequested, or by noteDisplay.
 */
#include "combined_document.h"

namespace triptona::combine {

CombinedDocument::ExportSource CombinedDocument::exportSource() const {
    if (!composition_.isEmpty())
        return {composition_, true, scales_};
    // With no composition, the shown picture is exported with no scales, and stamped only when it
    // was not stored.
    return {shown_, !showsStored_, {}};
}

void CombinedDocument::setComposition(const imaging::Picture& picture, const PartScales& scales) {
    composition_ = picture;
    scales_ = scales;
    shown_ = picture;
    showsStored_ = false;
    emit changed();
}

void CombinedDocument::setRead(const imaging::Picture& picture, bool stored,
                               const PartScales& scales) {
    if (!stored) {
        // An unstored read picture resets the scales to the file's own, replacing the earlier
        // composition.
        setComposition(picture, scales);
        return;
    }
    shown_ = picture;
    showsStored_ = true;
    emit changed();
}

void CombinedDocument::setStored(const imaging::Picture& picture) { setRead(picture, true); }

const imaging::Picture& CombinedDocument::sharpenSource() const {
    return composition_.isEmpty() ? shown_ : composition_;
}

void CombinedDocument::setSharpened(const imaging::Picture& picture) {
    if (composition_.isEmpty()) {
        // Only a stored picture is known: it stays one.
        shown_ = picture;
        emit changed();
        return;
    }
    // Sharpening changes no part's place or scale.
    setComposition(picture, scales_);
}

void CombinedDocument::clear() {
    shown_ = {};
    composition_ = {};
    scales_.clear();
    showsStored_ = false;
    emit changed();
}

void CombinedDocument::setFitMode(bool fit) {
    // What the view will report once it has carried the request out.
    noteDisplay(fit, !fit);
    // The flags are set before the signal, so a handler reading fitMode() already sees the
    // requested mode.
    emit fitModeRequested(fit);
}

void CombinedDocument::noteDisplay(bool fit, bool atOwnSize) {
    fit_ = fit;
    ownSize_ = atOwnSize;
}

} // namespace triptona::combine
