#include "settingscontroller.h"

#include "core/settings.h"

namespace triptona::ui {

SettingsController::SettingsController(AppContext& context, SettingsPage& page,
                                       SettingsEffects effects, QObject* parent)
    : QObject(parent), context_(context), page_(page), effects_(std::move(effects)) {
    auto run = [this](void (SettingsController::*handler)()) {
        return [this, handler] { runHandler(context_.messages, [&] { (this->*handler)(); }); };
    };
    auto whenChecked = [this](void (SettingsController::*handler)()) {
        return [this, handler](bool checked) {
            if (checked)
                runHandler(context_.messages, [&] { (this->*handler)(); });
        };
    };
    connect(page.originalDirEdit(), &DirectoryEdit::textChanged, this,
            run(&SettingsController::onOriginalDirChanged));
    connect(page.outputDirEdit(), &DirectoryEdit::textChanged, this,
            run(&SettingsController::onOutputDirChanged));
    connect(page.thumbnailSizeList(), &QComboBox::activated, this,
            run(&SettingsController::onThumbnailSizeChosen));
    connect(page.aliasEdit(), &QLineEdit::textChanged, this,
            run(&SettingsController::onAliasChanged));
    connect(page.copyrightEdit(), &QLineEdit::textChanged, this,
            run(&SettingsController::onCopyrightChanged));
    connect(page.rowArrangementButton(), &QRadioButton::toggled, this,
            whenChecked(&SettingsController::onRowArrangementChosen));
    connect(page.stackedArrangementButton(), &QRadioButton::toggled, this,
            whenChecked(&SettingsController::onStackedArrangementChosen));
    connect(page.singleImageButton(), &QRadioButton::toggled, this,
            whenChecked(&SettingsController::onSingleImageChosen));
    connect(page.adaptHeightBox(), &QCheckBox::toggled, this,
            run(&SettingsController::onAdaptHeightToggled));
    connect(page.outputWidthList(), &QComboBox::activated, this,
            run(&SettingsController::onOutputWidthChosen));
    connect(page.sizeLimitList(), &QComboBox::activated, this,
            run(&SettingsController::onSizeLimitChosen));
}

SettingsStore SettingsController::store() const {
    return SettingsStore(context_.state.settingsFile());
}

void SettingsController::onOriginalDirChanged() {
    SharedState& s = context_.state;
    s.InDir = withTrailingDelimiter(page_.originalDirEdit()->text());
    must(store().write(keys::kDirectories, keys::kIn, s.InDir));
    // An emptied or relative text (a path being typed) names no directory:
    // there is nothing to list, so the view and the page stay as they are.
    if (s.DirsValid && !isNoDirectory(s.InDir) && effects_.originalDirectoryChanged)
        effects_.originalDirectoryChanged();
}

void SettingsController::onOutputDirChanged() {
    SharedState& s = context_.state;
    s.OutDir = withTrailingDelimiter(page_.outputDirEdit()->text());
    must(store().write(keys::kDirectories, keys::kOut, s.OutDir));
}

void SettingsController::onThumbnailSizeChosen() {
    const int index = page_.thumbnailSizeList()->currentIndex();
    if (index < 0)
        return;
    context_.state.settings.size = index;
    if (effects_.thumbnailEdgeChanged)
        effects_.thumbnailEdgeChanged(thumbnailEdge(index));
    must(store().writeInt(keys::kThb, keys::kSize, index));
}

void SettingsController::onAliasChanged() {
    context_.state.settings.User = page_.aliasEdit()->text();
    must(store().write(keys::kCopyright, keys::kUser, context_.state.settings.User));
}

void SettingsController::onCopyrightChanged() {
    context_.state.settings.Name = page_.copyrightEdit()->text();
    must(store().write(keys::kCopyright, keys::kName, context_.state.settings.Name));
}

void SettingsController::onRowArrangementChosen() {
    Settings& s = context_.state.settings;
    s.Format = page_.rowArrangementButton()->isChecked();
    s.einBild = false;
    must(store().writeBool(keys::kAusgabe, keys::kFormat, s.Format));
    must(store().writeBool(keys::kAusgabe, keys::kEinBild, s.einBild));
    if (effects_.sideEntriesEnabled)
        effects_.sideEntriesEnabled(true);
}

void SettingsController::onStackedArrangementChosen() {
    Settings& s = context_.state.settings;
    s.Format = !page_.stackedArrangementButton()->isChecked();
    s.einBild = false;
    must(store().writeBool(keys::kAusgabe, keys::kFormat, s.Format));
    must(store().writeBool(keys::kAusgabe, keys::kEinBild, s.einBild));
    if (effects_.sideEntriesEnabled)
        effects_.sideEntriesEnabled(true);
}

void SettingsController::onSingleImageChosen() {
    Settings& s = context_.state.settings;
    s.einBild = page_.singleImageButton()->isChecked();
    must(store().writeBool(keys::kAusgabe, keys::kEinBild, s.einBild));
    if (effects_.sideEntriesEnabled)
        effects_.sideEntriesEnabled(false);
}

void SettingsController::onAdaptHeightToggled() {
    context_.state.settings.adapt = page_.adaptHeightBox()->isChecked();
    must(store().writeBool(keys::kImgs, keys::kAdapt, context_.state.settings.adapt));
}

void SettingsController::onOutputWidthChosen() {
    SettingsComboBox* list = page_.outputWidthList();
    const int index = list->currentIndex();
    if (index < 0)
        return;
    context_.state.settings.Breite = index;
    must(store().writeInt(keys::kAusgabe, keys::kBreite, index));
    context_.state.MaxEdge = edgeFromEntry(list->selectedText());
}

void SettingsController::onSizeLimitChosen() {
    const int index = page_.sizeLimitList()->currentIndex();
    if (index < 0)
        return;
    context_.state.settings.Groesse = index;
    must(store().writeInt(keys::kAusgabe, keys::kGroesse, index));
}

} // namespace triptona::ui
