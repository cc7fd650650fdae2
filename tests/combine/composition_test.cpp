// The combination's plain functions: what the checks find and which
// questions they leave to the caller, without asking anything themselves.
#include "combine/composition.h"
#include "combine_fixture.h"

namespace triptona::test {
namespace {

using namespace combine;

// Each case writes the slot files afresh and compares the refusal and the height question that
// checkSubImages returns as plain strings; a refusal and a question can come back together, and a
// size refusal comes back with no question.
TEST_F(CombineTest, ChecksReturnTheirRefusalAndQuestionUnasked) {
    const struct {
        const char* name;
        Arrangement arrangement;
        std::array<QSize, 3> sizes; // empty: no slot file
        QString refusal;
        QString heightQuestion;
    } cases[] = {
        {"passes", Arrangement::Row, {QSize(400, 500), QSize(400, 480), QSize()}, {}, {}},
        {"too narrow, still asks",
         Arrangement::Row,
         {QSize(300, 1000), QSize(300, 500), QSize()},
         widthRefusalText(600, 640),
         heightQuestionText(500)},
        {"too narrow, heights close",
         Arrangement::Row,
         {QSize(300, 500), QSize(300, 480), QSize()},
         widthRefusalText(600, 640),
         {}},
        {"beyond the cap, asks nothing",
         Arrangement::Row,
         {QSize(64000, 64000), QSize(300, 500), QSize()},
         partTooLargeText(Slot::Left, 64000, 64000),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (Slot slot : kAllSlots) {
            // The sizes array is indexed by the slot's index, so the third entry, empty in every
            // case, leaves the right slot without a file.
            const QSize size = c.sizes[std::size_t(index(slot))];
            // Removing first keeps a file from the previous case from being found in a slot that
            // this case leaves empty.
            QFile::remove(state.slotFile(slot));
            if (size.width() > 4000)
                writeJpegClaiming(state.slotFile(slot), size.width(), size.height());
            else if (!size.isEmpty())
                writeSlot(slot, size.width(), size.height());
        }
        const CombineFiles files = CombineFiles::inWorkspace(state.folders.workDir);
        // Only the left and middle files are written in each case, so two slots are found.
        EXPECT_EQ(findSubImages(files, c.arrangement).slotCount, 2);
        // The width check runs against 640 + 100: in the second case 300 + 300 = 600 is below 740,
        // so it refuses, and the heights 1000 and 500 still give a question; in the third case 500
        // and 480 are too close for one.
        const Checked checked = checkSubImages(files, c.arrangement, 640);
        EXPECT_EQ(checked.refusal, c.refusal);
        EXPECT_EQ(checked.heightQuestion, c.heightQuestion);
        EXPECT_EQ(checked.refused(), !c.refusal.isEmpty());
    }
    // Nothing was shown and nothing was marked busy: the checks only return their texts for the
    // caller to show or ask.
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(frame.busyCount, 0);
}

// Single-image mode looks for the combined file alone and takes its size.
TEST_F(CombineTest, SingleImageChecksTheCombinedFile) {
    const CombineFiles files = CombineFiles::inWorkspace(state.folders.workDir);
    // A left slot file alone does not count as found in single-image mode.
    writeSlot(Slot::Left, 900, 600);
    EXPECT_FALSE(findSubImages(files, Arrangement::Single).found);
    writeJpeg(files.combined, 300, 200, qRgb(200, 0, 0));
    EXPECT_TRUE(findSubImages(files, Arrangement::Single).found);
    const Checked checked = checkSubImages(files, Arrangement::Single, 640);
    EXPECT_TRUE(checked.single);
    EXPECT_FALSE(checked.refused()); // 300 < 740 is no refusal here
    // In single mode the numbers are the combined file's own width and height.
    EXPECT_EQ(checked.numbers.totalWidth, 300);
    EXPECT_EQ(checked.numbers.targetHeight, 200);
}

} // namespace
} // namespace triptona::test
