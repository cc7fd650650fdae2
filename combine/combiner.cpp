#include "combiner.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace triptona::combine {

namespace {

// Copies part into canvas at (x, y) in place, cutting what falls outside.
// The canvas is written directly: a copy of a canvas of 16 megapixels per part
// would double the memory the composition needs.
void placeInto(imaging::Picture& canvas, const imaging::Picture& part, int x, int y) {
    QImage& target = canvas.mutableImage();
    const QImage& source = part.image();
    const int left = std::max(0, x);
    const int top = std::max(0, y);
    const int right = std::min(target.width(), x + source.width());
    const int bottom = std::min(target.height(), y + source.height());
    if (left >= right || top >= bottom)
        return;
    const std::size_t bytes = static_cast<std::size_t>(right - left) * sizeof(QRgb);
    for (int row = top; row < bottom; ++row) {
        const auto* from =
            reinterpret_cast<const QRgb*>(source.constScanLine(row - y)) + (left - x);
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(row)) + left;
        std::memcpy(to, from, bytes);
    }
}

// Enlarges part into its rectangle of the canvas in one pass (bilinear, as
// Qt's smooth scaling enlarges), without an enlarged copy of the part: the
// copy would be the largest buffer of the composition besides the canvas.
void drawEnlargedInto(imaging::Picture& canvas, const imaging::Picture& part,
                      const PartPlacement& placement) {
    QPainter painter(&canvas.mutableImage());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(placement.x, placement.y, placement.width, placement.height),
                      part.image());
}

} // namespace

Status NullCombineViews::loadCombinedFile(const QString& path) {
    const Result<imaging::Picture> decoded = imaging::decode(path);
    return decoded.ok() ? Status::success() : Status(decoded.error());
}

SlotSizes Combiner::probeSlotFiles() const {
    SlotSizes sizes;
    for (Slot slot : kAllSlots) {
        const QString file = context_.state.slotFile(slot);
        SlotSize& size = sizes[static_cast<std::size_t>(index(slot))];
        if (!fileExists(file))
            continue;
        const imaging::ProbeInfo info = must(imaging::probe(file));
        size = {true, info.width, info.height};
    }
    return sizes;
}

void Combiner::findSubImages() {
    int count = 0;
    for (Slot slot : kAllSlots)
        if (fileExists(context_.state.slotFile(slot)))
            ++count;
    state_.slotCount = count;
    // In single-image mode the saved middle crop is the combined file and no
    // slot file is written, so that file is what there is to show.
    if (context_.state.settings.arrangement == Arrangement::Single)
        state_.subImagesFound = fileExists(context_.state.combinedFile());
    else
        state_.subImagesFound = count > 0;
    if (!state_.subImagesFound)
        context_.messages.information(noSubImagesText());
}

void Combiner::checkSubImages(int maxEdge) {
    state_.combineOk = true;
    const Settings& settings = context_.state.settings;
    if (settings.arrangement == Arrangement::Single) {
        const imaging::ProbeInfo info = must(imaging::probe(context_.state.combinedFile()));
        state_.totalWidth = info.width;
        state_.targetHeight = info.height;
        return;
    }

    const SlotSizes sizes = probeSlotFiles();
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        state_.slotWidths[i] = sizes[i].width;
        state_.slotHeights[i] = sizes[i].height;
    }
    const Preflight p = preflight(sizes, settings.arrangement, maxEdge);
    // leftPartWidth stays with the picture shown until a composition replaces it.
    state_.totalWidth = p.totalWidth;
    state_.maxHeight = p.maxHeight;
    state_.minHeight = p.minHeight;
    state_.targetHeight = p.targetHeight;

    if (!p.sizeRefusal.isEmpty()) {
        state_.combineOk = false;
        context_.messages.information(p.sizeRefusal);
        return;
    }
    if (p.widthRefused) {
        state_.combineOk = false;
        context_.messages.information(widthRefusalText(p.totalWidth, maxEdge));
    }
    // Asked even after a refusal; a Yes cannot undo it.
    if (p.asksHeight && !context_.messages.confirm(heightQuestionText(p.heightDifference)))
        state_.combineOk = false;
}

void Combiner::showSingleImage() {
    context_.status.showPictureSize(state_.totalWidth, state_.targetHeight);
    {
        BusyCursor busy(context_.frame);
        must(views_.loadCombinedFile(context_.state.combinedFile()));
        views_.setCombinedFitMode(true);
        views_.repaintCombined();
    }
    // The single picture has no left part: its copyright starts at the left edge.
    state_.leftPartWidth = 0;
    showCombinedFileSize();
    offerDeletion();
}

void Combiner::composeRow() {
    const int difference = state_.maxHeight - state_.minHeight;
    switch (equaliseStep(difference, context_.state.settings.alwaysEqualiseHeights)) {
    case EqualiseStep::Keep: break;
    case EqualiseStep::Equalise: state_.equaliseHeights = true; break;
    case EqualiseStep::Ask:
        state_.equaliseHeights = context_.messages.confirm(equaliseQuestionText());
        break;
    }
    context_.status.showPictureSize(state_.totalWidth, state_.targetHeight);
    const SlotSizes sizes = probeSlotFiles();
    composeLayout(sizes, rowLayout(sizes, state_.equaliseHeights, state_.targetHeight));
}

