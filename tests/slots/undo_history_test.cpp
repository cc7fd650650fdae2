// The undo history on its own: what each step keeps, what it costs, and the
// budget over all slots.
#include "core/workspace.h"
#include "slot_pictures.h"
#include "slots/crop.h"
#include "slots/undo_history.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

using namespace triptona;
using namespace triptona::subimages;
using triptona::test::positionPicture;

namespace {
qint64 bytesOf(const imaging::Picture& p) { return p.image().sizeInBytes(); }

imaging::Picture turned(const imaging::Picture& p, double degrees) {
    return imaging::rotate(p, degrees).value();
}

// Undoes one step and returns the picture it brings back.
imaging::Picture undone(UndoHistory& h, const imaging::Picture& current) {
    auto r = h.undo(current);
    EXPECT_TRUE(r.ok());
    return r.ok() ? r.value().picture : imaging::Picture();
}
} // namespace

TEST(UndoHistory, ACropSharingThePhotoCostsNothingACopiedOneKeepsThePhoto) {
    const imaging::Picture photo = positionPicture(400, 300);
    struct Case {
        const char* name;
        CropRect rect;
        bool shares;
    };
    const Case cases[] = {
        {"large part, read in place", {20, 10, 380, 290, 360, 280}, true},
        {"small part, copied", {10, 10, 60, 50, 50, 40}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoBudget budget;
        UndoHistory h(budget);
        const imaging::Picture part = cropPicture(photo, c.rect).value();
        h.recordReplacement(StepKind::Crop, photo, part);
        EXPECT_EQ(budget.heldBytes(), c.shares ? 0 : bytesOf(photo));
        EXPECT_TRUE(h.canUndo());
        EXPECT_FALSE(h.canRedo());

        // Undone: the photo itself comes back; the crop kept for the redo
        // costs only when it has its own pixels.
        const imaging::Picture back = undone(h, part);
        EXPECT_EQ(back.image().cacheKey(), photo.image().cacheKey());
        EXPECT_EQ(budget.heldBytes(), c.shares ? 0 : bytesOf(part));
        auto again = h.redo(back);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again->picture.image(), part.image());
        EXPECT_EQ(again->kind, StepKind::Crop);
    }
}

TEST(UndoHistory, QuarterTurnsKeepNoPixelsAndAreUndoneExactly) {
    UndoBudget budget;
    UndoHistory h(budget);
    std::vector<imaging::Picture> shown{positionPicture(300, 200)};
    for (double degrees : {90.0, 90.0, -90.0, 180.0}) {
        shown.push_back(turned(shown.back(), degrees));
        h.recordQuarterTurn(int(degrees), shown.back());
    }
    EXPECT_EQ(budget.heldBytes(), 0);
    EXPECT_EQ(h.undoSteps(), 4);
    imaging::Picture current = shown.back();
    for (std::size_t i = shown.size() - 1; i-- > 0;) {
        current = undone(h, current);
        EXPECT_EQ(current.image(), shown[i].image()) << "step " << i;
    }
    EXPECT_FALSE(h.canUndo());
    EXPECT_EQ(h.redoSteps(), 4);
    EXPECT_EQ(budget.heldBytes(), 0);
}

