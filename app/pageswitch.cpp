// The page switch: what opening each page of the pager does.

#include "mainwindow.h"

#include "imaging/imaging.h"

namespace triptona::app {

void MainWindow::onPageChanged() {
    // A crop selection begun on one slot page stops being shown live.
    slotController_->cancelCrop();

    switch (activePage()) {
    case Page::Output:
        // Every opening shows the folder's current content.
        directoryViews_->fillOutputView();
        break;
    case Page::Original: showOriginalPageStatus(); break;
    case Page::Left: showSlotPageStatus(Slot::Left); break;
    case Page::Middle: showSlotPageStatus(Slot::Middle); break;
    case Page::Right: showSlotPageStatus(Slot::Right); break;
    case Page::Combined:
        if (!state_.starting && unsavedSlotsAccepted())
            combiner_->combineOnPageOpen(outputLimits(state_.settings).maxEdge);
        break;
    case Page::Settings: break;
    }
}

bool MainWindow::unsavedSlotsAccepted() {
    // The composition reads the slot files: a slot whose picture was loaded or
    // changed but not saved would be left out, or replaced by an older crop,
    // without a word.
    const std::vector<Slot> unsaved = slotController_->unsavedSlots();
    if (unsaved.empty())
        return true;
    if (messages_->confirm(subimages::unsavedSlotsQuestion(unsaved), DefaultButton::No))
        return true;
    activatePage(pageOf(unsaved.front()));
    return false;
}

void MainWindow::showOriginalPageStatus() {
    // Late fill after a start that ended on the settings page: the same fill,
    // first-picture selection or message as after a change of the directory
    // (its page is already the active one). A relative text is no directory,
    // just like an empty one.
    if (!state_.dirsValid && !isNoDirectory(state_.inDir)) {
        state_.dirsValid = true;
        directoryViews_->showOriginalDirectory();
        // The slot files of the last run were held back while a folder was
        // missing; from now on the composition takes them, so their slots
        // show them (a slot given a photo meanwhile keeps it).
        for (Slot slot : kAllSlots)
            if (!slotDocuments_[slot].hasPicture())
                slotController_->restoreSlot(slot);
    } else {
        // Every other opening shows the photos added since, keeping the selection.
        directoryViews_->refreshOriginalView();
    }
    // The selected picture's size, exactly as a click on it shows it.
    directoryViews_->onOriginalViewClicked();
}

void MainWindow::showSlotPageStatus(Slot slot) {
    // The size of the picture the page shows: after a crop or a turn that is
    // no longer the size of the photo it came from.
    slotController_->showShownSize(slot);
    statusBar_->clearSelection();
}

} // namespace triptona::app
