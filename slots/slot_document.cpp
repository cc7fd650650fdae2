/*
 * Keeps a slot's picture, calibration, source path, saved mark and undo history in step, and
 * signals each change. Every picture change ends in show(), which emits pictureChanged; the
 * changes that touch the history emit historyChanged after it. A picture not derived from the one
 * shown goes through startOver, which forgets the steps, the saved mark and the calibration first;
 * a load then sets the calibration read from the same bytes. state() compares the saved mark with
 * the picture's cache key, the calibration and the file on disk.
 */
#include "slot_document.h"

#include "crop.h"

#include <QFileInfo>

#include <cmath>

namespace triptona::subimages {

SlotDocument::SlotDocument(Slot slot, UndoBudget& budget, QObject* parent)
    : QObject(parent), slot_(slot), history_(budget) {
    // Steps dropped from the shared budget for another slot still change what can be undone here,
    // hence the signal.
    history_.setDroppedHandler([this] { emit historyChanged(); });
}

SlotDocument::~SlotDocument() = default;

// ---- changes of the picture ----

void SlotDocument::show(imaging::Picture picture, PictureChange change) {
    picture_ = std::move(picture);
    emit pictureChanged(change);
}

void SlotDocument::startOver(imaging::Picture picture) {
    history_.clear();
    saved_.reset();
    // Checked so that calibrationChanged fires only when a calibration is actually dropped.
    if (calibration_ != 0) {
        calibration_ = 0;
        emit calibrationChanged();
    }
    show(std::move(picture), PictureChange::Replaced);
    emit historyChanged();
}

Status SlotDocument::startOver(Result<imaging::Picture> decoded) {
    if (!decoded.ok())
        return decoded.error();
    // An empty decode is an error, so a load never leaves an empty picture with the file as its
    // source.
    if (decoded->isEmpty())
        return Error{imaging::kEmptyImageMessage};
    startOver(std::move(decoded).value());
    return {};
}

Status SlotDocument::load(const QString& path) {
    // Read once: the picture and its scale come from the same bytes.
    const Result<imaging::PictureFile> read = imaging::readPictureFile(path);
    if (!read.ok())
        return read.error();
    return load(*read);
}

Status SlotDocument::load(const imaging::PictureFile& file) {
    const Status loaded = startOver(imaging::decodePictureFile(file));
    // The source and calibration change only after a successful decode; a failed load returns
    // before startOver touches anything.
    if (loaded.ok()) {
        source_ = file.path;
        // startOver has just set the calibration to 0, so a calibrated file emits
        // calibrationChanged a second time with its value.
        setCalibration(slotCalibration(file.bytes, picture_.width(), picture_.height()));
    }
    return loaded;
}

void SlotDocument::setCalibration(double pxPerMm) {
    // Negative values and NaN become 0, since NaN > 0 is false.
    const double value = pxPerMm > 0 ? pxPerMm : 0;
    if (value == calibration_)
        return;
    calibration_ = value;
    emit calibrationChanged();
}

void SlotDocument::setPicture(imaging::Picture picture) { startOver(std::move(picture)); }

void SlotDocument::clear() { startOver(imaging::Picture()); }

Result<bool> SlotDocument::turn(double degrees) {
    if (!hasPicture())
        return Error{imaging::kEmptyImageMessage};
    // A multiple of 90 degrees is undone by the opposite turn and keeps no
    // copy; whole turns leave the picture as it is.
    const bool quarters = std::fmod(degrees, 90.0) == 0.0;
    // fmod keeps the sign: 450 gives 90, -90 stays -90, 360 and -720 give 0 and return false with
    // no step; 45 is no quarter and is recorded as a full copy.
    const int quarterDegrees = quarters ? int(std::fmod(degrees, 360.0)) : 0;
    if (quarters && quarterDegrees == 0)
        return false;
    auto turned = imaging::rotate(picture_, degrees);
    if (!turned.ok())
        return turned.error();
    if (quarters)
        history_.recordQuarterTurn(quarterDegrees, *turned);
    else
        history_.recordReplacement(StepKind::Turn, picture_, *turned);
    show(std::move(turned).value(), PictureChange::Turned);
    emit historyChanged();
    return true;
}

Result<bool> SlotDocument::crop(const CropRect& rect) {
    auto part = cropPicture(picture_, rect);
    // Only a refusal becomes false; other errors are passed on, and the picture stays in both
    // cases.
    if (!part.ok())
        return part.error().kind == ErrorKind::Refused ? Result<bool>(false) : part.error();
    // Recorded before show(), while picture_ still holds the picture before the crop.
    history_.recordReplacement(StepKind::Crop, picture_, *part);
    show(std::move(part).value(), PictureChange::Replaced);
    emit historyChanged();
    return true;
}

Result<StepKind> SlotDocument::undo() { return restore(history_.undo(picture_)); }

Result<StepKind> SlotDocument::redo() { return restore(history_.redo(picture_)); }

Result<StepKind> SlotDocument::restore(Result<RestoredPicture> restored) {
    if (!restored.ok())
        return restored.error();
    RestoredPicture shown = std::move(restored).value();
    // A restored turn is shown as Turned, so a fitted view stays fitted as after the turn itself.
    show(std::move(shown.picture),
         shown.kind == StepKind::Turn ? PictureChange::Turned : PictureChange::Replaced);
    emit historyChanged();
    return Result<StepKind>(shown.kind);
}

void SlotDocument::clearHistory() {
    history_.clear();
    emit historyChanged();
}

// ---- the composition file ----

Status SlotDocument::save(const QString& file) {
    if (const Status written = writeSlotJpeg(picture_, file, calibration_); !written.ok())
        return written;
    noteSaved(file);
    return {};
}

void SlotDocument::noteSaved(const QString& file) {
    const QFileInfo info(file);
    // The size and time are taken after writing, so a later rewrite of the file shows in state();
    // a crop or turn makes a new image with a new cache key.
    saved_ = SavedPicture{picture_.image().cacheKey(), calibration_, file, info.size(),
                          info.lastModified()};
}

SlotState SlotDocument::state(const QString& compositionFile) const {
    if (!hasPicture())
        return SlotState::NotLoaded;
    // A different picture, calibration or target file makes the slot Loaded before the disk is
    // looked at.
    if (!saved_ || saved_->pictureKey != picture_.image().cacheKey() ||
        saved_->calibration != calibration_ || saved_->file != compositionFile)
        return SlotState::Loaded;
    // Written over (a composition, another program) or removed since.
    const QFileInfo info(saved_->file);
    if (!info.exists() || info.size() != saved_->fileSize ||
        info.lastModified() != saved_->modified)
        return SlotState::Loaded;
    return SlotState::Ready;
}

// ---- the three slots ----

SlotDocuments::SlotDocuments(qint64 undoByteCap) : budget_(undoByteCap) {
    // Each slot's document sits at index(slot); budget_ is declared before documents_, so it is
    // destroyed after them.
    for (Slot slot : kAllSlots)
        documents_[std::size_t(index(slot))] = std::make_unique<SlotDocument>(slot, budget_);
}

} // namespace triptona::subimages
