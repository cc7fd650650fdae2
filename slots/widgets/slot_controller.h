#pragma once
// The handlers of the three sub-image slots: loading a photo into a slot,
// reloading, clearing, a new combination, the size toggle and the turns, the
// crop selection and saving a slot into its workspace file. One controller
// serves all three slots: it changes the slots' documents, sets the views'
// scale and mode, and works on the shared state through AppContext.

#include "core/frame.h"
#include "slots/slot_document.h"
#include "slots/widgets/slot_view.h"

#include <QObject>
#include <QPoint>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QMenu;

namespace triptona::subimages {

// Captions of the slot menus' items, in menu order; the first one is the size
// toggle's as it reads before the menu first opens (ui::fitCaption()).
QStringList slotMenuCaptions();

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
    // The slots' documents and the views that show them (views[index(slot)],
    // alive as long as the controller); selectedOriginalPath gives the full
    // path of the first selected picture of the original-directory view (its
    // folder joined with the picture's name; empty when none);
    // clearCombined removes the combined picture.
    struct Parts {
        SlotDocuments& documents;
        std::array<SlotView*, 3> views;
        std::function<QString()> selectedOriginalPath;
        std::function<void()> clearCombined;
    };
    // Builds the three slot menus (objectNames AdvPopupMenu4 / 1 / 3, parented
    // to their views), hands each to its view and connects the views' mouse
    // reports and the menu items to the handlers below, each run through
    // runHandler.
    SlotController(AppContext context, Parts parts, QObject* parent = nullptr);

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
        kDivider5,
        kCalibrate,
        kRemoveScale,
    };
    // Item of the slot's menu at a position kToggle..kRemoveScale.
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
    void armMeasure(Slot slot);    // "Maßstab festlegen": a line over a known length
    void removeScale(Slot slot);   // "Maßstab entfernen"

    // Mouse reports of a slot's view; the slot is the one whose view sent them.
    void mousePressed(Slot slot, Qt::MouseButton button, QPoint viewPos);
    void mouseMoved(Slot slot, QPoint viewPos);
    void selectionCompleted(Slot slot, QPoint press, QPoint release);
    // The measuring line's release: asks its length in millimetres and
    // calibrates the slot.
    void lineCompleted(Slot slot, QPoint press, QPoint release);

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
    SlotView& view(Slot slot) const { return *views_[std::size_t(index(slot))]; }
    SlotDocument& document(Slot slot) const { return documents_[slot]; }
    void buildMenu(Slot slot);
    // The size toggle's state and the caption that shows it.
    void setToggleOffersFit(Slot slot, bool offersFit);
    void connectView(Slot slot);
    void run(const std::function<void()>& handler);
    // After a crop or a turn: the tab's mark and the size on the page.
    void showStep(Slot slot);
    void showRestored(Slot slot, Result<StepKind> restored);
    // Greys the slot's undo and redo items when there is nothing to undo or redo.
    void updateUndoItems(Slot slot);
    void showMark(Slot slot);

    AppContext ctx_;
    SlotDocuments& documents_;
    std::array<SlotView*, 3> views_;
    std::function<QString()> selectedOriginalPath_;
    std::function<void()> clearCombined_;
    std::array<QMenu*, 3> menus_{};
    // Per slot: the size toggle offers the fit (else the full size).
    std::array<bool, 3> toggleOffersFit_{true, true, true};
    // One selection serves all three slots (see CropSelection), and it is the
    // views' affair, not the pictures': it stays here.
    CropSelection crop_;
    // A measuring line armed by "Maßstab festlegen" and being dragged.
    struct Measuring {
        bool armed = false;
        bool dragging = false;
        QPoint start;
    } measure_;
};

// The question before a composition that would take the slot files of slots
// whose pictures are not saved: "Das linke und das rechte Teilbild sind ...".
QString unsavedSlotsQuestion(const std::vector<Slot>& unsaved);

} // namespace triptona::subimages
