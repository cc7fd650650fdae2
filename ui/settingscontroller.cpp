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
    connect(page.AdvDirectoryEdit1(), &DirectoryEdit::textChanged, this,
            run(&SettingsController::AdvDirectoryEdit1Change));
    connect(page.AdvDirectoryEdit2(), &DirectoryEdit::textChanged, this,
            run(&SettingsController::AdvDirectoryEdit2Change));
    connect(page.AdvComboBox1(), &QComboBox::activated, this,
            run(&SettingsController::AdvComboBox1Change));
    connect(page.AdvLUEdit2(), &QLineEdit::textChanged, this,
            run(&SettingsController::AdvLUEdit2Change));
    connect(page.AdvLUEdit1(), &QLineEdit::textChanged, this,
            run(&SettingsController::AdvLUEdit1Change));
    connect(page.RadioButton1(), &QRadioButton::toggled, this,
            whenChecked(&SettingsController::RadioButton1Click));
    connect(page.RadioButton2(), &QRadioButton::toggled, this,
            whenChecked(&SettingsController::RadioButton2Click));
    connect(page.RadioButton3(), &QRadioButton::toggled, this,
            whenChecked(&SettingsController::RadioButton3Click));
    connect(page.CheckBox1(), &QCheckBox::toggled, this, run(&SettingsController::CheckBox1Click));
    connect(page.AdvComboBox2(), &QComboBox::activated, this,
            run(&SettingsController::AdvComboBox2Change));
    connect(page.AdvComboBox3(), &QComboBox::activated, this,
            run(&SettingsController::AdvComboBox3Change));
}

SettingsStore SettingsController::store() const {
    return SettingsStore(context_.state.settingsFile());
}

void SettingsController::AdvDirectoryEdit1Change() {
    SharedState& s = context_.state;
    s.inDir = withTrailingDelimiter(page_.AdvDirectoryEdit1()->text());
    must(store().write(keys::kDirectories, keys::kIn, s.inDir));
    // An emptied or relative text (a path being typed) names no directory:
    // there is nothing to list, so the view and the page stay as they are.
    if (s.dirsValid && !isNoDirectory(s.inDir) && effects_.originalDirectoryChanged)
        effects_.originalDirectoryChanged();
}

void SettingsController::AdvDirectoryEdit2Change() {
    SharedState& s = context_.state;
    s.outDir = withTrailingDelimiter(page_.AdvDirectoryEdit2()->text());
    must(store().write(keys::kDirectories, keys::kOut, s.outDir));
}

void SettingsController::AdvComboBox1Change() {
    const int index = page_.AdvComboBox1()->currentIndex();
    if (index < 0)
        return;
    context_.state.settings.thumbnailSizeIndex = index;
    if (effects_.thumbnailEdgeChanged)
        effects_.thumbnailEdgeChanged(thumbnailEdge(index));
    must(store().writeInt(keys::kThb, keys::kSize, index));
}

void SettingsController::AdvLUEdit2Change() {
    context_.state.settings.alias = page_.AdvLUEdit2()->text();
    must(store().write(keys::kCopyright, keys::kUser, context_.state.settings.alias));
}

void SettingsController::AdvLUEdit1Change() {
    context_.state.settings.copyright = page_.AdvLUEdit1()->text();
    must(store().write(keys::kCopyright, keys::kName, context_.state.settings.copyright));
}

void SettingsController::RadioButton1Click() { chooseArrangement(Arrangement::Row); }

void SettingsController::RadioButton2Click() { chooseArrangement(Arrangement::Stacked); }

void SettingsController::RadioButton3Click() { chooseArrangement(Arrangement::Single); }

void SettingsController::chooseArrangement(Arrangement arrangement) {
    context_.state.settings.arrangement = arrangement;
    must(store().writeArrangement(arrangement));
    if (effects_.sideEntriesEnabled)
        effects_.sideEntriesEnabled(arrangement != Arrangement::Single);
}

void SettingsController::CheckBox1Click() {
    context_.state.settings.alwaysEqualiseHeights = page_.CheckBox1()->isChecked();
    must(store().writeBool(keys::kImgs, keys::kAdapt,
                           context_.state.settings.alwaysEqualiseHeights));
}

void SettingsController::AdvComboBox2Change() {
    const int index = page_.AdvComboBox2()->currentIndex();
    if (index < 0)
        return;
    context_.state.settings.outputWidthIndex = index;
    must(store().writeInt(keys::kAusgabe, keys::kBreite, index));
}

void SettingsController::AdvComboBox3Change() {
    const int index = page_.AdvComboBox3()->currentIndex();
    if (index < 0)
        return;
    context_.state.settings.sizeLimitIndex = index;
    must(store().writeInt(keys::kAusgabe, keys::kGroesse, index));
}

} // namespace triptona::ui
