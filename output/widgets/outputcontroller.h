#pragma once
// The combined view's commands: size toggle, sharpen, reload, and the save
// command with its export. They change the combined document only (its
// picture, and whether the view fits it); the view follows the document.
// Runs on the user-interface thread; every handler may throw Failure and is
// meant to run through runHandler().

#include "fileinfodialog.h"
#include "output/export.h"
#include "output/exportinput.h"

#include "combine/combined_document.h"
#include "core/frame.h"
#include "imaging/imaging.h"
#include "ui/pictureview.h"

#include <QCoreApplication>
#include <QString>

#include <functional>

namespace triptona::output {

class OutputController {
public:
    // leftPartWidth of the last composition.
    using LeftPartWidthFn = std::function<int()>;
    // Shows the file information dialog with the alias; returns its answer.
    using DialogFn = std::function<FileInfoAnswer(const QString& alias)>;

    OutputController(AppContext context, combine::CombinedDocument& document,
                     LeftPartWidthFn leftPartWidth, DialogFn dialog);

    // Handlers of the combined view's menu ("AdvPopupMenu5").
    void onMenuAboutToShow(); // menu opens: sets the size toggle's caption
    void toggleSize();        // size toggle
    void sharpenCombined();   // "Bild schärfen"
    void reloadCombined();    // "Bild neu laden"
    void saveCombined();      // "Bild speichern": the save command

    // The save command within the given limits; Bildspeichern1Click passes
    // the limits of the settings (outputLimits).
    void saveWithin(const OutputLimits& limits);

    // The size toggle's caption as it should read now.
    QString sizeToggleCaption() const {
        return ui::sizeToggleCaption(toggleOffersFit_, toggleAccessMark_);
    }

    // The export from the combined view's picture, reduced to limits.maxEdge
    // and within limits.sizeLimitKb. True when CombinedFile was written and
    // reloaded; false when the user was told why nothing was written (no
    // picture, size limit out of reach). Throws Failure on a failure (probe,
    // encoding, writing); CombinedFile is then unchanged. The file carries
    // owner (its bytes within the limit).
    bool exportCombined(const OutputLimits& limits, const imaging::OwnerData& owner = {});

    // What the export within limits starts from now: the document's export
    // source (the composition, or a picture known only as read from the
    // combined file), its size (the composition's own, else the combined
    // file's probed size), the copyright unless the source was stored already,
    // and the left part's width. Fails when the combined file cannot be probed.
    Result<ExportInput> exportInput(const OutputLimits& limits) const;

    // Runs just before each attempt to create the stored file (tests).
    void setBeforeCopyHook(std::function<void(const QString&)> hook) {
        beforeCopy_ = std::move(hook);
    }

    // An export made before the save (the forecast's), or nullptr. The save
    // stores its bytes instead of searching the quality again when it was
    // made for exactly what the save exports.
    using EarlierExportFn = std::function<const MadeExport*()>;
    void setEarlierExport(EarlierExportFn earlier) { earlier_ = std::move(earlier); }

private:
    // The export itself, under the caller's busy cursor: success when
    // CombinedFile was written and shown, refused with the text that tells the
    // user why nothing was written. Throws Failure as exportCombined() does.
    Status runExport(const OutputLimits& limits, const imaging::OwnerData& owner);

    AppContext ctx_;
    combine::CombinedDocument& document_;
    LeftPartWidthFn leftPartWidth_;
    DialogFn dialog_;
    // The size toggle offers the fit (else the own size); its caption shows
    // the access mark until the toggle is chosen, and again from the next
    // opening of the menu.
    bool toggleOffersFit_ = false;
    bool toggleAccessMark_ = true;
    std::function<void(const QString&)> beforeCopy_;
    EarlierExportFn earlier_;
    // The bytes the last export wrote to CombinedFile (empty when it wrote none).
    QByteArray exported_;
};

// Fixed texts of the combined view's menu and commands.
inline QString noPictureMessage() {
    return QCoreApplication::translate("Output", "Kein Bild vorhanden.");
}
inline QString savedMessage(const QString& path) {
    return QCoreApplication::translate("Output", "Bild gespeichert unter :\n%1").arg(path);
}

// The failed copy, in words for the user.
QString copyFailedMessage(const QString& reason);

} // namespace triptona::output
