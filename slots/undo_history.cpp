#include "undo_history.h"

#include <algorithm>
#include <set>

namespace triptona::subimages {

void UndoHistory::setByteCap(qint64 bytes) {
    byteCap_ = bytes;
    trim();
}

UndoHistory::Buffer UndoHistory::ownBuffer(const imaging::Picture& picture) {
    const QImage& image = picture.image();
    return Buffer{image.cacheKey(), image.constBits(), image.sizeInBytes()};
}

bool UndoHistory::isCurrent(const SlotSteps& s, const imaging::Picture& current) const {
    return !current.isEmpty() && current.image().cacheKey() == s.currentKey;
}

UndoHistory::Buffer UndoHistory::bufferOf(const SlotSteps& s,
                                          const imaging::Picture& picture) const {
    return isCurrent(s, picture) ? s.current : ownBuffer(picture);
}

void UndoHistory::setCurrent(SlotSteps& s, const imaging::Picture& picture, const Buffer& buffer) {
    s.currentKey = picture.image().cacheKey();
    s.current = buffer;
}

void UndoHistory::push(std::deque<Step>& stack, Step step) {
    step.serial = nextSerial_++;
    stack.push_back(std::move(step));
}

void UndoHistory::recordReplacement(Slot slot, StepKind kind, const imaging::Picture& before,
                                    const imaging::Picture& after) {
    SlotSteps& s = of(slot);
    const Buffer beforeBuffer = bufferOf(s, before);
    if (!isCurrent(s, before))
        s.undo.clear(); // steps of a picture the slot no longer shows
    s.redo.clear();
    push(s.undo, Step{kind, 0, before, beforeBuffer, 0});
    // A crop reading the photo's pixels in place lives in the photo's buffer.
    const Buffer afterBuffer =
        beforeBuffer.holds(after.image().constBits()) ? beforeBuffer : ownBuffer(after);
    setCurrent(s, after, afterBuffer);
    trim();
}

void UndoHistory::recordQuarterTurn(Slot slot, int degrees, const imaging::Picture& before,
                                    const imaging::Picture& after) {
    SlotSteps& s = of(slot);
    if (!isCurrent(s, before))
        s.undo.clear();
    s.redo.clear();
    push(s.undo, Step{StepKind::Turn, degrees, {}, {}, 0});
    setCurrent(s, after, ownBuffer(after));
    trim();
}

bool UndoHistory::canUndo(Slot slot, const imaging::Picture& current) const {
    return isCurrent(of(slot), current) && !of(slot).undo.empty();
}

bool UndoHistory::canRedo(Slot slot, const imaging::Picture& current) const {
    return isCurrent(of(slot), current) && !of(slot).redo.empty();
}

std::optional<Result<RestoredPicture>> UndoHistory::undo(Slot slot,
                                                         const imaging::Picture& current) {
    return move(slot, current, true);
}

std::optional<Result<RestoredPicture>> UndoHistory::redo(Slot slot,
                                                         const imaging::Picture& current) {
    return move(slot, current, false);
}

std::optional<Result<RestoredPicture>> UndoHistory::move(Slot slot, const imaging::Picture& current,
                                                         bool undoing) {
    SlotSteps& s = of(slot);
    if (!isCurrent(s, current)) {
        clear(slot);
        return std::nullopt;
    }
    std::deque<Step>& from = undoing ? s.undo : s.redo;
    std::deque<Step>& to = undoing ? s.redo : s.undo;
    if (from.empty())
        return std::nullopt;
    const Step step = from.back();
    RestoredPicture restored;
    Buffer restoredBuffer;
    Step opposite;
    if (step.picture.isEmpty()) {
        // A quarter turn is undone by the opposite turn, exactly.
        auto turned =
            imaging::rotate(current, undoing ? -step.quarterDegrees : step.quarterDegrees);
        if (!turned.ok())
            return Result<RestoredPicture>(turned.error());
        restored = RestoredPicture{std::move(turned).value(), StepKind::Turn};
        restoredBuffer = ownBuffer(restored.picture);
        opposite = Step{StepKind::Turn, step.quarterDegrees, {}, {}, 0};
    } else {
        restored = RestoredPicture{step.picture, step.kind};
        restoredBuffer = step.buffer;
        opposite = Step{step.kind, 0, current, s.current, 0};
    }
    from.pop_back();
    push(to, std::move(opposite));
    setCurrent(s, restored.picture, restoredBuffer);
    trim();
    return Result<RestoredPicture>(std::move(restored));
}

void UndoHistory::clear(Slot slot) { of(slot) = SlotSteps{}; }

int UndoHistory::undoSteps(Slot slot) const { return int(of(slot).undo.size()); }

int UndoHistory::redoSteps(Slot slot) const { return int(of(slot).redo.size()); }

qint64 UndoHistory::heldBytes() const {
    std::set<qint64> shown;
    for (const SlotSteps& s : slots_)
        if (s.currentKey != 0)
            shown.insert(s.current.key);
    std::set<qint64> counted;
    qint64 bytes = 0;
    for (const SlotSteps& s : slots_)
        for (const auto* stack : {&s.undo, &s.redo})
            for (const Step& step : *stack)
                if (!step.picture.isEmpty() && !shown.count(step.buffer.key) &&
                    counted.insert(step.buffer.key).second)
                    bytes += step.buffer.bytes;
    return bytes;
}

void UndoHistory::trim() {
    while (heldBytes() > byteCap_) {
        // The oldest step still to undo, else the redo step farthest away.
        std::deque<Step>* oldest = nullptr;
        for (bool undoSide : {true, false}) {
            for (SlotSteps& s : slots_) {
                std::deque<Step>& stack = undoSide ? s.undo : s.redo;
                if (!stack.empty() && (!oldest || stack.front().serial < oldest->front().serial))
                    oldest = &stack;
            }
            if (oldest)
                break;
        }
        if (!oldest)
            return;
        oldest->pop_front();
    }
}

} // namespace triptona::subimages