TEST(UndoHistory, BeyondTheBudgetTheOldestStepsOfAllSlotsGo) {
    // Turns by an angle keep the replaced picture; every picture here has the
    // same size, so the budget holds exactly two of them.
    const imaging::Picture start = positionPicture(200, 200);
    const qint64 one = bytesOf(start);
    UndoBudget budget(2 * one + one / 2);
    std::array<std::unique_ptr<UndoHistory>, 3> histories;
    std::array<int, 3> dropped{};
    for (Slot slot : kAllSlots) {
        const auto i = std::size_t(index(slot));
        histories[i] = std::make_unique<UndoHistory>(budget);
        histories[i]->setDroppedHandler([&dropped, i] { ++dropped[i]; });
    }
    const auto h = [&](Slot slot) -> UndoHistory& { return *histories[std::size_t(index(slot))]; };
    std::array<imaging::Picture, 3> current{start, positionPicture(200, 200),
                                            positionPicture(200, 200)};
    const auto step = [&](Slot slot) {
        auto& c = current[std::size_t(index(slot))];
        const imaging::Picture next = imaging::Picture::fromImage(c.image().mirrored(true, false));
        h(slot).recordReplacement(StepKind::Turn, c, next);
        c = next;
    };
    step(Slot::Left);  // oldest
    step(Slot::Right); // then the right slot
    EXPECT_EQ(budget.heldBytes(), 2 * one);
    step(Slot::Left); // a third picture: the oldest step (left's first) goes
    EXPECT_EQ(budget.heldBytes(), 2 * one);
    EXPECT_EQ(h(Slot::Left).undoSteps(), 1);
    EXPECT_EQ(h(Slot::Right).undoSteps(), 1);
    EXPECT_EQ(dropped, (std::array<int, 3>{0, 0, 0})); // the left slot made that step itself
    step(Slot::Left);                                  // now the right slot's step is the oldest
    EXPECT_EQ(h(Slot::Left).undoSteps(), 2);
    EXPECT_EQ(h(Slot::Right).undoSteps(), 0);
    EXPECT_EQ(dropped, (std::array<int, 3>{0, 0, 1})); // told
    EXPECT_LE(budget.heldBytes(), budget.byteCap());

    // A smaller budget drops at once; a step larger than the budget is not kept.
    budget.setByteCap(one);
    EXPECT_EQ(h(Slot::Left).undoSteps(), 1);
    budget.setByteCap(one - 1);
    EXPECT_EQ(h(Slot::Left).undoSteps(), 0);
    EXPECT_EQ(budget.heldBytes(), 0);
    EXPECT_EQ(dropped, (std::array<int, 3>{2, 0, 1}));

    // A history that is gone counts no more.
    budget.setByteCap(2 * one + one / 2);
    step(Slot::Middle);
    EXPECT_EQ(budget.heldBytes(), one);
    histories[std::size_t(index(Slot::Middle))].reset();
    EXPECT_EQ(budget.heldBytes(), 0);
}

TEST(UndoHistory, ManyStepsWithinTheBudgetAreAllKept) {
    UndoBudget budget;
    UndoHistory h(budget);
    std::vector<imaging::Picture> shown{positionPicture(64, 48)};
    for (int i = 0; i < 15; ++i) {
        const imaging::Picture next =
            i % 2 ? turned(shown.back(), 12.5)
                  : cropPicture(shown.back(), {1, 1, 40, 30, 39, 29}).value();
        h.recordReplacement(i % 2 ? StepKind::Turn : StepKind::Crop, shown.back(), next);
        shown.push_back(next);
    }
    EXPECT_EQ(h.undoSteps(), 15);
    imaging::Picture current = shown.back();
    for (std::size_t i = shown.size() - 1; i-- > 0;) {
        current = undone(h, current);
        ASSERT_EQ(current.image(), shown[i].image()) << "step " << i;
    }
}

// After clear() the history starts anew: the next step's picture is counted
// by its own pixels, not by those of the picture the old steps left shown.
TEST(UndoHistory, ClearForgetsTheStepsAndThePictureTheyLeftShown) {
    UndoBudget budget;
    UndoHistory h(budget);
    const imaging::Picture photo = positionPicture(400, 300);
    const imaging::Picture part = cropPicture(photo, {20, 10, 380, 290, 360, 280}).value();
    h.recordReplacement(StepKind::Crop, photo, part); // shares the photo's pixels
    ASSERT_EQ(budget.heldBytes(), 0);
    h.clear();
    EXPECT_FALSE(h.canUndo());
    EXPECT_EQ(h.undo(part).error().kind, ErrorKind::Refused);
    EXPECT_EQ(budget.heldBytes(), 0);

    // A new picture, turned by an angle: its own bytes are kept.
    const imaging::Picture other = positionPicture(50, 40);
    h.recordReplacement(StepKind::Turn, other, turned(other, 10));
    EXPECT_EQ(h.undoSteps(), 1);
    EXPECT_EQ(budget.heldBytes(), bytesOf(other));
}
