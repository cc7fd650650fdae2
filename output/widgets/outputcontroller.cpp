#include "outputcontroller.h"

#include "output/naming.h"

#include "core/filewriter.h"
#include "core/result.h"
#include "core/workspace.h"
#include "imaging/metadata.h"
#include "imaging/picture_file.h"

#include <QCoreApplication>

#include <utility>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Output)
};

} // namespace

namespace triptona::output {

namespace {
constexpr int kSharpenStrength = 2;
} // namespace

QString copyFailedMessage(const QString& reason) {
    return Text::tr("Das Bild konnte nicht im Ausgabeverzeichnis gespeichert werden:\n%1")
        .arg(reason);
}

OutputController::OutputController(AppContext context, combine::CombinedDocument& document,
                                   LeftPartWidthFn leftPartWidth, DialogFn dialog)
    : ctx_(context), document_(document), leftPartWidth_(std::move(leftPartWidth)),
      dialog_(std::move(dialog)) {}

void OutputController::onMenuAboutToShow() {
    // A zoomed picture is offered its own size, as a fitted one is.
    toggleOffersFit_ = document_.atOwnSize();
    toggleAccessMark_ = true;
}

void OutputController::toggleSize() {
    // The caption names the mode the next choice switches to.
    const bool fit = document_.atOwnSize();
    document_.setFitMode(fit);
    toggleOffersFit_ = !fit;
    toggleAccessMark_ = false;
}

void OutputController::sharpenCombined() {
    BusyCursor busy(ctx_.frame);
    // On top of any earlier sharpening; the file stays as it is. After a save
    // the composition is sharpened, which the next save exports from.
    document_.setSharpened(must(imaging::sharpen(document_.sharpenSource(), kSharpenStrength)));
}

void OutputController::reloadCombined() {
    const QString file = ctx_.state.combinedFile();
    if (!fileExists(file)) {
        ctx_.messages.information(noPictureMessage());
        return;
    }
    // A combined file the save wrote is a stored picture: never stamped again.
    const imaging::PictureFile read = must(imaging::readPictureFile(file));
    document_.setRead(must(imaging::decodePictureFile(read)), read.info.exportMark,
                      imaging::readScales(read.bytes, read.info.width, read.info.height));
}

bool OutputController::exportCombined(const OutputLimits& limits, const imaging::OwnerData& owner) {
    // The busy cursor is gone before a message box opens.
    const Status exported = [&] {
        BusyCursor busy(ctx_.frame);
        return runExport(limits, owner);
    }();
    if (exported.ok())
        return true;
    ctx_.messages.information(exported.message());
    return false;
}

Result<ExportInput> OutputController::exportInput(const OutputLimits& limits) const {
    const combine::CombinedDocument::ExportSource source = document_.exportSource();
    ExportInput input;
    input.params.edge = limits.maxEdge;
    input.params.limitKb = limits.sizeLimitKb;
    input.params.search = limits.qualitySteps ? QualitySearch::Steps : QualitySearch::Best;
    if (source.stamp)
        input.params.copyright = ctx_.state.settings.copyright;
    if (ctx_.state.settings.drawScale)
        input.params.scales = source.scales;
    input.params.anchorX = leftPartWidth_ ? leftPartWidth_() : 0;
    // The composition is what the combined file was written from (after a
    // save the file holds the stored picture, and the composition is still
    // what the next save reduces): its size is known without reading the
    // file. Without one, or without the file, the file's header decides (a
    // missing file ends the export there).
    if (!document_.composition().isEmpty() && fileExists(ctx_.state.combinedFile())) {
        input.probedWidth = document_.composition().width();
        input.probedHeight = document_.composition().height();
    } else {
        const Result<imaging::ProbeInfo> info = imaging::probe(ctx_.state.combinedFile());
        if (!info.ok())
            return info.error();
        input.probedWidth = info->width;
        input.probedHeight = info->height;
    }
    input.picture = source.picture;
    return input;
}

Status OutputController::runExport(const OutputLimits& limits, const imaging::OwnerData& owner) {
    ctx_.frame.processEvents();
    const ExportInput input = must(exportInput(limits));
    if (input.picture.isEmpty()) {
        // Copying the untouched file would publish a picture beyond the limits.
        return refusal(noPictureMessage());
    }
    exported_.clear();
    RenderedExport rendered = must(
        exportPicture(input, ctx_.state.combinedFile(), earlier_ ? earlier_() : nullptr, owner));
    const ExportOutcome& outcome = rendered.outcome;
    switch (outcome.kind) {
    case ExportOutcome::Kind::NoPicture: return refusal(noPictureMessage());
    case ExportOutcome::Kind::LimitUnreachable:
        return refusal(limitUnreachableMessage(input.params.limitKb, outcome));
    case ExportOutcome::Kind::Written: break;
    }

    // The view shows the picture the written bytes hold, and the save stores
    // the same bytes: nothing is read back.
    const imaging::Picture reloaded = must(imaging::decodeMemory(rendered.jpeg));
    exported_ = std::move(rendered.jpeg);
    document_.setStored(reloaded);
    document_.setFitMode(true);
    ctx_.status.showPictureSize(reloaded.width(), reloaded.height());
    return Status::success();
}

void OutputController::saveCombined() { saveWithin(outputLimits(ctx_.state.settings)); }

void OutputController::saveWithin(const OutputLimits& limits) {
    const QString alias = ctx_.state.settings.alias;
    // The alias comes from the settings file and becomes part of a path.
    if (const Status checked = checkSaveName(alias, SpecimenData{}); !checked) {
        ctx_.messages.information(checked.message());
        return;
    }

    const FileInfoAnswer answer = dialog_(alias);
    if (!answer.confirmed)
        return;

    // Enter saves without applying the character rule to the field being
    // edited, so a field may still hold anything.
    if (const Status checked = checkSaveName(alias, answer.data); !checked) {
        ctx_.messages.information(checked.message());
        return;
    }
    const QString middle = nameMiddle(answer.data);

    // The file names its owner and its specimen; the copyright also when the
    // picture is stamped already.
    const imaging::OwnerData owner{ctx_.state.settings.copyright, alias, specimenLine(answer.data)};
    // The settings page takes no such line, but the settings file is text.
    if (const QString problem = imaging::copyrightProblem(owner.copyright); !problem.isEmpty()) {
        ctx_.messages.information(problem);
        return;
    }
    if (!exportCombined(limits, owner))
        return;

    const QString outDir = ctx_.state.outDir;
    // A relative text names no folder: it would be taken from wherever the
    // program happened to be started.
    if (isNoDirectory(outDir)) {
        ctx_.messages.error(copyFailedMessage(Text::tr("Kein Ausgabeverzeichnis eingestellt.")));
        return;
    }
    const Result<QString> stored =
        storeUnderFreeName(exported_, outDir, alias, middle, beforeCopy_);
    if (!stored.ok()) {
        ctx_.messages.error(copyFailedMessage(stored.message()));
        return;
    }
    ctx_.messages.information(savedMessage(stored.value()));
}

} // namespace triptona::output
