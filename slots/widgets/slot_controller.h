#pragma once
// The handlers of the three sub-image slots: loading a photo into a slot,
// reloading, clearing, a new combination, the size toggle and the turns, the
// crop selection and saving a slot into its workspace file. One controller
// serves all three slots; it works on the shared state through AppContext
// and on the main window through SlotHost.

#include "core/frame.h"
#include "slot_view.h"
#include "undo_history.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>

#include <array>
#include <optional>
#include <vector>

class QAction;
class QMenu;

namespace triptona::subimages {

// What the slots need of the main window besides AppContext.
class SlotHost {
public:
    virtual ~SlotHost() = default;
    // The slot view of a slot (alive as long as the controller).
    virtual SlotView& slotView(Slot slot) = 0;
    // Full path of the first selected picture of the original-directory view:
    // the view's own folder joined with the picture's name; empty when none.
    virtual QString selectedOriginalPath() = 0;
    // Removes the picture of the combined view.
    virtual void clearCombinedView() = 0;
};

// Captions of the slot menus' items, in menu order; the first one is the size
// toggle's as it reads before the menu first opens (ui::kFitCaption).
const QStringList& slotMenuCaptions();

// The crop selection in progress. Armed by "Ausschnitt bestimmen", it lasts
// until the release ends it (or a load, reload, restore or page switch
// cancels it); one selection serves all three slots.
struct CropSelection {
    bool armed = false;
    bool dragging = false;
    long double viewFactor = 0; // 100 / ScalePercent, taken at load, restore, arm
    QPoint dragStart;
    QPoint dragEnd;
};

class SlotController : public QObject {
    Q_OBJECT

public:
    // Builds the three slot menus (objectNames AdvPopupMenu4 / 1 / 3, parented
    // to their views), hands each to its view and connects the views' mouse
    // reports and the menu items to the handlers below, each run through
    // runHandler.
    SlotController(AppContext context, SlotHost& host, QObject* parent = nullptr);

    // The slot's popup menu.
    QMenu* menu(Slot slot) const;
    // Positions of the slot menus' items.
    enum MenuItem {
        kToggle = 1,
        kTurnLeft,
        kTurnRight,
        kTurnByAngle,
        kDivider1,
        kArm,
        kSave,
        kDivider2,
        kReload,
        kDivider3,
        kClear,
        kDivider4,
        kUndo,
        kRedo,
    };
    // Item of the slot's menu at a position kToggle..kRedo.
    QAction* menuItem(Slot slot, int position) const;

    // Original-directory menu: "in linkes / mittleres / rechtes Teilbild laden".
    void loadIntoLeft() { loadIntoSlot(Slot::Left); }
    void loadIntoMiddle() { loadIntoSlot(Slot::Middle); }
    void loadIntoRight() { loadIntoSlot(Slot::Right); }
    void loadIntoSlot(Slot slot);
    // The load behind those entries for a photo given by its full path (a
    // photo dropped onto a slot): loaded and fitted, the slot's source, the
    // switch to its page and its tab marked loaded. A photo that cannot be
    // loaded ends it with the decoder's message; the slot stays as it was.
    void loadPhoto(Slot slot, const QString& path);
    // Original-directory menu: "neues Kombibild anlegen".
    void newCombination();

    // Slot menus.
    void menuOpening(Slot slot);   // decides the first item's caption
    void toggleSize(Slot slot);    // first item: fit / full size
    void rotateLeft(Slot slot);    // "90 Grad links drehen"
    void rotateRight(Slot slot);   // "90 Grad rechts drehen"
    void rotateByAngle(Slot slot); // "x Grad drehen"
    void armCrop(Slot slot);       // "Ausschnitt bestimmen"
    void saveCrop(Slot slot);      // "Ausschnitt speichern"
    void reload(Slot slot);        // "Bild neu laden"
    void clear(Slot slot);         // "Bild löschen"
    void undo(Slot slot);          // "Rückgängig": the last crop or turn
    void redo(Slot slot);          // "Wiederherstellen"

