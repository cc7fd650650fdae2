// The checks and compositions of the combined-image page on real slot files in
// a temporary workspace, with scripted answers.
#include "combine_fixture.h"

#include "core/readfile.h"
#include "imaging/metadata.h"
#include "imaging/picture_file.h"

#include <QElapsedTimer>
#include <QFile>

#include <functional>

namespace triptona::test {
namespace {

using combine::canvasTooLargeText;
using combine::deletionQuestionText;
using combine::equaliseQuestionText;
using combine::heightQuestionText;
using combine::noSubImagesText;
using combine::partTooLargeText;
using combine::scaledPartTooLargeText;
using combine::widthRefusalText;

const QRgb kRed = qRgb(220, 30, 30);
const QRgb kGreen = qRgb(30, 200, 30);
const QRgb kBlue = qRgb(30, 30, 220);
const QRgb kWhite = qRgb(255, 255, 255);

TEST_F(CombineTest, NoSlotFileShowsTheMessageAndNothingElse) {
    openCombinedPage();
    EXPECT_EQ(messages.all(), QStringList{"information: " + noSubImagesText()});
    EXPECT_FALSE(result.subImagesFound);
    EXPECT_EQ(result.slotCount, 0);
    EXPECT_FALSE(QFile::exists(state.combinedFile()));
}

TEST_F(CombineTest, SingleImageModeLooksForTheCombinedFile) {
    chooseArrangement(state.settings, Arrangement::Single);
    // Slot files alone are not enough: the single picture is the combined file.
    writeSlot(Slot::Left, 900, 600);
    combiner.findSubImages();
    EXPECT_EQ(result.slotCount, 1);
    EXPECT_FALSE(result.subImagesFound);
    EXPECT_EQ(messages.texts_of("information"), QStringList{noSubImagesText()});

    // The saved middle crop alone is: shown, no check, with the stamp anchor of
    // a picture without a left part (an earlier composition's is void), and
    // without a question about deleting sub-images that do not exist.
    QFile::remove(state.slotFile(Slot::Left));
    messages.clear();
    writeJpeg(state.combinedFile(), 300, 200, kRed);
    result.leftPartWidth = 77;
    openCombinedPage();
    EXPECT_TRUE(result.subImagesFound);
    EXPECT_TRUE(result.combineOk);
    EXPECT_EQ(result.totalWidth, 300); // no width check although 300 < 740
    EXPECT_EQ(result.targetHeight, 200);
    EXPECT_EQ(result.leftPartWidth, 0);
    EXPECT_TRUE(messages.shown.empty()) << messages.all().join('|').toStdString();
    EXPECT_EQ(document.picture().width(), 300);
    EXPECT_EQ(views.fitModes.back(), true);
    EXPECT_EQ(status.texts[0], sizeText(Panel::Size, 300, 200));
    EXPECT_TRUE(QFile::exists(state.combinedFile()));
    EXPECT_TRUE(views.cleared.empty());

    // Slot files left from an arrangement are offered for deletion; Yes
    // empties the slot views all the same.
    writeSlot(Slot::Right, 200, 100);
    messages.answers = {true};
    openCombinedPage();
    EXPECT_EQ(messages.all(), QStringList{"confirm: " + deletionQuestionText()});
    EXPECT_FALSE(QFile::exists(state.slotFile(Slot::Right)));
    EXPECT_EQ(views.cleared.size(), 3u);
}

// The views' scales reach the document the export takes: the composition's
// parts in the row, and in single-image mode the middle crop's own, which it
// keeps in the combined file.
TEST_F(CombineTest, TheCompositionsScalesReachTheDocument) {
    const auto calibrate = [](const QString& file, double pxPerMm) {
        const auto read = imaging::readPictureFile(file);
        ASSERT_TRUE(read.ok());
        const QRect whole(0, 0, read->info.width, read->info.height);
        ASSERT_TRUE(imaging::writeFileAtomically(
                        file, *imaging::withScales(read->bytes, {{whole, pxPerMm}}))
                        .ok());
    };
    writeSlot(Slot::Left, 900, 600);
    writeSlot(Slot::Middle, 600, 600);
    calibrate(state.slotFile(Slot::Left), 8);
    messages.answers = {false};
    openCombinedPage();
    const PartScales row = document.exportSource().scales;
    ASSERT_EQ(row.size(), 2u);
    EXPECT_EQ(row[0], (PartScale{QRect(0, 0, 900, 600), 8}));
    EXPECT_EQ(row[1], (PartScale{QRect(900, 0, 600, 600), 0}));
    EXPECT_EQ(imaging::readScales(*readRegularFile(state.combinedFile()), 1500, 600), row);

    chooseArrangement(state.settings, Arrangement::Single);
    writeJpeg(state.combinedFile(), 300, 200, kRed);
    calibrate(state.combinedFile(), 4.5);
    messages.answers = {false};
    openCombinedPage();
    EXPECT_EQ(document.exportSource().scales, (PartScales{{QRect(0, 0, 300, 200), 4.5}}));
}

// The deletion cannot be undone, so Enter (the default button) keeps the
// sub-images in every arrangement.
TEST_F(CombineTest, DeletionQuestionDefaultsToNo) {
    const struct {
        const char* name;
        Arrangement arrangement;
    } arrangements[] = {{"row", Arrangement::Row},
                        {"stacked", Arrangement::Stacked},
                        {"single", Arrangement::Single}};
    for (const auto& a : arrangements) {
        SCOPED_TRACE(a.name);
        chooseArrangement(state.settings, a.arrangement);
        writeSlot(Slot::Left, 800, 1200);
        writeSlot(Slot::Middle, 800, 1200);
        if (a.arrangement == Arrangement::Single)
            writeJpeg(state.combinedFile(), 800, 1200, kRed);
        messages.clear();
        openCombinedPage();
        ASSERT_EQ(messages.texts_of("confirm"), QStringList{deletionQuestionText()});
        EXPECT_EQ(messages.shown.back().defaultButton, DefaultButton::No);
        EXPECT_TRUE(QFile::exists(state.slotFile(Slot::Left)));
    }
}

TEST_F(CombineTest, WidthCheckAndHeightQuestion) {
    struct Case {
        const char* name;
        int middleWidth, middleHeight;
        std::deque<bool> answers;
        QStringList expectedMessages;
        bool combineOk;
    };
    const QString narrow = "information: " + widthRefusalText(730, 640);
    const QString height = "confirm: " + heightQuestionText(331);
    const std::vector<Case> cases = {
        {"passes", 440, 1000, {}, {}, true},
        {"too narrow", 430, 1000, {}, {narrow}, false},
        {"height Yes", 440, 669, {true}, {height}, true},
        {"height No", 440, 669, {false}, {height}, false},
        // The question follows a refusal and its Yes does not undo it.
        {"too narrow, height Yes", 430, 669, {true}, {narrow, height}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeSlot(Slot::Left, 300, 1000);
        writeSlot(Slot::Middle, c.middleWidth, c.middleHeight);
        messages.clear();
        messages.answers = c.answers;
        result.leftPartWidth = 77; // of the picture shown, which the checks do not change
        combiner.findSubImages();
        combiner.checkSubImages(maxEdge);
        EXPECT_EQ(messages.all(), c.expectedMessages);
        EXPECT_EQ(result.combineOk, c.combineOk);
        EXPECT_EQ(result.slotCount, 2);
        EXPECT_EQ(result.leftPartWidth, 77);
        EXPECT_EQ(result.slotWidths[2], 0);
    }
    EXPECT_FALSE(QFile::exists(state.combinedFile())); // the checks write nothing
}

TEST_F(CombineTest, RowEqualisedOrNotAndTheAnswerIsKept) {
    writeSlot(Slot::Left, 800, 1000);
    writeSlot(Slot::Middle, 1200, 900);
    writeSlot(Slot::Right, 600, 800);

    messages.answers = {true, false}; // equalise: Yes; delete: No
    openCombinedPage();
    EXPECT_EQ(messages.all(), (QStringList{"confirm: " + equaliseQuestionText(),
                                           "confirm: " + deletionQuestionText()}));
    EXPECT_EQ(combinedSize().width, 2595);
    EXPECT_EQ(combinedSize().height, 900);
    EXPECT_EQ(result.leftPartWidth, 720);
    EXPECT_EQ(status.texts[0], sizeText(Panel::Size, 2595, 900));
    EXPECT_EQ(document.picture().width(), 2595);
    EXPECT_EQ(views.fitModes, (std::vector<bool>{false, true}));
    EXPECT_EQ(frame.busyDepth, 0);

    messages.clear();
    messages.answers = {false, false};
    openCombinedPage();
    EXPECT_EQ(combinedSize().width, 2600);
    EXPECT_EQ(result.leftPartWidth, 800);
    EXPECT_FALSE(result.equaliseHeights);

    // Heights 10 apart: no question, the last answer holds (here No, then Yes).
    writeSlot(Slot::Left, 800, 1000);
    writeSlot(Slot::Middle, 1200, 990);
    QFile::remove(state.slotFile(Slot::Right));
    messages.clear();
    openCombinedPage();
    EXPECT_EQ(messages.all(), QStringList{"confirm: " + deletionQuestionText()});
    EXPECT_EQ(combinedSize().width, 2000); // own sizes
    result.equaliseHeights = true;
    messages.clear();
    openCombinedPage();
    EXPECT_EQ(messages.all(), QStringList{"confirm: " + deletionQuestionText()});
    EXPECT_EQ(combinedSize().width, 800 + 1212); // 1000 / 990 * 1200 = 1212.12
}

TEST_F(CombineTest, AdaptEqualisesWithoutAsking) {
    state.settings.alwaysEqualiseHeights = true;
    writeSlot(Slot::Left, 800, 1000);
    writeSlot(Slot::Middle, 1200, 900);
    openCombinedPage();
    EXPECT_EQ(messages.all(), QStringList{"confirm: " + deletionQuestionText()});
    EXPECT_TRUE(result.equaliseHeights);
    // D is 100, so the common height is the larger one: 1000 / 900 * 1200 = 1333.3
    EXPECT_EQ(combinedSize().width, 800 + 1333);
}

TEST_F(CombineTest, DeletionYesEmptiesTheSlotsAndKeepsTheCombinedPicture) {
    writeSlot(Slot::Left, 400, 500);
    writeSlot(Slot::Middle, 400, 500);
    messages.answers = {true};
    openCombinedPage();
    for (Slot slot : kAllSlots)
        EXPECT_FALSE(QFile::exists(state.slotFile(slot)));
    EXPECT_EQ(views.cleared, (std::vector<Slot>{Slot::Left, Slot::Middle, Slot::Right}));
    ASSERT_EQ(frame.stateCalls.size(), 3u);
    for (const auto& s : frame.stateCalls)
        EXPECT_EQ(s.second, SlotState::NotLoaded);
    EXPECT_TRUE(QFile::exists(state.combinedFile()));

    // Opening the page again finds nothing and keeps the last picture.
    messages.clear();
    openCombinedPage();
    EXPECT_EQ(messages.all(), QStringList{"information: " + noSubImagesText()});
    EXPECT_EQ(document.picture().width(), 800);
}

TEST_F(CombineTest, DeletionNoKeepsEverything) {
    writeSlot(Slot::Left, 400, 500);
    writeSlot(Slot::Middle, 400, 500);
    messages.answers = {false};
    openCombinedPage();
    EXPECT_TRUE(QFile::exists(state.slotFile(Slot::Left)));
    EXPECT_TRUE(QFile::exists(state.slotFile(Slot::Middle)));
    EXPECT_TRUE(views.cleared.empty());
    EXPECT_TRUE(frame.stateCalls.empty());
}

TEST_F(CombineTest, FailedWriteIsReportedAndNoDeletionIsOffered) {
    writeSlot(Slot::Left, 400, 500);
    writeSlot(Slot::Middle, 400, 500);
    // A folder in the combined file's place cannot be replaced by a file.
    ASSERT_TRUE(QDir().mkpath(state.combinedFile()));
    messages.answers = {true};
    openCombinedPage();
    ASSERT_EQ(messages.texts_of("general").size(), 1);
    EXPECT_TRUE(messages.texts_of("confirm").isEmpty());
    EXPECT_TRUE(QFile::exists(state.slotFile(Slot::Left)));
    EXPECT_TRUE(QFile::exists(state.slotFile(Slot::Middle)));
    EXPECT_EQ(frame.busyDepth, 0);
}

// The view shows what CombinedFile holds, and leftPartWidth stays that
// picture's, when the new picture cannot be written or is refused.
TEST_F(CombineTest, ViewAndAnchorStayWithTheStoredPicture) {
    writeSlot(Slot::Left, 400, 500, kRed);
    writeSlot(Slot::Middle, 400, 500, kGreen);
    openCombinedPage();
    ASSERT_EQ(document.picture().width(), 800);
    ASSERT_EQ(result.leftPartWidth, 400);
    const std::vector<bool> fitModes = views.fitModes;
    const int repaints = views.repaints;

    // Refused by the width check.
    writeSlot(Slot::Left, 300, 500, kBlue);
    writeSlot(Slot::Middle, 300, 500, kBlue);
    messages.clear();
    openCombinedPage();
    ASSERT_EQ(messages.texts_of("information"), QStringList{widthRefusalText(600, 640)});
    EXPECT_EQ(result.leftPartWidth, 400);

    // CombinedFile cannot be written.
    writeSlot(Slot::Left, 600, 500, kBlue);
    writeSlot(Slot::Middle, 600, 500, kBlue);
    ASSERT_TRUE(QFile::remove(state.combinedFile()));
    ASSERT_TRUE(QDir().mkpath(state.combinedFile()));
    messages.clear();
    openCombinedPage();
    ASSERT_EQ(messages.texts_of("general").size(), 1);
    EXPECT_EQ(document.picture().width(), 800);
    EXPECT_TRUE(near(document.picture().image().pixel(10, 10), kRed));
    EXPECT_EQ(views.fitModes, fitModes);
    EXPECT_EQ(views.repaints, repaints);
    EXPECT_EQ(result.leftPartWidth, 400);
    EXPECT_EQ(frame.busyDepth, 0);
}

TEST_F(CombineTest, UnreadableSlotFileEndsTheHandler) {
    writeSlot(Slot::Left, 400, 500);
    tmp.write("temp/mitte.jpg", QByteArray("not a picture"));
    openCombinedPage();
    EXPECT_EQ(messages.texts_of("general").size(), 1);
    EXPECT_FALSE(QFile::exists(state.combinedFile()));
}

// The right part is on the canvas even when a slot before it is empty; one
// part is reduced and one enlarged to the common height, edge to edge.
TEST_F(CombineTest, RowWithRightSlotAndAGap) {
    maxEdge = 0;
    state.settings.alwaysEqualiseHeights = true;
    writeSlot(Slot::Left, 400, 600, kRed);   // -> 300 x 450
    writeSlot(Slot::Right, 150, 300, kBlue); // -> 225 x 450
    messages.answers = {true};               // the height question (D 300)
    openCombinedPage();
    EXPECT_EQ(result.targetHeight, 450);
    EXPECT_EQ(combinedSize().width, 525);
    EXPECT_EQ(combinedSize().height, 450);
    EXPECT_EQ(result.leftPartWidth, 300);
    const QImage& img = document.picture().image();
    EXPECT_TRUE(near(img.pixel(0, 0), kRed));
    EXPECT_TRUE(near(img.pixel(299, 449), kRed));
    EXPECT_TRUE(near(img.pixel(300, 0), kBlue));
    EXPECT_TRUE(near(img.pixel(524, 449), kBlue));
}

// A reduction that the DCT-scaled decode cannot hit exactly is resampled to
// the exact size: 1000 x 700 to 500 high is 714.3 -> 714 wide.
TEST_F(CombineTest, ReducedPartGetsItsExactSize) {
    maxEdge = 0;
    state.settings.alwaysEqualiseHeights = true;
    writeSlot(Slot::Left, 1000, 700, kRed);
    writeSlot(Slot::Middle, 500, 300, kGreen); // -> 833 x 500
    messages.answers = {true};                 // the height question (D 400)
    openCombinedPage();
    EXPECT_EQ(result.targetHeight, 500);
    EXPECT_EQ(combinedSize().width, 714 + 833);
    EXPECT_EQ(combinedSize().height, 500);
    const QImage& img = document.picture().image();
    EXPECT_TRUE(near(img.pixel(713, 499), kRed));
    EXPECT_TRUE(near(img.pixel(714, 0), kGreen));
    EXPECT_TRUE(near(img.pixel(1546, 499), kGreen));
}

// Left and right without a middle share the column: left above right, 600 each.
TEST_F(CombineTest, StackedLeftAndRightWithoutMiddle) {
    chooseArrangement(state.settings, Arrangement::Stacked);
    writeSlot(Slot::Left, 1600, 1200, kRed);
    writeSlot(Slot::Right, 1500, 1200, kBlue);
    openCombinedPage();
    EXPECT_EQ(combinedSize().width, 800);
    EXPECT_EQ(combinedSize().height, 1200);
    EXPECT_EQ(result.leftPartWidth, 0);
    const QImage& img = document.picture().image();
    EXPECT_TRUE(near(img.pixel(400, 300), kRed));
    EXPECT_TRUE(near(img.pixel(375, 900), kBlue));
    EXPECT_TRUE(near(img.pixel(780, 900), kWhite)); // right of the narrower right part
}

// Every part lands at its place on a white canvas.
TEST_F(CombineTest, StackedPartsLandAtTheirPlaces) {
    chooseArrangement(state.settings, Arrangement::Stacked);
    maxEdge = 0;
    writeSlot(Slot::Left, 400, 300, kRed);     // -> 800 x 600 at (0, 0)
    writeSlot(Slot::Middle, 300, 400, kGreen); // -> 900 x 1200 at (800, 0)
    writeSlot(Slot::Right, 500, 400, kBlue);   // -> 750 x 600 at (0, 600)
    openCombinedPage();
    EXPECT_EQ(result.totalWidth, 300 + 500); // unscaled sizes in the status bar first
    EXPECT_EQ(combinedSize().width, 1700);
    EXPECT_EQ(combinedSize().height, 1200);
    EXPECT_EQ(result.leftPartWidth, 800);

    Result<imaging::Picture> written = imaging::decode(state.combinedFile());
    ASSERT_TRUE(written.ok());
    for (const QImage& img : {document.picture().image(), written->image()}) {
        EXPECT_TRUE(near(img.pixel(10, 10), kRed));
        EXPECT_TRUE(near(img.pixel(790, 590), kRed));
        EXPECT_TRUE(near(img.pixel(10, 610), kBlue));
        EXPECT_TRUE(near(img.pixel(740, 1190), kBlue));
        EXPECT_TRUE(near(img.pixel(760, 900), kWhite)); // the 50 pixel strip
        EXPECT_TRUE(near(img.pixel(810, 10), kGreen));
        EXPECT_TRUE(near(img.pixel(1690, 1190), kGreen));
    }
    // Edge to edge, nothing spilled (in memory; the JPEG blurs edges a little).
    {
        const QImage& img = document.picture().image();
        EXPECT_TRUE(near(img.pixel(799, 300), kRed));
        EXPECT_TRUE(near(img.pixel(800, 300), kGreen));
        EXPECT_TRUE(near(img.pixel(400, 599), kRed));
        EXPECT_TRUE(near(img.pixel(400, 600), kBlue));
        EXPECT_TRUE(near(img.pixel(749, 900), kBlue));
        EXPECT_TRUE(near(img.pixel(750, 900), kWhite));
    }
}

// Sizes from headers are checked before anything is decoded or allocated: a
// refusal is a message, no composition, and it comes at once (these asked
// for gigabytes before).
TEST_F(CombineTest, CombinationsBeyondThePixelCapAreRefusedAtOnce) {
    struct Case {
        const char* name;
        bool row, adapt;
        std::function<void()> writeSlots;
        std::deque<bool> answers;
        QStringList expectedMessages;
    };
    const std::vector<Case> cases = {
        {"header claims 64000 x 64000",
         true,
         true,
         [&] {
             writeJpegClaiming(state.slotFile(Slot::Left), 64000, 64000);
             writeSlot(Slot::Middle, 800, 1000);
         },
         {true, true},
         {"information: " + partTooLargeText(Slot::Left, 64000, 64000)}},
        {"24000 x 1 equalised to the common height",
         true,
         true,
         [&] {
             writeSlot(Slot::Left, 24000, 1);
             writeSlot(Slot::Middle, 800, 1000);
         },
         {true, true}, // the height question: Yes
         {"confirm: " + heightQuestionText(999),
          "information: " + scaledPartTooLargeText(Slot::Left, 12000000, 500)}},
        {"stacked: 60000 x 10 scaled to 1200 high",
         false,
         false,
         [&] { writeSlot(Slot::Middle, 60000, 10); },
         {true},
         {"information: " + scaledPartTooLargeText(Slot::Middle, 7200000, 1200)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Slot slot : kAllSlots)
            QFile::remove(state.slotFile(slot));
        c.writeSlots();
        chooseArrangement(state.settings, c.row ? Arrangement::Row : Arrangement::Stacked);
        state.settings.alwaysEqualiseHeights = c.adapt;
        messages.clear();
        messages.answers = c.answers;
        QElapsedTimer clock;
        clock.start();
        openCombinedPage();
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(messages.all(), c.expectedMessages);
        EXPECT_FALSE(result.combineOk);
        EXPECT_FALSE(QFile::exists(state.combinedFile()));
        EXPECT_TRUE(document.picture().isEmpty());
        EXPECT_EQ(frame.busyDepth, 0);
    }
}

} // namespace
} // namespace triptona::test
