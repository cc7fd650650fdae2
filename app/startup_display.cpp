// The start-up and the initial display that follows it: settings page, the
// original directory, the slots of the last run.

#include "mainwindow.h"

#include "core/startup.h"
#include "imaging/imaging.h"

#include <QCoreApplication>

namespace triptona::app {

void MainWindow::startUp() {
    const ProgramFolders folders =
        foldersOverride_ ? *foldersOverride_
                         : locateProgramFolders(QCoreApplication::applicationDirPath());
    // A workspace folder that cannot be created ends here with its message
    // (through the caller's runHandler): the window stays on the settings page
    // and starting stays set, so nothing is ever composed in this run.
    StartupOutcome outcome = runStartup(state_, *messages_, folders);
    if (outcome.refused) {
        // Another Triptona works in this folder (or its lock is stuck) and the
        // user has been told: end without the initial display, whose controls
        // would write settings.
        close();
        return;
    }
    workspaceLock_ = std::move(outcome.workspaceLock);
    initialDisplay(outcome.settingsFileExisted);
}

void MainWindow::fillSettingsPage() {
    const Settings s = state_.settings; // the handlers below write back into state_
    ui::SettingsPage& page = *settingsPage_;

    // Changing a control here runs its change handling whenever its value
    // really changes, as a user's change would; selecting a list entry does not.
    page.adaptHeightBox()->setChecked(s.alwaysEqualiseHeights);
    page.qualityStepsBox()->setChecked(s.qualitySteps);
    page.drawScaleBox()->setChecked(s.drawScale);
    // A stored output width outside the list falls back to its first entry.
    page.outputWidthList()->setCurrentIndex(shownOutputWidthIndex(s.outputWidthIndex));
    if (s.sizeLimitIndex >= 0 && s.sizeLimitIndex < sizeLimitEntries().size())
        page.sizeLimitList()->setCurrentIndex(s.sizeLimitIndex);
    else
        page.sizeLimitList()->showNoSelection();
    page.aliasEdit()->setText(s.alias);
    page.copyrightEdit()->setText(s.copyright);

    switch (s.arrangement) {
    case Arrangement::Row: page.rowArrangementButton()->setChecked(true); break;
    case Arrangement::Stacked: page.stackedArrangementButton()->setChecked(true); break;
    case Arrangement::Single: page.singleImageButton()->setChecked(true); break;
    }
    directoryViews_->setSideEntriesEnabled(s.arrangement != Arrangement::Single);
    page.copyrightEdit()->setText(s.copyright);
}

void MainWindow::selectFirstRunOutputEntries() {
    // The lists show the first-run settings' entries, whose limits the width
    // check and the export use (outputLimits). Selecting from here writes
    // nothing: kombi.ini waits for the user's choice.
    ui::SettingsPage& page = *settingsPage_;
    page.outputWidthList()->setCurrentIndex(state_.settings.outputWidthIndex);
    page.sizeLimitList()->setCurrentIndex(state_.settings.sizeLimitIndex);
}

void MainWindow::initialDisplay(bool settingsFileExisted) {
    if (settingsFileExisted)
        fillSettingsPage();
    else
        selectFirstRunOutputEntries();

    const int size = state_.settings.thumbnailSizeIndex;
    directoryViews_->setThumbnailEdge(thumbnailEdge(size));
    if (size >= 0 && size < thumbnailSizeEntries().size())
        settingsPage_->thumbnailSizeList()->setCurrentIndex(size);

    if (state_.dirsValid) {
        activatePage(Page::Original);
        const QString inDir = state_.inDir;
        const QString outDir = state_.outDir;
        settingsPage_->originalDirEdit()->setText(inDir);
        settingsPage_->outputDirEdit()->setText(outDir);
        for (Slot slot : kAllSlots)
            slotController_->restoreSlot(slot);
        // The restores wrote their sizes into panel 1, but the page shows the
        // original folder: panel 1 tells the size of its selected picture.
        if (activePage() == Page::Original)
            directoryViews_->onOriginalViewClicked();
    } else {
        // Nothing has been probed: panel 1 shows its no-value form.
        statusBar_->showNoPicture();
        activatePage(Page::Settings);
        for (Slot slot : {Slot::Right, Slot::Left, Slot::Middle})
            frame_->showSlotState(slot, SlotState::NotLoaded);
    }
    state_.starting = false;
}

} // namespace triptona::app
