/*
 * Connects each control of the settings page to a handler that checks the entered value, puts it
 * into the shared settings in memory, writes it through the settings store and then calls
 * whichever effects were supplied at construction. Every handler runs inside runHandler with the
 * context's message display, and save() passes each write's status to must(), so a failed write
 * ends the handler after memory has already changed. Text input passes accepted() first and is
 * rolled back in its field when refused. The three arrangement handlers share chooseArrangement,
 * which fixes the order of memory, store and effects.
 */
#include "settingscontroller.h"

#include "core/settings.h"

#include <QCoreApplication>
#include <QSignalBlocker>

namespace {

// Gives this file's messages tr() under the Settings context, the same context the settings page
// uses.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Settings)
};

} // namespace

namespace triptona::ui {

SettingsController::SettingsController(AppContext& context, SettingsPage& page,
                                       SettingsEffects effects, QObject* parent)
    : QObject(parent), context_(context), page_(page), effects_(std::move(effects)) {
    // Wraps a member handler in a slot without parameters: Qt drops the signal's arguments (text,
    // index, state), and each handler reads its control itself.
    auto run = [this](void (SettingsController::*handler)()) {
        return [this, handler] { runHandler(context_.messages, [&] { (this->*handler)(); }); };
    };
    auto whenChecked = [this](void (SettingsController::*handler)()) {
        // toggled fires both for the button that loses the check and for the one that gains it;
        // only the gaining one runs, so a switch of arrangement is handled and written once.
        return [this, handler](bool checked) {
            if (checked)
                runHandler(context_.messages, [&] { (this->*handler)(); });
        };
    };
    connect(page.originalDirEdit(), &DirectoryEdit::textCommitted, this,
            run(&SettingsController::onOriginalDirChanged));
    connect(page.outputDirEdit(), &DirectoryEdit::textCommitted, this,
            run(&SettingsController::onOutputDirChanged));
    // activated is emitted only for a choice by the user, so an index set from code stores
    // nothing.
    connect(page.thumbnailSizeList(), &QComboBox::activated, this,
            run(&SettingsController::onThumbnailSizeChosen));
    // textChanged also fires for setText from code, which is why the refusal paths below block
    // signals while restoring the field.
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
    connect(page.qualityStepsBox(), &QCheckBox::toggled, this,
            run(&SettingsController::onQualityStepsToggled));
    connect(page.drawScaleBox(), &QCheckBox::toggled, this,
            run(&SettingsController::onDrawScaleToggled));
    connect(page.outputWidthList(), &QComboBox::activated, this,
            run(&SettingsController::onOutputWidthChosen));
    connect(page.sizeLimitList(), &QComboBox::activated, this,
            run(&SettingsController::onSizeLimitChosen));
}

SettingsStore& SettingsController::store() const { return context_.state.settingsStore(); }

void SettingsController::save(Status written) const {
    must(std::move(written));
    // Only when must() lets the handler go on is the store asked for a waiting notice, which is
    // then shown as information.
    if (const auto notice = store().takeNotice())
        context_.messages.information(*notice);
}

bool SettingsController::accepted(const QString& text, const QString& fieldName) const {
    // Clean text returns at once; otherwise the user is told which field refused it.
    if (!hasControlCharacter(text))
        return true;
    context_.messages.information(
        Text::tr("\"%1\" darf keinen Zeilenumbruch und kein anderes Steuerzeichen "
                 "enthalten; die Eingabe wird nicht übernommen.")
            .arg(fieldName));
    return false;
}

// Refused text is undone in the field and memory keeps the old value. Accepted text is stored even
// when it names no folder; only the refill of the original-directory view depends on dirsValid, a
// non-empty text, an existing folder and a supplied effect.
void SettingsController::onOriginalDirChanged() {
    SharedState& s = context_.state;
    if (!accepted(page_.originalDirEdit()->text(), Text::tr("Original - Verzeichnis"))) {
        page_.originalDirEdit()->undoCommit();
        return;
    }
    s.inDir = withPlatformDelimiter(page_.originalDirEdit()->text());
    save(store().write(keys::kDirectories, keys::kIn, s.inDir));
    if (!s.dirsValid || !effects_.originalDirectoryChanged)
        return;
    // An emptied field lists nothing: the view and the page stay as they are.
    // A finished text that names no folder (relative, mistyped) is said so,
    // instead of showing the old folder again as if it were the new one.
    if (s.inDir.isEmpty())
        return;
    // The existence check uses the text without its trailing delimiter, while s.inDir keeps the
    // form that was written to the store.
    if (isNoDirectory(s.inDir) || !directoryEntryExists(withoutTrailingDelimiter(s.inDir))) {
        context_.messages.information(Text::tr("Original - Verzeichnis nicht gefunden."));
        return;
    }
    effects_.originalDirectoryChanged();
}

void SettingsController::onOutputDirChanged() {
    SharedState& s = context_.state;
    if (!accepted(page_.outputDirEdit()->text(), Text::tr("Ausgabe - Verzeichnis"))) {
        page_.outputDirEdit()->undoCommit();
        return;
    }
    s.outDir = withPlatformDelimiter(page_.outputDirEdit()->text());
    save(store().write(keys::kDirectories, keys::kOut, s.outDir));
}

void SettingsController::onThumbnailSizeChosen() {
    const int index = page_.thumbnailSizeList()->currentIndex();
    // An index of -1 means no entry is current; nothing changes then.
    if (index < 0)
        return;
    context_.state.settings.thumbnailSizeIndex = index;
    // The views get the new edge before the write, so a failed write still leaves them at the new
    // size.
    if (effects_.thumbnailEdgeChanged)
        effects_.thumbnailEdgeChanged(thumbnailEdge(index));
    save(store().writeInt(keys::kThb, keys::kSize, index));
}

void SettingsController::onAliasChanged() {
    // The field name is passed untranslated, unlike the other fields' names.
    if (!accepted(page_.aliasEdit()->text(), QStringLiteral("Petrovia-Alias"))) {
        // Without the blocker the restoring setText would emit textChanged and run this handler
        // again.
        const QSignalBlocker quiet(page_.aliasEdit());
        page_.aliasEdit()->setText(context_.state.settings.alias);
        return;
    }
    context_.state.settings.alias = page_.aliasEdit()->text();
    save(store().write(keys::kCopyright, keys::kUser, context_.state.settings.alias));
}

void SettingsController::onCopyrightChanged() {
    if (!accepted(page_.copyrightEdit()->text(), Text::tr("Copyrightangabe im Bild"))) {
        const QSignalBlocker quiet(page_.copyrightEdit());
        page_.copyrightEdit()->setText(context_.state.settings.copyright);
        return;
    }
    // A line too long to be stored is said beside the field and not taken:
    // the last one that fits stays in force until the line is shortened.
    const QString text = page_.copyrightEdit()->text();
    // With a limit of N, a line of N + 1 characters shows the note with both counts and returns
    // before memory or the store is touched; a fitting line hides the note again.
    const bool tooLong = text.size() > kLongestCopyright;
    page_.copyrightNote()->setText(
        tooLong ? Text::tr("zu lang: %1 von höchstens %2 Zeichen, nicht übernommen")
                      .arg(text.size())
                      .arg(kLongestCopyright)
                : QString());
    page_.copyrightNote()->setVisible(tooLong);
    if (tooLong)
        return;
    context_.state.settings.copyright = text;
    save(store().write(keys::kCopyright, keys::kName, context_.state.settings.copyright));
}

void SettingsController::onRowArrangementChosen() { chooseArrangement(Arrangement::Row); }

void SettingsController::onStackedArrangementChosen() { chooseArrangement(Arrangement::Stacked); }

void SettingsController::onSingleImageChosen() { chooseArrangement(Arrangement::Single); }

void SettingsController::chooseArrangement(Arrangement arrangement) {
    // Qualified with triptona:: because the member of the same name hides the free function;
    // unqualified, the call would reach this member again.
    triptona::chooseArrangement(context_.state.settings, arrangement);
    save(store().writeArrangement(arrangement));
    // The side-load entries are on for row and stacked and off only for a single image; each
    // effect is optional and skipped when not supplied.
    if (effects_.sideEntriesEnabled)
        effects_.sideEntriesEnabled(arrangement != Arrangement::Single);
    if (effects_.arrangementChanged)
        effects_.arrangementChanged();
}

void SettingsController::onAdaptHeightToggled() {
    // toggled reports every change of state, from code as well as from the user, and each one is
    // stored.
    context_.state.settings.alwaysEqualiseHeights = page_.adaptHeightBox()->isChecked();
    save(store().writeBool(keys::kImgs, keys::kAdapt,
                           context_.state.settings.alwaysEqualiseHeights));
}

void SettingsController::onQualityStepsToggled() {
    context_.state.settings.qualitySteps = page_.qualityStepsBox()->isChecked();
    save(store().writeBool(keys::kAusgabe, keys::kStufensuche,
                           context_.state.settings.qualitySteps));
}

void SettingsController::onDrawScaleToggled() {
    context_.state.settings.drawScale = page_.drawScaleBox()->isChecked();
    save(store().writeBool(keys::kAusgabe, keys::kMassstab, context_.state.settings.drawScale));
}

void SettingsController::onOutputWidthChosen() {
    // As for the thumbnail list, an index of -1 leaves memory and the store unchanged.
    const int index = page_.outputWidthList()->currentIndex();
    if (index < 0)
        return;
    context_.state.settings.outputWidthIndex = index;
    save(store().writeInt(keys::kAusgabe, keys::kBreite, index));
}

void SettingsController::onSizeLimitChosen() {
    const int index = page_.sizeLimitList()->currentIndex();
    if (index < 0)
        return;
    context_.state.settings.sizeLimitIndex = index;
    save(store().writeInt(keys::kAusgabe, keys::kGroesse, index));
}

} // namespace triptona::ui
