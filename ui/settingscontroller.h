#pragma once
// The handlers of the settings page: each updates the value in memory, writes
// its key(s) to kombi.ini at once and then has its side effects on the rest of
// the window, which come in as callbacks.

#include "settingspage.h"

#include "core/frame.h"

#include <QObject>

#include <functional>

namespace triptona::ui {

// What a settings change does beyond memory and kombi.ini.
struct SettingsEffects {
    // The original directory changed while dirsValid is true: fill the
    // original-directory view and show it (browse::DirectoryViews::showOriginalDirectory).
    std::function<void()> originalDirectoryChanged;
    // New thumbnail cell edge in pixels for both directory views.
    std::function<void(int edge)> thumbnailEdgeChanged;
    // "in linkes/rechtes Teilbild laden" on (arrangements) or off (single image).
    std::function<void(bool enabled)> sideEntriesEnabled;
    // Another arrangement was chosen: the slots' tabs tell what its
    // composition would take.
    std::function<void()> arrangementChanged;
};

class SettingsController : public QObject {
    Q_OBJECT
public:
    // Connects the page's controls: text fields on every change of their text,
    // lists on the user's choice only, arrangement buttons when they become
    // checked, the height box on every change of its state. Each handler runs
    // through runHandler, so a write failure reaches the general error display
    // after memory has been updated.
    SettingsController(AppContext& context, SettingsPage& page, SettingsEffects effects,
                       QObject* parent = nullptr);

    void onOriginalDirChanged();       // original directory: "in", then the refill
    void onOutputDirChanged();         // output directory: "out"
    void onThumbnailSizeChosen();      // thumbnail size: both views, then "size"
    void onAliasChanged();             // alias: "User"
    void onCopyrightChanged();         // copyright: "Name"
    void onRowArrangementChosen();     // row arrangement: "Format" 1, "einBild" 0
    void onStackedArrangementChosen(); // stacked arrangement: "Format" 0, "einBild" 0
    void onSingleImageChosen();        // single image: "einBild" 1
    void onAdaptHeightToggled();       // height equalisation: "adapt"
    void onQualityStepsToggled();      // the design's quality search: "Stufensuche"
    void onDrawScaleToggled();         // scale bars in the export: "Maßstab"
    void onOutputWidthChosen();        // output width: "Breite"
    void onSizeLimitChosen();          // size limit: "Größe"

private:
    SettingsStore& store() const;
    // The outcome of a write to store(): a failure ends the handler; when the
    // file must not be written, says once why the settings are not stored.
    void save(Status written) const;
    // A text with a line break or another control character is refused with a
    // message naming the field; true when the text may be taken.
    bool accepted(const QString& text, const QString& fieldName) const;
    // Memory, then the arrangement's flags in kombi.ini, then the load entries
    // for the left and right slot (off in single-image mode).
    void chooseArrangement(Arrangement arrangement);

    AppContext& context_;
    SettingsPage& page_;
    SettingsEffects effects_;
};

} // namespace triptona::ui
