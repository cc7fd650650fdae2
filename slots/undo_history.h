#pragma once
// The undo history of the three slots: crops and turns of a slot's picture,
// undone and redone step by step, within a byte budget over all slots.
//
// A crop or a turn by an angle keeps the picture it replaced (and, once
// undone, the one it made); a quarter turn keeps only its angle, since the
// opposite turn restores it exactly. The budget counts the pixel memory the
// kept pictures hold beyond the pictures the slots show: each buffer once, so
// a crop that reads the photo's pixels in place, or a photo still shown, costs
// nothing. Beyond the budget the oldest steps of all slots are dropped.

#include "core/result.h"
#include "core/workspace.h"
#include "imaging/imaging.h"

#include <array>
#include <deque>
#include <optional>

namespace triptona::subimages {

enum class StepKind { Crop, Turn };

// A picture a step brings back, and what kind of step it was.
struct RestoredPicture {
    imaging::Picture picture;
    StepKind kind = StepKind::Crop;
};

class UndoHistory {
public:
    // 400 MB of pixels over all three slots.
    static constexpr qint64 kDefaultByteCap = 400'000'000;

    explicit UndoHistory(qint64 byteCap = kDefaultByteCap) : byteCap_(byteCap) {}

    // The budget in bytes; a smaller one drops the oldest steps at once.
    void setByteCap(qint64 bytes);
    qint64 byteCap() const { return byteCap_; }

    // The slot's picture changed from before to after by a crop or a turn by
    // an angle. Clears what could be redone.
    void recordReplacement(Slot slot, StepKind kind, const imaging::Picture& before,
                           const imaging::Picture& after);
    // The slot's picture was turned by a multiple of 90 degrees
    // (anticlockwise positive) from before to after.
    void recordQuarterTurn(Slot slot, int degrees, const imaging::Picture& before,
                           const imaging::Picture& after);

    // Whether a step can be undone / redone while the slot shows current: only
    // when current is the picture the history last left in the slot.
    bool canUndo(Slot slot, const imaging::Picture& current) const;
    bool canRedo(Slot slot, const imaging::Picture& current) const;
    // The picture before the newest step, for the slot to show. Nothing when
    // nothing can be undone (a slot whose picture was replaced behind the
    // history's back loses its history); an error when the opposite turn
    // fails, the step then stays.
    std::optional<Result<RestoredPicture>> undo(Slot slot, const imaging::Picture& current);
    // The picture after the step undone last, likewise.
    std::optional<Result<RestoredPicture>> redo(Slot slot, const imaging::Picture& current);

    // Forgets the slot's steps (load, reload, clear).
    void clear(Slot slot);

    int undoSteps(Slot slot) const;
    int redoSteps(Slot slot) const;
    // Pixel bytes the kept steps hold beyond the slots' current pictures.
    qint64 heldBytes() const;

private:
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
    struct SlotSteps {
        std::deque<Step> undo; // newest at the back
        std::deque<Step> redo; // next to redo at the back
        qint64 currentKey = 0; // cacheKey of the picture the history left shown
        Buffer current;
    };

    SlotSteps& of(Slot slot) { return slots_[std::size_t(index(slot))]; }
    const SlotSteps& of(Slot slot) const { return slots_[std::size_t(index(slot))]; }
    bool isCurrent(const SlotSteps& s, const imaging::Picture& current) const;
    // The buffer of a picture that the slot showed as current.
    Buffer bufferOf(const SlotSteps& s, const imaging::Picture& picture) const;
    static Buffer ownBuffer(const imaging::Picture& picture);
    void setCurrent(SlotSteps& s, const imaging::Picture& picture, const Buffer& buffer);
    void push(std::deque<Step>& stack, Step step);
    std::optional<Result<RestoredPicture>> move(Slot slot, const imaging::Picture& current,
                                                bool undoing);
    // Drops the oldest steps until the held bytes fit the budget.
    void trim();

    qint64 byteCap_;
    std::array<SlotSteps, 3> slots_;
    quint64 nextSerial_ = 1;
};

} // namespace triptona::subimages