void Combiner::composeStacked() {
    context_.status.showPictureSize(state_.totalWidth, state_.targetHeight);
    const SlotSizes sizes = probeSlotFiles();
    composeLayout(sizes, stackedLayout(sizes));
}

void Combiner::combineOnPageOpen(int maxEdge) {
    findSubImages();
    if (!state_.subImagesFound)
        return;
    checkSubImages(maxEdge);
    if (!state_.combineOk)
        return;
    switch (context_.state.settings.arrangement) {
    case Arrangement::Single: showSingleImage(); break;
    case Arrangement::Row: composeRow(); break;
    case Arrangement::Stacked: composeStacked(); break;
    }
}

imaging::Picture Combiner::decodePart(Slot slot, const SlotSize& source,
                                      const PartPlacement& placement) {
    const QString file = context_.state.slotFile(slot);
    // A part that will be reduced is decoded with libjpeg's DCT scaling to the
    // smallest size that still covers its final size; the resampling then hits
    // the exact size. Every other part is decoded once at full size.
    imaging::DecodeOptions options;
    options.minEdge = decodeMinEdge(source, placement);
    imaging::Picture picture = must(imaging::decode(file, options));
    // Only rounding could make the scaled picture fall short; then full size.
    if (options.minEdge > 0 &&
        (picture.width() < placement.width || picture.height() < placement.height))
        picture = must(imaging::decode(file));
    return picture;
}

void Combiner::placePart(imaging::Picture& canvas, imaging::Picture part,
                         const PartPlacement& placement) {
    if (part.width() == placement.width && part.height() == placement.height) {
        placeInto(canvas, part, placement.x, placement.y);
        return;
    }
    BusyCursor busy(context_.frame);
    context_.frame.processEvents();
    if (part.width() <= placement.width && part.height() <= placement.height) {
        if (part.isEmpty())
            throw Failure(imaging::kEmptyImageMessage);
        drawEnlargedInto(canvas, part, placement);
        return;
    }
    part = must(imaging::resample(part, placement.width, placement.height));
    placeInto(canvas, part, placement.x, placement.y);
}

void Combiner::composeLayout(const SlotSizes& sizes, const Result<Layout>& planned) {
    // Refused before anything is decoded or allocated: a part or the canvas
    // would exceed the pixel cap.
    if (!planned.ok()) {
        state_.combineOk = false;
        context_.messages.information(planned.message());
        return;
    }
    const Layout& layout = *planned;
    // Only when every slot file vanished after the checks.
    if (layout.canvasWidth <= 0 || layout.canvasHeight <= 0)
        throw Failure(imaging::kEmptyImageMessage);
    imaging::Picture canvas;
    {
        BusyCursor busy(context_.frame);
        canvas = imaging::Picture::filled(layout.canvasWidth, layout.canvasHeight);
        if (canvas.isEmpty())
            throw Failure(QStringLiteral("Nicht genügend Arbeitsspeicher"));
        // One decoded part at a time: placed and dropped before the next is read.
        for (Slot slot : kAllSlots) {
            const auto i = static_cast<std::size_t>(index(slot));
            if (layout.parts[i].present)
                placePart(canvas, decodePart(slot, sizes[i], layout.parts[i]), layout.parts[i]);
        }
    }
    publish(std::move(canvas), layout.leftPartWidth);
}

void Combiner::publish(imaging::Picture canvas, int leftPartWidth) {
    const QString file = context_.state.combinedFile();
    Status written;
    {
        BusyCursor busy(context_.frame);
        written = imaging::encodeToFile(
            canvas, file, {.quality = kCombinedQuality, .smoothing = kCombinedSmoothing});
    }
    // A combined file that could not be written must not pass unnoticed, and
    // the sub-images must not be offered for deletion while it is missing. The
    // view keeps the picture the file still holds, so a later save does not
    // export a picture that was never stored.
    must(written);
    views_.setCombinedFitMode(false);
    views_.setCombinedPicture(canvas);
    views_.setCombinedFitMode(true);
    views_.repaintCombined();
    state_.leftPartWidth = leftPartWidth;
    canvas = {};
    showCombinedFileSize();
    offerDeletion();
}

void Combiner::showCombinedFileSize() {
    const imaging::ProbeInfo info = must(imaging::probe(context_.state.combinedFile()));
    context_.status.showPictureSize(info.width, info.height);
}

void Combiner::offerDeletion() {
    const bool anySlotFile = std::any_of(kAllSlots.begin(), kAllSlots.end(), [this](Slot slot) {
        return fileExists(context_.state.slotFile(slot));
    });
    if (!anySlotFile)
        return;
    // Enter keeps the sub-images: deleting them cannot be undone.
    if (!context_.messages.confirm(deletionQuestionText(), DefaultButton::No))
        return;
    for (Slot slot : kAllSlots) {
        // A missing file or a failed deletion is not reported.
        QFile::remove(context_.state.slotFile(slot));
        views_.clearSlotView(slot);
        context_.frame.showSlotState(slot, SlotState::NotLoaded);
    }
}

} // namespace triptona::combine
