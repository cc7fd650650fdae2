#pragma once
// The main window: the frame (the pager with its seven pages, see
// windowframe.h), the status bar, and the binding of every subsystem's views
// and handlers.

#include "browse/widgets/directoryviews.h"
#include "combine/combiner.h"
#include "core/folderlock.h"
#include "core/state.h"
#include "output/forecast.h"
#include "output/widgets/combinedmenu.h"
#include "output/widgets/combinedview.h"
#include "output/widgets/outputcontroller.h"
#include "slots/slot_document.h"
#include "slots/widgets/slot_controller.h"
#include "slots/widgets/slot_view.h"
#include "ui/messageboxes.h"
#include "ui/settingscontroller.h"
#include "ui/settingspage.h"
#include "ui/statusbar.h"
#include "windowframe.h"

#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>

namespace triptona::app {

struct WindowOptions {
    // Where settings, workspace and state bitmaps live (default: decided at
    // start from the running program's folder).
    std::optional<ProgramFolders> folders;
    Messages* messages = nullptr; // default: real message boxes over the window
    // Folder of the shared thumbnail cache; unset: the user's standard one,
    // empty: no cache.
    std::optional<QString> thumbnailCacheDir;
    // Answers the file information dialog (default: the real dialog).
    output::OutputController::DialogFn fileInfoDialog;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(WindowOptions options = {});
    ~MainWindow() override;

    // The pager, the slot tabs' pictures and the busy cursor.
    WindowFrame& frame() { return *frame_; }
    void activatePage(Page page) { frame_->activatePage(page); }
    Page activePage() const { return frame_->activePage(); }
    QTabWidget* pager() const { return frame_->pager(); }
    QWidget* page(Page page) const { return frame_->page(page); }

    SharedState& state() { return state_; }
    Messages& messages() { return *messages_; }
    ui::StatusBar* statusPanels() const { return statusBar_; }
    AppContext& context() { return context_; }
    subimages::SlotView& slotView(Slot slot) {
        return *slotViews_[static_cast<std::size_t>(index(slot))];
    }

    browse::DirectoryViews& directoryViews() { return *directoryViews_; }
    subimages::SlotDocuments& slotDocuments() { return slotDocuments_; }
    subimages::SlotDocument& slotDocument(Slot slot) { return slotDocuments_[slot]; }
    subimages::SlotController& slotController() { return *slotController_; }
    combine::CombineState& combineState() { return combineState_; }
    combine::CombinedDocument& combinedDocument() { return combinedDocument_; }
    output::CombinedView& combinedView() { return *combinedView_; }
    output::OutputController& outputController() { return *outputController_; }
    output::CombinedViewMenu& combinedMenu() { return *combinedMenu_; }
    output::ExportForecaster& forecaster() { return *forecaster_; }
    ui::SettingsPage& settingsPage() { return *settingsPage_; }

    // The start-up and initial display; runs once, after the window is shown.
    // When another program holds the workspace, the window closes after the
    // start-up's message instead.
    void startUp();
    // Page switch handling; runs once per real change of the active page.
    void onPageChanged();

    static QString windowCaption();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildSubsystems(const WindowOptions& options);
    // The keys of the menus' commands and of the pages (shortcuts.cpp).
    void buildShortcuts();
    void initialDisplay(bool settingsFileExisted);
    void fillSettingsPage();
    // First run: the output width and size limit lists select their first entries.
    void selectFirstRunOutputEntries();
    void showSlotPageStatus(Slot slot);
    void showOriginalPageStatus();
    // Before a composition: asks about slots loaded but not saved; No (the
    // default) shows the first of them and composes nothing.
    bool unsavedSlotsAccepted();
    // The save's forecast in the fourth status panel and the preview entry.
    void bindForecast();
    // What the save would export now; nothing off the combined page or without a picture.
    std::optional<output::ExportInput> forecastInput();

    // Order matters: the context refers to the members above it.
    std::optional<ProgramFolders> foldersOverride_;
    SharedState state_;
    std::unique_ptr<ui::MessageBoxes> ownMessages_;
    Messages* messages_;
    ui::StatusBar* statusBar_;
    WindowFrame* frame_; // a child of the window
    AppContext context_;

    combine::CombineState combineState_;
    combine::CombinedDocument combinedDocument_;
    std::unique_ptr<browse::DirectoryViews> directoryViews_;
    subimages::SlotDocuments slotDocuments_; // the slots' pictures, which the slot views show
    std::array<subimages::SlotView*, 3> slotViews_{};
    std::unique_ptr<subimages::SlotController> slotController_;
    output::CombinedView* combinedView_ = nullptr;
    std::unique_ptr<combine::Combiner> combiner_;
    std::unique_ptr<output::OutputController> outputController_;
    output::CombinedViewMenu* combinedMenu_ = nullptr;
    std::unique_ptr<output::ExportForecaster> forecaster_;
    ui::SettingsPage* settingsPage_ = nullptr;
    std::unique_ptr<ui::SettingsController> settingsController_;

    FolderLock workspaceLock_; // held from the start-up to the end of the program

    bool building_ = true;
    bool activated_ = false;
};

} // namespace triptona::app
