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
        if (!state_.starting)
            combiner_->combineOnPageOpen(outputLimits(state_.settings).maxEdge);
        break;
    case Page::Settings: break;
    }
}

void MainWindow::showOriginalPageStatus() {
    // Late fill after a start that ended on the settings page: the same fill,
    // first-picture selection or message as after a change of the directory
    // (its page is already the active one). A relative text is no directory,
    // just like an empty one.
    if (!state_.dirsValid && !isNoDirectory(state_.inDir)) {
        state_.dirsValid = true;
        directoryViews_->showOriginalDirectory();
    } else {
        // Every other opening shows the photos added since, keeping the selection.
        directoryViews_->refreshOriginalView();
    }
    // The selected picture's size, exactly as a click on it shows it.
    directoryViews_->onOriginalViewClicked();
}

void MainWindow::showSlotPageStatus(Slot slot) {
    if (slotView(slot).hasPicture()) {
        const auto info = must(imaging::probe(state_.slotSource(slot)));
        statusBar_->showPictureSize(info.width, info.height);
    } else {
        statusBar_->showNoPicture();
    }
}

} // namespace triptona::app
