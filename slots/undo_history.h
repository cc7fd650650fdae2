#pragma once
// The undo history of a slot: crops and turns of the slot's picture, undone
// and redone step by step, and the byte budget the three slots' histories
// share.
//
// A crop or a turn by an angle keeps the picture it replaced (and, once
// undone, the one it made); a quarter turn keeps only its angle, since the
// opposite turn restores it exactly. The budget counts the pixel memory the
// kept pictures hold beyond the pictures the slots show: each buffer once, so
// a crop that reads the photo's pixels in place, or a photo still shown, costs
// nothing. Beyond the budget the oldest steps of all slots are dropped.
//
// A history is told of every change of its slot's picture (the slot's
// document does that): each step as it is made, and clear() when the picture
// is replaced otherwise (a load, a clear). It never compares pictures to guess
// what happened meanwhile.

#include "core/result.h"
#include "imaging/imaging.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace triptona::subimages {

enum class StepKind { Crop, Turn };

// A picture a step brings back, and what kind of step it was.
struct RestoredPicture {
    imaging::Picture picture;
    StepKind kind = StepKind::Crop;
};

class UndoHistory;

// The budget in pixel bytes over the histories of all slots.
class UndoBudget {
public:
    // 400 MB of pixels over all three slots.
    static constexpr qint64 kDefaultByteCap = 400'000'000;

    explicit UndoBudget(qint64 byteCap = kDefaultByteCap) : byteCap_(byteCap) {}
    UndoBudget(const UndoBudget&) = delete;
    UndoBudget& operator=(const UndoBudget&) = delete;

    // The budget in bytes; a smaller one drops the oldest steps at once.
    void setByteCap(qint64 bytes);
    qint64 byteCap() const { return byteCap_; }
    // Pixel bytes the kept steps of all histories hold beyond the pictures
    // the slots show.
    qint64 heldBytes() const;

private:
    friend class UndoHistory;
    // Drops the oldest steps until the held bytes fit the budget, and tells
    // every history but changing that lost steps.
    void trim(const UndoHistory* changing);

    std::vector<UndoHistory*> histories_;
    qint64 byteCap_;
    quint64 nextSerial_ = 1; // age of the steps over all histories
};

// One slot's steps.
class UndoHistory {
public:
    explicit UndoHistory(UndoBudget& budget);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Called when the budget dropped steps of this history to make room for
    // another slot's step, or for a smaller budget.
    void setDroppedHandler(std::function<void()> handler) { dropped_ = std::move(handler); }

    // The slot's picture changed from before, the picture it showed, to after
    // by a crop or a turn by an angle. Clears what could be redone.
    void recordReplacement(StepKind kind, const imaging::Picture& before,
                           const imaging::Picture& after);
    // The slot's picture was turned by a multiple of 90 degrees
    // (anticlockwise positive) into after.
    void recordQuarterTurn(int degrees, const imaging::Picture& after);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    // The picture before the newest step, for the slot to show in place of
    // current (the picture the steps left shown). Refused when nothing can be
    // undone; failed when the opposite turn fails, the step then stays.
    Result<RestoredPicture> undo(const imaging::Picture& current);
    // The picture after the step undone last, likewise.
    Result<RestoredPicture> redo(const imaging::Picture& current);

    // Forgets the steps (the slot's picture was replaced: load, reload, clear).
    void clear();

    int undoSteps() const { return int(undo_.size()); }
    int redoSteps() const { return int(redo_.size()); }

private:
    friend class UndoBudget;
    // The allocation a picture's pixels live in; a crop sharing a photo's
    // pixels lives in the photo's.
    struct Buffer {
        qint64 key = 0; // cacheKey of the image owning the pixels
        const uchar* begin = nullptr;
        qint64 bytes = 0;
        bool holds(const uchar* p) const { return begin && p >= begin && p < begin + bytes; }
    };
    struct Step {
        StepKind kind = StepKind::Crop;
        int quarterDegrees = 0;   // a quarter turn: its angle, no picture kept
        imaging::Picture picture; // otherwise the picture the step brings back
        Buffer buffer;
        quint64 serial = 0; // age over all slots
    };

    static Buffer ownBuffer(const imaging::Picture& picture);
    // The buffer of the picture shown before a new step.
    Buffer shownBuffer(const imaging::Picture& shown) const;
    void push(std::deque<Step>& stack, Step step);
    Result<RestoredPicture> move(const imaging::Picture& current, bool undoing);

    UndoBudget& budget_;
    std::deque<Step> undo_; // newest at the back
    std::deque<Step> redo_; // next to redo at the back
    // The buffer of the picture the last step left shown; none before the
    // first step and after clear().
    std::optional<Buffer> shown_;
    std::function<void()> dropped_;
};

} // namespace triptona::subimages
