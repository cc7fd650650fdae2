// The start-up and the initial display that follows it: settings page, the
// original directory, the slots of the last run.

#include "mainwindow.h"

#include "core/startup.h"
#include "imaging/imaging.h"

#include <QCoreApplication>

namespace triptona::app {

void TForm1::FormActivate() {
    const ProgramFolders folders =
        foldersOverride_ ? *foldersOverride_
                         : locateProgramFolders(QCoreApplication::applicationDirPath());
    // A workspace folder that cannot be created ends here with its message
    // (through the caller's runHandler): the window stays on the settings page
    // and starting stays set, so nothing is ever composed in this run.
    StartupOutcome outcome = runStartup(state_, *messages_, folders);
    if (outcome.alreadyRunning) {
        // Another Triptona works in this folder and the user has been told:
        // end without the initial display, whose controls would write settings.
        close();
        return;
    }
    workspaceLock_ = std::move(outcome.workspaceLock);
    initialDisplay(outcome.settingsFileExisted);
}

void TForm1::fillSettingsPage() {
    const Settings s = state_.settings; // the handlers below write back into state_
    ui::SettingsPage& page = *settingsPage_;

    // Changing a control here runs its change handling whenever its value
    // really changes, as a user's change would; selecting a list entry does not.
    page.CheckBox1()->setChecked(s.alwaysEqualiseHeights);
    // A stored output width outside the list falls back to its first entry.
    page.AdvComboBox2()->setCurrentIndex(shownOutputWidthIndex(s.outputWidthIndex));
    if (s.sizeLimitIndex >= 0 && s.sizeLimitIndex < sizeLimitEntries().size())
        page.AdvComboBox3()->setCurrentIndex(s.sizeLimitIndex);
    else
        page.AdvComboBox3()->showNoSelection();
    page.AdvLUEdit2()->setText(s.alias);
    page.AdvLUEdit1()->setText(s.copyright);

    switch (s.arrangement) {
    case Arrangement::Row: page.RadioButton1()->setChecked(true); break;
    case Arrangement::Stacked: page.RadioButton2()->setChecked(true); break;
    case Arrangement::Single: page.RadioButton3()->setChecked(true); break;
    }
    directoryViews_->setSideEntriesEnabled(s.arrangement != Arrangement::Single);
    page.AdvLUEdit1()->setText(s.copyright);
}

void TForm1::selectFirstRunOutputEntries() {
    // The lists show the first-run settings' entries, whose limits the width
    // check and the export use (outputLimits). Selecting from here writes
    // nothing: kombi.ini waits for the user's choice.
    ui::SettingsPage& page = *settingsPage_;
    page.AdvComboBox2()->setCurrentIndex(state_.settings.outputWidthIndex);
    page.AdvComboBox3()->setCurrentIndex(state_.settings.sizeLimitIndex);
}

void TForm1::initialDisplay(bool settingsFileExisted) {
    if (settingsFileExisted)
        fillSettingsPage();
    else
        selectFirstRunOutputEntries();

    const int size = state_.settings.thumbnailSizeIndex;
    directoryViews_->setThumbnailEdge(thumbnailEdge(size));
    if (size >= 0 && size < thumbnailSizeEntries().size())
        settingsPage_->AdvComboBox1()->setCurrentIndex(size);

    if (state_.dirsValid) {
        activatePage(Page::Original);
        const QString inDir = state_.inDir;
        const QString outDir = state_.outDir;
        settingsPage_->AdvDirectoryEdit1()->setText(inDir);
        settingsPage_->AdvDirectoryEdit2()->setText(outDir);
        for (Slot slot : kAllSlots)
            slotController_->restoreSlot(slot);
    } else {
        // Nothing has been probed: panel 1 shows its no-value form.
        statusBar_->showNoPicture();
        activatePage(Page::Settings);
        for (Slot slot : {Slot::Right, Slot::Left, Slot::Middle})
            showSlotState(slot, SlotState::NotLoaded);
    }
    state_.starting = false;
}

} // namespace triptona::app
