// Creates the subsystems' views and controllers, puts the views onto their
// pages and connects what one subsystem needs of another.

#include "mainwindow.h"
#include "slotdrops.h"

#include "browse/thumbnailcache.h"
#include "output/widgets/previewwindow.h"

#include <QLayout>

namespace triptona::app {

void MainWindow::buildSubsystems(const WindowOptions& options) {
    // Directory views on pages 1 and 6.
    const browse::ThumbnailCache cache = !options.thumbnailCacheDir
                                             ? browse::ThumbnailCache::standard()
                                             : browse::ThumbnailCache(*options.thumbnailCacheDir);
    directoryViews_ = std::make_unique<browse::DirectoryViews>(context_, cache);
    page(Page::Original)->layout()->addWidget(&directoryViews_->originalView());
    page(Page::Output)->layout()->addWidget(&directoryViews_->outputView());

    // Slot views on pages 2 to 4, one controller for all three.
    for (Slot slot : kAllSlots) {
        auto* view = subimages::createSlotView(slotDocuments_[slot], page(pageOf(slot)));
        page(pageOf(slot))->layout()->addWidget(view);
        slotViews_[static_cast<std::size_t>(index(slot))] = view;
    }
    slotController_ = std::make_unique<subimages::SlotController>(
        context_, subimages::SlotController::Parts{
                      slotDocuments_, slotViews_,
                      [this] { return directoryViews_->originalView().selectedFilePath(); },
                      [this] { combinedDocument_.clear(); }});

    // Combined view on page 5 with its commands.
    combinedView_ = new output::CombinedView(page(Page::Combined));
    page(Page::Combined)->layout()->addWidget(combinedView_);
    // The view shows the combined document's picture as the document asks.
    combinedView_->follow(combinedDocument_);
    // A slot whose file the composition's deletion offer deleted shows nothing.
    combiner_ =
        std::make_unique<combine::Combiner>(context_, combinedDocument_, combineState_,
                                            [this](Slot slot) { slotDocuments_[slot].clear(); });

    // Settings page (7).
    settingsPage_ = new ui::SettingsPage(page(Page::Settings));
    page(Page::Settings)->layout()->addWidget(settingsPage_);

    auto dialog = options.fileInfoDialog
                      ? options.fileInfoDialog
                      : output::OutputController::DialogFn([this](const QString& alias) {
                            return output::askFileInfo(*messages_, alias, this);
                        });
    outputController_ = std::make_unique<output::OutputController>(
        context_, combinedDocument_, [this] { return combineState_.leftPartWidth; },
        std::move(dialog));
    combinedMenu_ = new output::CombinedViewMenu(*outputController_, *messages_, this);
    combinedMenu_->attachTo(combinedView_);

    ui::SettingsEffects effects;
    effects.originalDirectoryChanged = [this] { directoryViews_->showOriginalDirectory(); };
    effects.thumbnailEdgeChanged = [this](int edge) { directoryViews_->setThumbnailEdge(edge); };
    effects.sideEntriesEnabled = [this](bool on) { directoryViews_->setSideEntriesEnabled(on); };
    effects.arrangementChanged = [this] { slotController_->refreshMarks(); };
    settingsController_ =
        std::make_unique<ui::SettingsController>(context_, *settingsPage_, std::move(effects));

    // The original-directory view's menu loads photos into the slots.
    auto& menu = directoryViews_->originalViewMenu();
    const auto bind = [this](QAction* action, void (subimages::SlotController::*handler)()) {
        connect(action, &QAction::triggered, this, [this, handler] {
            runHandler(*messages_, [this, handler] { (slotController_.get()->*handler)(); });
        });
    };
    bind(menu.loadLeftEntry(), &subimages::SlotController::loadIntoLeft);
    bind(menu.loadMiddleEntry(), &subimages::SlotController::loadIntoMiddle);
    bind(menu.loadRightEntry(), &subimages::SlotController::loadIntoRight);
    bind(menu.newCombinationEntry(), &subimages::SlotController::newCombination);
    // The same loads for a photo dropped onto a slot's tab or page.
    new SlotDrops(*this); // owned by the window

    buildShortcuts();
    bindForecast();
}

void MainWindow::bindForecast() {
    forecaster_ = std::make_unique<output::ExportForecaster>(
        [this] { return forecastInput(); },
        [this](const QString& line) { statusBar_->setResultText(line); });
    statusBar_->reserveResultWidth(output::longestForecastLine());
    output::ExportForecaster* const forecaster = forecaster_.get();
    const auto refresh = [forecaster] { forecaster->refresh(); };
    connect(combinedView_, &output::CombinedView::pictureChanged, forecaster, refresh);
    connect(pager(), &QTabWidget::currentChanged, forecaster, refresh);
    // Connected after the settings controller's handlers: the settings are
    // updated when the forecast takes its input.
    connect(settingsPage_->copyrightEdit(), &QLineEdit::textChanged, forecaster, refresh);
    connect(settingsPage_->outputWidthList(), &QComboBox::activated, forecaster, refresh);
    connect(settingsPage_->sizeLimitList(), &QComboBox::activated, forecaster, refresh);
    connect(settingsPage_->qualityStepsBox(), &QCheckBox::toggled, forecaster, refresh);
    connect(settingsPage_->drawScaleBox(), &QCheckBox::toggled, forecaster, refresh);
    // The save stores the forecast's bytes when they were made for what it exports.
    outputController_->setEarlierExport([forecaster] { return forecaster->current(); });

    combinedMenu_->addPreview(
        [this] { output::showForecastPreview(*forecaster_, *frame_, *messages_, this); },
        [this] { return !combinedView_->picture().isEmpty(); });
}

std::optional<output::ExportInput> MainWindow::forecastInput() {
    if (activePage() != Page::Combined || combinedView_->picture().isEmpty())
        return std::nullopt;
    Result<output::ExportInput> input =
        outputController_->exportInput(outputLimits(state_.settings));
    if (!input.ok())
        return std::nullopt;
    return std::move(input).value();
}

} // namespace triptona::app
