#pragma once
// One sub-image slot's picture as a document: the picture at full resolution,
// the file it was loaded from, what the slot's composition file held when the
// slot last wrote or read it (behind the state its tab shows), and the undo
// history of its crops and turns. Every change of the picture (load, restore,
// crop, turn, undo, redo, clear) goes through the document, so its history
// always knows the picture shown.
//
// No widgets: the slot view observes the document (pictureChanged) and paints
// its picture; the slot controller changes it. Room for more of a slot's own
// data (a colour profile, a scale) beside the picture.

#include "core/result.h"
#include "core/workspace.h"
#include "imaging/imaging.h"
#include "imaging/picture_file.h"
#include "slot_geometry.h"
#include "undo_history.h"

#include <QDateTime>
#include <QObject>
#include <QSize>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace triptona::subimages {

// How a slot's picture changed: a turn (a view fitted to the picture stays
// fitted), or anything else (load, restore, crop, clear).
enum class PictureChange { Replaced, Turned };

class SlotDocument : public QObject {
    Q_OBJECT

public:
    // The slot's steps count against budget, which outlives the document.
    SlotDocument(Slot slot, UndoBudget& budget, QObject* parent = nullptr);
    ~SlotDocument() override;

    Slot slot() const { return slot_; }
    const imaging::Picture& picture() const { return picture_; }
    bool hasPicture() const { return !picture_.isEmpty(); }
    QSize pictureSize() const { return QSize(picture_.width(), picture_.height()); }
    // Full path of the file last loaded into the slot, which "Bild neu laden"
    // loads again; empty when none.
    const QString& source() const { return source_; }
    void setSource(const QString& path) { source_ = path; }

    // ---- changes of the picture

    // Loads a picture file, decoded by its content, in place of the picture;
    // it becomes the source, the steps and the saved mark are forgotten. When
    // no file of that name exists or it cannot be decoded, nothing changes and
    // the decoder's message, which names the file, comes back.
    Status load(const QString& path);
    // The same for a slot file read already, decoded from its bytes.
    Status load(const imaging::PictureFile& file);
    // A picture made elsewhere in place of the slot's, as a load puts it;
    // the source stays.
    void setPicture(imaging::Picture picture);
    // No picture; the steps and the saved mark are forgotten. The source
    // stays, so that "Bild neu laden" can bring the picture back.
    void clear();

    // Turns the picture by degrees (positive counter-clockwise) onto white at
    // full resolution, undoably. True when the picture changed (a full turn
    // changes nothing); "Input image is empty" without a picture.
    Result<bool> turn(double degrees);
    // Crops the picture as a selection does (cropPicture), undoably. False
    // when the rectangle covers no pixel of the picture; an error when the
    // part exceeds the pixel cap. The picture stays in both cases.
    Result<bool> crop(const CropRect& rect);

    // The newest crop or turn undone, or the one undone last redone; its
    // kind. Refused when there is none; failed when the opposite turn fails
    // (picture and step stay).
    Result<StepKind> undo();
    Result<StepKind> redo();
    bool canUndo() const { return history_.canUndo(); }
    bool canRedo() const { return history_.canRedo(); }
    int undoSteps() const { return history_.undoSteps(); }
    int redoSteps() const { return history_.redoSteps(); }
    // Forgets the steps; the picture stays.
    void clearHistory();

    // ---- the scale
    // How many of the picture's pixels make a millimetre; 0 when the slot is
    // not calibrated. A load reads it from the file (a slot file keeps it);
    // crops, turns, undo and redo keep it (none changes the scale); another
    // picture and clear() end it.
    double calibration() const { return calibration_; }
    // Sets it (0 removes it); the slot then differs from its saved file.
    void setCalibration(double pxPerMm);

    // ---- the composition file

    // Writes the picture as a slot is saved (writeSlotJpeg, with the
    // calibration) to file, which then holds the picture shown. "Input image is empty" without a
    // picture.
    Status save(const QString& file);
    // The picture shown is what file holds now, as it was just written or read.
    void noteSaved(const QString& file);
    // What the slot's tab tells when the next composition takes
    // compositionFile for the slot: not loaded (no picture), ready (that file
    // holds exactly the picture shown, as it was written or read), loaded
    // otherwise (a new photo, a crop or turn since the save, a save for
    // another arrangement, a file changed or removed since).
    SlotState state(const QString& compositionFile) const;

signals:
    // The picture is another one now (or none).
    void pictureChanged(PictureChange change);
    // The calibration was set, removed, or read with a picture.
    void calibrationChanged();
    // What can be undone or redone changed: a step, an undo or redo, the
    // steps forgotten, or dropped for another slot's within the budget.
    void historyChanged();

private:
    // A picture not made from the one shown: no steps, no saved mark.
    void startOver(imaging::Picture picture);
    Status startOver(Result<imaging::Picture> decoded);
    void show(imaging::Picture picture, PictureChange change);
    Result<StepKind> restore(Result<RestoredPicture> restored);

    // What the composition file held when the slot last wrote or read it: the
    // picture (by its cache key, the identity of its pixels) and the file's
    // size and time then.
    struct SavedPicture {
        qint64 pictureKey = 0;
        double calibration = 0;
        QString file;
        qint64 fileSize = -1;
        QDateTime modified;
    };

    const Slot slot_;
    imaging::Picture picture_;
    QString source_;
    std::optional<SavedPicture> saved_;
    double calibration_ = 0;
    UndoHistory history_;
};

// The three slots' documents with the undo budget they share: what a window
// holds of its slots apart from the widgets.
class SlotDocuments {
public:
    explicit SlotDocuments(qint64 undoByteCap = UndoBudget::kDefaultByteCap);
    SlotDocuments(const SlotDocuments&) = delete;
    SlotDocuments& operator=(const SlotDocuments&) = delete;

    SlotDocument& operator[](Slot slot) { return *documents_[std::size_t(index(slot))]; }
    const SlotDocument& operator[](Slot slot) const {
        return *documents_[std::size_t(index(slot))];
    }
    UndoBudget& undoBudget() { return budget_; }
    const UndoBudget& undoBudget() const { return budget_; }

private:
    UndoBudget budget_; // outlives the documents
    std::array<std::unique_ptr<SlotDocument>, 3> documents_;
};

} // namespace triptona::subimages