    // The slots' undo history, and its budget in pixel bytes over all slots
    // (a smaller one drops the oldest steps at once).
    const UndoHistory& undoHistory() const { return history_; }
    void setUndoByteCap(qint64 bytes);

    // Mouse reports of a slot's view; the slot is the one whose view sent them.
    void mousePressed(Slot slot, Qt::MouseButton button, QPoint viewPos);
    void mouseMoved(Slot slot, QPoint viewPos);
    void selectionCompleted(Slot slot, QPoint press, QPoint release);

    // Ends a crop selection without cropping: the live sizes stop, the next
    // release crops only after a new "Ausschnitt bestimmen".
    void cancelCrop();
    // The crop selection as it stands.
    const CropSelection& cropSelection() const { return crop_; }

    // Initial display: brings a slot back from its slot file (ready), or
    // marks it not loaded when the file is missing.
    void restoreSlot(Slot slot);

    // The file the next composition takes for the slot: its slot file, or
    // for the middle slot in single-image mode the combined file.
    QString compositionFile(Slot slot) const;
    // What the slot's tab tells: not loaded (no picture), ready (the
    // composition file holds exactly the picture shown, as it was written or
    // read), loaded otherwise (a new photo, a crop or turn since the save, a
    // save for another arrangement, a file changed or removed since).
    SlotState mark(Slot slot) const;
    // Shows every slot's mark again (after a change of the arrangement).
    void refreshMarks();
    // Panel 1 (alone): the size of the slot's picture as it is now, when its
    // page is shown ("Bildgröße : ---" without a picture).
    void showShownSize(Slot slot);
    // The slots the composition of the current arrangement takes whose tab
    // says loaded but not saved, in the order left, middle, right.
    std::vector<Slot> unsavedSlots() const;

private:
    SlotView& view(Slot slot) { return host_.slotView(slot); }
    void buildMenu(Slot slot);
    // The size toggle's state and the caption that shows it.
    void setToggleOffersFit(Slot slot, bool offersFit);
    void connectView(Slot slot);
    void run(const std::function<void()>& handler);
    // Makes a crop or a turn of the slot's picture from before undoable; a
    // quarter turn by its angle (anticlockwise positive), anything else by a copy.
    void recordStep(Slot slot, StepKind kind, const imaging::Picture& before,
                    int quarterDegrees = 0);
    void showRestored(Slot slot, std::optional<Result<RestoredPicture>> restored);
    void forgetSteps(Slot slot);
    // Greys the undo and redo items of every slot that has nothing to undo or redo.
    void updateUndoItems();
    // The picture shown now is what the composition file holds.
    void noteSaved(Slot slot, const QString& file);
    void showMark(Slot slot);

    // What a slot's composition file held when the slot last wrote or read
    // it: the picture (by its cache key) and the file's size and time then.
    struct SavedPicture {
        qint64 pictureKey = 0;
        QString file;
        qint64 fileSize = -1;
        QDateTime modified;
    };

    AppContext ctx_;
    SlotHost& host_;
    std::array<QMenu*, 3> menus_{};
    // Per slot: the size toggle offers the fit (else the full size).
    std::array<bool, 3> toggleOffersFit_{true, true, true};
    CropSelection crop_;
    UndoHistory history_;
    std::array<std::optional<SavedPicture>, 3> saved_{};
};

// The question before a composition that would take the slot files of slots
// whose pictures are not saved: "Das linke und das rechte Teilbild sind ...".
QString unsavedSlotsQuestion(const std::vector<Slot>& unsaved);

// Reads an angle typed in the user's number format (QLocale(), a comma in
// German); thousands separators are not accepted. Nothing when not a number.
std::optional<double> parseAngle(const QString& text);

} // namespace triptona::subimages
