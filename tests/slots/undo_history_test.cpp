// The undo history on its own: what each step keeps, what it costs, and the
// budget over all slots.
#include "slot_fixture.h"
#include "slots/crop.h"
#include "slots/undo_history.h"

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::subimages;
using triptona::test::positionPicture;

namespace {
qint64 bytesOf(const imaging::Picture& p) { return p.image().sizeInBytes(); }

imaging::Picture turned(const imaging::Picture& p, double degrees) {
    return imaging::rotate(p, degrees).value();
}

// Undoes one step and returns the picture it brings back.
imaging::Picture undone(UndoHistory& h, Slot slot, const imaging::Picture& current) {
    auto r = h.undo(slot, current);
    EXPECT_TRUE(r && r->ok());
    return r && r->ok() ? r->value().picture : imaging::Picture();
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
        UndoHistory h;
        const imaging::Picture part = cropPicture(photo, c.rect)->value();
        h.recordReplacement(Slot::Left, StepKind::Crop, photo, part);
        EXPECT_EQ(h.heldBytes(), c.shares ? 0 : bytesOf(photo));
        EXPECT_TRUE(h.canUndo(Slot::Left, part));
        EXPECT_FALSE(h.canRedo(Slot::Left, part));

        // Undone: the photo itself comes back; the crop kept for the redo
        // costs only when it has its own pixels.
        const imaging::Picture back = undone(h, Slot::Left, part);
        EXPECT_EQ(back.image().cacheKey(), photo.image().cacheKey());
        EXPECT_EQ(h.heldBytes(), c.shares ? 0 : bytesOf(part));
        auto again = h.redo(Slot::Left, back);
        ASSERT_TRUE(again && again->ok());
        EXPECT_EQ(again->value().picture.image(), part.image());
        EXPECT_EQ(again->value().kind, StepKind::Crop);
    }
}

TEST(UndoHistory, QuarterTurnsKeepNoPixelsAndAreUndoneExactly) {
    UndoHistory h;
    std::vector<imaging::Picture> shown{positionPicture(300, 200)};
    for (double degrees : {90.0, 90.0, -90.0, 180.0}) {
        shown.push_back(turned(shown.back(), degrees));
        h.recordQuarterTurn(Slot::Middle, int(degrees), shown[shown.size() - 2], shown.back());
    }
    EXPECT_EQ(h.heldBytes(), 0);
    EXPECT_EQ(h.undoSteps(Slot::Middle), 4);
    imaging::Picture current = shown.back();
    for (std::size_t i = shown.size() - 1; i-- > 0;) {
        current = undone(h, Slot::Middle, current);
        EXPECT_EQ(current.image(), shown[i].image()) << "step " << i;
    }
    EXPECT_FALSE(h.canUndo(Slot::Middle, current));
    EXPECT_EQ(h.redoSteps(Slot::Middle), 4);
    EXPECT_EQ(h.heldBytes(), 0);
}

TEST(UndoHistory, BeyondTheBudgetTheOldestStepsOfAllSlotsGo) {
    // Turns by an angle keep the replaced picture; every picture here has the
    // same size, so the budget holds exactly two of them.
    const imaging::Picture start = positionPicture(200, 200);
    const qint64 one = bytesOf(start);
    UndoHistory h(2 * one + one / 2);
    std::array<imaging::Picture, 3> current{start, positionPicture(200, 200),
                                            positionPicture(200, 200)};
    const auto step = [&](Slot slot) {
        auto& c = current[std::size_t(index(slot))];
        const imaging::Picture next = imaging::Picture::fromImage(c.image().mirrored(true, false));
        h.recordReplacement(slot, StepKind::Turn, c, next);
        c = next;
    };
    step(Slot::Left);  // oldest
    step(Slot::Right); // then the right slot
    EXPECT_EQ(h.heldBytes(), 2 * one);
    step(Slot::Left); // a third picture: the oldest step (left's first) goes
    EXPECT_EQ(h.heldBytes(), 2 * one);
    EXPECT_EQ(h.undoSteps(Slot::Left), 1);
    EXPECT_EQ(h.undoSteps(Slot::Right), 1);
    step(Slot::Left); // now the right slot's step is the oldest
    EXPECT_EQ(h.undoSteps(Slot::Left), 2);
    EXPECT_EQ(h.undoSteps(Slot::Right), 0);
    EXPECT_LE(h.heldBytes(), h.byteCap());

    // A smaller budget drops at once; a step larger than the budget is not kept.
    h.setByteCap(one);
    EXPECT_EQ(h.undoSteps(Slot::Left), 1);
    h.setByteCap(one - 1);
    EXPECT_EQ(h.undoSteps(Slot::Left), 0);
    EXPECT_EQ(h.heldBytes(), 0);
}

TEST(UndoHistory, ManyStepsWithinTheBudgetAreAllKept) {
    UndoHistory h;
    std::vector<imaging::Picture> shown{positionPicture(64, 48)};
    for (int i = 0; i < 15; ++i) {
        const imaging::Picture next =
            i % 2 ? turned(shown.back(), 12.5)
                  : cropPicture(shown.back(), {1, 1, 40, 30, 39, 29})->value();
        h.recordReplacement(Slot::Right, i % 2 ? StepKind::Turn : StepKind::Crop, shown.back(),
                            next);
        shown.push_back(next);
    }
    EXPECT_EQ(h.undoSteps(Slot::Right), 15);
    imaging::Picture current = shown.back();
    for (std::size_t i = shown.size() - 1; i-- > 0;) {
        current = undone(h, Slot::Right, current);
        ASSERT_EQ(current.image(), shown[i].image()) << "step " << i;
    }
}

TEST(UndoHistory, APictureReplacedBehindItsBackEndsTheSlotsHistory) {
    UndoHistory h;
    const imaging::Picture photo = positionPicture(100, 80);
    const imaging::Picture left = turned(photo, 90);
    h.recordQuarterTurn(Slot::Left, 90, photo, left);
    const imaging::Picture other = positionPicture(100, 80); // e.g. a load not told of
    EXPECT_FALSE(h.canUndo(Slot::Left, other));
    EXPECT_FALSE(h.undo(Slot::Left, other).has_value());
    EXPECT_EQ(h.undoSteps(Slot::Left), 0);
    // A new step on that picture starts a new history.
    h.recordQuarterTurn(Slot::Left, 90, other, turned(other, 90));
    EXPECT_EQ(h.undoSteps(Slot::Left), 1);
    h.clear(Slot::Left);
    EXPECT_EQ(h.undoSteps(Slot::Left), 0);
}
