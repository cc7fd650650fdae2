/*
 * Keeps per-slot undo and redo stacks of crops and turns, and enforces one pixel-byte budget
 * across all registered histories. Each history registers with the budget on construction. Every
 * recorded step, undo or redo stamps the step with a serial shared by all histories and then asks
 * the budget to trim. Trimming discards the globally oldest steps until the distinct, not-shown
 * pixel buffers fit. It then notifies each history that lost steps, except the one whose change
 * caused the trim.
 */
#include "undo_history.h"

#include <QCoreApplication>

#include <algorithm>
#include <set>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Views)
};

} // namespace

namespace triptona::subimages {

// ---- the budget over all slots ----

void UndoBudget::setByteCap(qint64 bytes) {
    byteCap_ = bytes;
    trim(nullptr);
}

qint64 UndoBudget::heldBytes() const {
    // Buffers a slot still shows are not counted, and each buffer key counts once: two steps whose
    // pictures share one photo's pixels add its bytes a single time. Quarter turns, which keep no
    // picture, add nothing.
    std::set<qint64> shown;
    for (const UndoHistory* h : histories_)
        if (h->shown_)
            shown.insert(h->shown_->key);
    std::set<qint64> counted;
    qint64 bytes = 0;
    for (const UndoHistory* h : histories_)
        for (const auto* stack : {&h->undo_, &h->redo_})
            for (const UndoHistory::Step& step : *stack)
                if (!step.picture.isEmpty() && !shown.count(step.buffer.key) &&
                    counted.insert(step.buffer.key).second)
                    bytes += step.buffer.bytes;
    return bytes;
}

void UndoBudget::trim(const UndoHistory* changing) {
    std::vector<UndoHistory*> dropped;
    // heldBytes is recomputed after each pop, since a popped step's buffer may still be counted
    // through another step.
    while (heldBytes() > byteCap_) {
        // The oldest step still to undo, else the redo step farthest away.
        std::deque<UndoHistory::Step>* oldest = nullptr;
        UndoHistory* owner = nullptr;
        // All undo stacks are searched first; redo fronts are taken only once every undo stack is
        // empty, and within a side the smallest serial wins.
        for (bool undoSide : {true, false}) {
            for (UndoHistory* h : histories_) {
                std::deque<UndoHistory::Step>& stack = undoSide ? h->undo_ : h->redo_;
                if (!stack.empty() && (!oldest || stack.front().serial < oldest->front().serial)) {
                    oldest = &stack;
                    owner = h;
                }
            }
            if (oldest)
                break;
        }
        if (!oldest)
            break;
        oldest->pop_front();
        if (owner != changing && std::find(dropped.begin(), dropped.end(), owner) == dropped.end())
            dropped.push_back(owner);
    }
    // Handlers run only after trimming ends, once per history, so no handler sees the stacks in
    // the middle of a trim.
    for (UndoHistory* h : dropped)
        if (h->dropped_)
            h->dropped_();
}

// ---- one slot's steps ----

UndoHistory::UndoHistory(UndoBudget& budget) : budget_(budget) {
    budget_.histories_.push_back(this);
}

UndoHistory::~UndoHistory() {
    auto& all = budget_.histories_;
    // Unregistering keeps the budget from walking a destroyed history; because the budget is held
    // by reference, it must outlive every history.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

UndoHistory::Buffer UndoHistory::ownBuffer(const imaging::Picture& picture) {
    const QImage& image = picture.image();
    return Buffer{image.cacheKey(), image.constBits(), image.sizeInBytes()};
}

UndoHistory::Buffer UndoHistory::shownBuffer(const imaging::Picture& shown) const {
    // A picture a step left shown may live in another's buffer (a shared crop).
    return shown_ ? *shown_ : ownBuffer(shown);
}

void UndoHistory::push(std::deque<Step>& stack, Step step) {
    step.serial = budget_.nextSerial_++;
    stack.push_back(std::move(step));
}

void UndoHistory::recordReplacement(StepKind kind, const imaging::Picture& before,
                                    const imaging::Picture& after) {
    // This is read before shown_ is replaced, so the step keeps the buffer the old picture lived
    // in.
    const Buffer beforeBuffer = shownBuffer(before);
    redo_.clear();
    push(undo_, Step{kind, 0, before, beforeBuffer, 0});
    // A crop reading the photo's pixels in place lives in the photo's buffer.
    shown_ = beforeBuffer.holds(after.image().constBits()) ? beforeBuffer : ownBuffer(after);
    budget_.trim(this);
}

void UndoHistory::recordQuarterTurn(int degrees, const imaging::Picture& after) {
    redo_.clear();
    push(undo_, Step{StepKind::Turn, degrees, {}, {}, 0});
    shown_ = ownBuffer(after);
    budget_.trim(this);
}

Result<RestoredPicture> UndoHistory::undo(const imaging::Picture& current) {
    return move(current, true);
}

Result<RestoredPicture> UndoHistory::redo(const imaging::Picture& current) {
    return move(current, false);
}

Result<RestoredPicture> UndoHistory::move(const imaging::Picture& current, bool undoing) {
    std::deque<Step>& from = undoing ? undo_ : redo_;
    std::deque<Step>& to = undoing ? redo_ : undo_;
    if (from.empty())
        return refusal(undoing ? Text::tr("Es gibt nichts rückgängig zu machen.")
                               : Text::tr("Es gibt nichts wiederherzustellen."));
    // The step is copied and popped only after the turn succeeded, so a failed opposite turn
    // leaves both stacks unchanged.
    const Step step = from.back();
    RestoredPicture restored;
    Buffer restoredBuffer;
    Step opposite;
    if (step.picture.isEmpty()) {
        // A quarter turn is undone by the opposite turn, exactly.
        auto turned =
            imaging::rotate(current, undoing ? -step.quarterDegrees : step.quarterDegrees);
        if (!turned.ok())
            return turned.error();
        restored = RestoredPicture{std::move(turned).value(), StepKind::Turn};
        restoredBuffer = ownBuffer(restored.picture);
        opposite = Step{StepKind::Turn, step.quarterDegrees, {}, {}, 0};
    } else {
        restored = RestoredPicture{step.picture, step.kind};
        restoredBuffer = step.buffer;
        // The opposite step keeps the picture now shown, so redoing a crop brings back the cropped
        // picture.
        opposite = Step{step.kind, 0, current, shownBuffer(current), 0};
    }
    from.pop_back();
    push(to, std::move(opposite));
    shown_ = restoredBuffer;
    // Trimming after the swap may drop steps of this history too, but this history's own dropped
    // handler is not called.
    budget_.trim(this);
    return Result<RestoredPicture>(std::move(restored));
}

void UndoHistory::clear() {
    undo_.clear();
    redo_.clear();
    shown_.reset();
}

} // namespace triptona::subimages
