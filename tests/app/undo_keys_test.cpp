// Undo in the slots and the keys of the menus' commands, through the real
// window: every step is taken by a key or a menu entry as a user would.
#include "core/readfile.h"
#include "window_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace triptona;
using namespace triptona::test;
using Item = subimages::SlotController::MenuItem;

namespace {

const QKeySequence kUndo(Qt::CTRL | Qt::Key_Z);
const QKeySequence kRedo(Qt::CTRL | Qt::Key_Y);
const QKeySequence kRedoShifted(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
const QKeySequence kTurnLeft(Qt::CTRL | Qt::Key_L);
const QKeySequence kTurnRight(Qt::CTRL | Qt::Key_R);
const QKeySequence kSave(Qt::CTRL | Qt::Key_S);

// A started, shown and active window with a.jpg (and b.jpg) in the original folder.
struct Started {
    ProgramDir dir;
    ScriptedMessages messages;
    // Counts calls of the file information dialog hook that the constructor installs.
    // CtrlSSavesWhatThePageShowsAndNothingElse expects 1 on the combined page and 0 on every other
    // page.
    int dialogs = 0; // file information dialogs of the combined save
    // The window is declared last, so it is destroyed first, before the counter, the messages and
    // the folders it refers to.
    std::unique_ptr<RecordingWindow> window;

    // Writes b.jpg with the width and height swapped and in another tint, so loading b.jpg in
    // place of a.jpg visibly changes the slot's picture.
    explicit Started(QSize photo = QSize(2400, 1800)) {
        dir.writeSettings();
        writePhoto(dir.in() + "a.jpg", photo.width(), photo.height());
        writePhoto(dir.in() + "b.jpg", photo.height(), photo.width(), qRgb(60, 90, 200));
        app::WindowOptions options = windowOptions(dir.app.path(), messages);
        // The dialog is always answered with false and empty details, and the call is only
        // counted.
        options.fileInfoDialog = [this](const QString&) {
            ++dialogs;
            return output::FileInfoAnswer{false, {}};
        };
        window = std::make_unique<RecordingWindow>(options);
        window->show();
        window->activateWindow();
        // key() sends to the application's focus widget, so the window is made active first. No
        // test starts until the state no longer reports starting.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_TRUE(waitUntil([&] { return !window->state().starting; }));
    }
    subimages::SlotController& controller() { return window->slotController(); }
    subimages::SlotView& view(Slot slot) { return window->slotView(slot); }
    QImage picture(Slot slot) { return window->slotDocument(slot).picture().image(); }

    // Loads a photo of the original folder into a slot by the folder's menu.
    void load(Slot slot, const QString& name = "a.jpg") {
        window->activatePage(Page::Original);
        auto& original = window->directoryViews().originalView();
        // If no row carries the name, the selection is left as it was.
        for (int row = 0; row < original.model()->rowCount(); ++row)
            if (original.thumbnails().nameAt(row) == name)
                original.selectionModel()->setCurrentIndex(original.model()->index(row, 0),
                                                           QItemSelectionModel::ClearAndSelect);
        auto& menu = window->directoryViews().originalViewMenu();
        // Any slot other than Left and Middle takes the right entry.
        QAction* entry = slot == Slot::Left     ? menu.loadLeftEntry()
                         : slot == Slot::Middle ? menu.loadMiddleEntry()
                                                : menu.loadRightEntry();
        entry->trigger();
        // Loading must open the slot's page, so the keys that follow act on that slot.
        ASSERT_EQ(window->activePage(), pageOf(slot));
    }
    void key(const QKeySequence& keys) {
        QWidget* focus = QApplication::focusWidget();
        // Falls back to the window itself when no widget has focus.
        QTest::keySequence(focus ? focus : window.get(), keys);
    }
    // "C", then a drag over the shown slot from inset pixels inside its
    // top-left corner to inset pixels inside its bottom-right one.
    void crop(Slot slot, int inset = 10) {
        key(QKeySequence(Qt::Key_C));
        ASSERT_TRUE(controller().cropSelection().armed);
        subimages::SlotView& v = view(slot);
        // The drag is given in viewport positions. For example, with a shown size of 800 x 600 and
        // inset 10, it runs from (10, 10) to (790, 590).
        const QSize shown = v.scaledSize();
        const QPoint from(inset, inset);
        const QPoint to(shown.width() - inset, shown.height() - inset);
        QTest::mousePress(v.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(v.viewport(), to);
        QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, to);
    }
    // Reads the enabled state of the slot menu's item, so the tests check the greying the user
    // sees.
    bool canUndo(Slot slot) { return controller().menuItem(slot, Item::kUndo)->isEnabled(); }
    bool canRedo(Slot slot) { return controller().menuItem(slot, Item::kRedo)->isEnabled(); }
};

} // namespace

TEST(UndoInTheWindow, ACropIsUndoneAndRedoneByKeysTheSlotFileStaysAsSaved) {
    // Each redo key gets a fresh window and the whole scenario.
    for (const QKeySequence& redo : {kRedo, kRedoShifted}) {
        SCOPED_TRACE(redo.toString().toStdString());
        Started s;
        s.load(Slot::Middle);
        // Saving before the crop gives a slot file whose bytes can be compared later.
        s.key(kSave);
        const QString file = s.window->state().slotFile(Slot::Middle);
        const QByteArray saved = readRegularFile(file).value();
        const QImage photo = s.picture(Slot::Middle);
        // Undo must bring back this fitted scale as well as the pixels.
        const float fitted = s.view(Slot::Middle).scalePercent();

        s.crop(Slot::Middle);
        const QImage cropped = s.picture(Slot::Middle);
        ASSERT_LT(cropped.width(), photo.width());
        // Undone while a new selection is armed: the selection ends with it.
        s.key(QKeySequence(Qt::Key_C));
        ASSERT_TRUE(s.controller().cropSelection().armed);
        s.key(kUndo);
        EXPECT_EQ(s.picture(Slot::Middle), photo);
        EXPECT_EQ(s.view(Slot::Middle).scalePercent(), fitted);
        EXPECT_FALSE(s.controller().cropSelection().armed);
        EXPECT_EQ(s.view(Slot::Middle).controlMode(), subimages::ControlMode::cmNone);
        s.key(redo);
        EXPECT_EQ(s.picture(Slot::Middle), cropped);
        s.key(kUndo);
        EXPECT_EQ(s.picture(Slot::Middle), photo);
        // A crop never touches the slot file, nor do undo and redo.
        EXPECT_EQ(readRegularFile(file).value(), saved);
        // Redone and then saved, the slot file takes the cropped width.
        s.key(redo);
        s.key(kSave);
        EXPECT_EQ(imaging::probe(file)->width, cropped.width());
        // No message box may have been shown. On failure, every message text is printed.
        EXPECT_TRUE(s.messages.shown.empty()) << s.messages.all().join('\n').toStdString();
    }
}

TEST(UndoInTheWindow, TurnsAreUndoneInReverseOrderAndRedoneInOrder) {
    Started s(QSize(600, 400));
    s.load(Slot::Left);
    // The answer the angle prompt of the second turn reads.
    s.messages.texts.push_back(QStringLiteral("30"));
    const std::vector<std::function<void()>> turns{
        [&] { s.key(kTurnLeft); },
        [&] { s.controller().menuItem(Slot::Left, Item::kTurnByAngle)->trigger(); },
        [&] { s.key(kTurnRight); },
    };
    // shown[k] is the picture after k turns, and shown[0] is the loaded one.
    std::vector<QImage> shown{s.picture(Slot::Left)};
    for (const auto& turn : turns) {
        turn();
        shown.push_back(s.picture(Slot::Left));
        ASSERT_NE(shown.back(), shown[shown.size() - 2]);
    }
    // With four pictures, i starts at 3 and is decremented before the body runs. The undos
    // therefore expect shown[2], shown[1] and shown[0], in that order.
    for (std::size_t i = shown.size() - 1; i-- > 0;) {
        s.key(kUndo);
        EXPECT_EQ(s.picture(Slot::Left), shown[i]) << "undo to " << i;
    }
    EXPECT_FALSE(s.canUndo(Slot::Left));
    // Undo on an empty history must leave the picture as it is.
    s.key(kUndo); // nothing left: the picture stays
    EXPECT_EQ(s.picture(Slot::Left), shown[0]);
    for (std::size_t i = 1; i < shown.size(); ++i) {
        s.key(kRedo);
        EXPECT_EQ(s.picture(Slot::Left), shown[i]) << "redo to " << i;
    }
    EXPECT_FALSE(s.canRedo(Slot::Left));
}

TEST(UndoInTheWindow, TwelveCropsAndTurnsAreAllUndone) {
    Started s(QSize(1600, 1200));
    s.load(Slot::Right);
    // More yes answers than the four crops of a picture 1200 pixels high can ask for.
    for (int i = 0; i < 30; ++i)
        s.messages.answers.push_back(true); // crops lower than 1200 pixels are wanted
    std::vector<QImage> shown{s.picture(Slot::Right)};
    for (int i = 0; i < 12; ++i) {
        // Steps 0, 3, 6 and 9 crop with inset 6, steps 1, 4, 7 and 10 turn left, and steps 2, 5, 8
        // and 11 turn right.
        if (i % 3 == 0)
            s.crop(Slot::Right, 6);
        else
            s.key(i % 3 == 1 ? kTurnLeft : kTurnRight);
        shown.push_back(s.picture(Slot::Right));
        ASSERT_NE(shown.back(), shown[shown.size() - 2]) << "step " << i;
    }
    // All twelve steps are still held, so the undo loop below can reach shown[0].
    EXPECT_EQ(s.window->slotDocument(Slot::Right).undoSteps(), 12);
    for (std::size_t i = shown.size() - 1; i-- > 0;) {
        s.key(kUndo);
        ASSERT_EQ(s.picture(Slot::Right), shown[i]) << "undo to " << i;
    }
    EXPECT_FALSE(s.canUndo(Slot::Right));
}

TEST(UndoInTheWindow, LoadingReloadingAndClearingEmptyTheHistory) {
    struct Case {
        const char* name;
        std::function<void(Started&)> act;
    };
    const Case cases[] = {
        {"load", [](Started& s) { s.load(Slot::Middle, "b.jpg"); }},
        {"reload",
         [](Started& s) { s.controller().menuItem(Slot::Middle, Item::kReload)->trigger(); }},
        {"clear",
         [](Started& s) {
             // Replaces any earlier answers with the one yes that the clear's question consumes.
             s.messages.answers = {true}; // asked first
             s.controller().menuItem(Slot::Middle, Item::kClear)->trigger();
         }},
        {"new combination",
         [](Started& s) {
             s.messages.answers = {true}; // asked first
             s.window->directoryViews().originalViewMenu().newCombinationEntry()->trigger();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Started s(QSize(800, 600));
        // Two turns and one undo leave one step to undo and one to redo, so the action has a full
        // history to empty.
        s.load(Slot::Middle);
        s.key(kTurnLeft);
        s.key(kTurnLeft);
        s.key(kUndo);
        ASSERT_TRUE(s.canUndo(Slot::Middle));
        ASSERT_TRUE(s.canRedo(Slot::Middle));
        c.act(s);
        // The middle page is opened again, so the keys below reach the middle slot whichever page
        // the action left shown.
        s.window->activatePage(Page::Middle);
        EXPECT_FALSE(s.canUndo(Slot::Middle));
        EXPECT_FALSE(s.canRedo(Slot::Middle));
        EXPECT_EQ(s.window->slotDocument(Slot::Middle).undoSteps(), 0);
        const QImage after = s.picture(Slot::Middle);
        // On the emptied history, undo and redo must change nothing.
        s.key(kUndo);
        s.key(kRedo);
        EXPECT_EQ(s.picture(Slot::Middle), after);
    }
}

TEST(UndoInTheWindow, UndoAndRedoAreGreyedWhenThereIsNothingToDo) {
    Started s(QSize(800, 600));
    for (Slot slot : kAllSlots) {
        QMenu* menu = s.controller().menu(slot);
        // The undo and redo items are expected at positions 12 and 13, under their German texts.
        ASSERT_EQ(menu->actions().size(), 17); // the scale's two after a divider
        EXPECT_EQ(menu->actions()[12]->text(), "Rückgängig");
        EXPECT_EQ(menu->actions()[13]->text(), "Wiederherstellen");
        EXPECT_FALSE(s.canUndo(slot));
        EXPECT_FALSE(s.canRedo(slot));
    }
    s.load(Slot::Left);
    EXPECT_FALSE(s.canUndo(Slot::Left));
    // The crop of a 600-pixel-high picture is below 1200 pixels, so its confirmation is answered
    // yes.
    s.messages.answers.push_back(true); // the crop is lower than 1200 pixels
    s.crop(Slot::Left);
    EXPECT_TRUE(s.canUndo(Slot::Left));
    EXPECT_FALSE(s.canRedo(Slot::Left));
    EXPECT_FALSE(s.canUndo(Slot::Middle)); // other slots have their own history
    s.key(kUndo);
    EXPECT_FALSE(s.canUndo(Slot::Left));
    EXPECT_TRUE(s.canRedo(Slot::Left));
    s.key(kTurnRight); // a new step ends what could be redone
    EXPECT_TRUE(s.canUndo(Slot::Left));
    EXPECT_FALSE(s.canRedo(Slot::Left));
    // Greyed items do nothing when chosen.
    const QImage now = s.picture(Slot::Left);
    // The redo item is triggered directly while it is disabled.
    s.controller().menuItem(Slot::Left, Item::kRedo)->trigger();
    EXPECT_EQ(s.picture(Slot::Left), now);
}

TEST(UndoInTheWindow, ASmallBudgetDropsTheOldestSteps) {
    Started s(QSize(800, 600));
    s.load(Slot::Left);
    const QImage photo = s.picture(Slot::Left);
    // Room for one picture (a turned one is a little larger), not for two.
    const qint64 cap = photo.sizeInBytes() * 3 / 2;
    s.window->slotDocuments().undoBudget().setByteCap(cap);
    // One-degree turns, one answer per trigger.
    s.messages.texts = {QStringLiteral("1"), QStringLiteral("1")};
    QAction* byAngle = s.controller().menuItem(Slot::Left, Item::kTurnByAngle);
    byAngle->trigger();
    EXPECT_EQ(s.window->slotDocument(Slot::Left).undoSteps(), 1);
    const QImage once = s.picture(Slot::Left);
    byAngle->trigger();
    // The second turn still leaves one step, because the oldest one was dropped to keep within the
    // cap.
    EXPECT_EQ(s.window->slotDocument(Slot::Left).undoSteps(), 1);
    EXPECT_LE(s.window->slotDocuments().undoBudget().heldBytes(), cap);
    s.key(kUndo);
    // Undo reaches only the first turn's picture, not the loaded photo.
    EXPECT_EQ(s.picture(Slot::Left), once);
    EXPECT_FALSE(s.canUndo(Slot::Left));
}

TEST(KeysInTheWindow, CtrlAndADigitOpenThePagesInTabOrder) {
    Started s(QSize(400, 300));
    // Starting from the last page means each key changes the page, so a key that did nothing would
    // fail.
    for (int i = int(kPageCount) - 1; i >= 0; --i) {
        // Key_1 + i opens page i, so Ctrl+1 opens page 0.
        s.key(QKeySequence(Qt::CTRL | (Qt::Key_1 + i)));
        EXPECT_EQ(s.window->activePage(), static_cast<Page>(i)) << "Ctrl+" << i + 1;
    }
}

TEST(KeysInTheWindow, CtrlSSavesWhatThePageShowsAndNothingElse) {
    struct Case {
        Page page;
        bool slotSaved;
        int dialogs;
    };
    // Only the three slot pages write a slot file. The combined page writes none but opens the
    // file information dialog once.
    const Case cases[] = {
        {Page::Left, true, 0},      {Page::Middle, true, 0},    {Page::Right, true, 0},
        {Page::Combined, false, 1}, {Page::Original, false, 0}, {Page::Settings, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ui::kPages[std::size_t(c.page)].objectName);
        Started s(QSize(400, 300));
        for (Slot slot : kAllSlots)
            s.load(slot);
        // The combined page asks about the unsaved slots first: Yes.
        s.messages.answers = {true};
        s.window->activatePage(c.page);
        s.messages.answers.clear();
        s.messages.clear();
        s.key(kSave);
        for (Slot slot : kAllSlots)
            EXPECT_EQ(fileExists(s.window->state().slotFile(slot)),
                      c.slotSaved && pageOf(slot) == c.page);
        EXPECT_EQ(s.dialogs, c.dialogs);
    }
}

TEST(KeysInTheWindow, SlotKeysActOnTheSlotShownOnly) {
    Started s(QSize(1200, 900));
    s.load(Slot::Middle);
    // The left slot is loaded last, so its page is shown when the keys arrive.
    s.load(Slot::Left);
    const QImage middle = s.picture(Slot::Middle);
    const QImage left = s.picture(Slot::Left);
    s.key(kTurnLeft);
    EXPECT_EQ(s.picture(Slot::Left).size(), left.size().transposed());
    s.key(kTurnRight);
    EXPECT_EQ(s.picture(Slot::Left), left);
    EXPECT_EQ(s.picture(Slot::Middle), middle);

    // F: the full size, then the fit again.
    const float fitted = s.view(Slot::Left).scalePercent();
    // At 100 percent, the F toggle could not be told apart from the fit.
    ASSERT_NE(fitted, 100.0f);
    s.key(QKeySequence(Qt::Key_F));
    EXPECT_EQ(s.view(Slot::Left).scalePercent(), 100.0f);
    s.key(QKeySequence(Qt::Key_F));
    EXPECT_EQ(s.view(Slot::Left).scalePercent(), fitted);

    // C arms the crop on a slot page only.
    s.key(QKeySequence(Qt::Key_C));
    EXPECT_TRUE(s.controller().cropSelection().armed);
    s.window->activatePage(Page::Original);
    s.key(QKeySequence(Qt::Key_C));
    EXPECT_FALSE(s.controller().cropSelection().armed);
    // Ctrl+L on the original page must not turn the left slot's picture.
    s.key(kTurnLeft);
    EXPECT_EQ(s.picture(Slot::Left), left);

    // F on the combined page switches the combined view's size (composed
    // although the slots are not saved).
    s.messages.answers = {true};
    s.window->activatePage(Page::Combined);
    ASSERT_EQ(s.window->activePage(), Page::Combined);
    const bool fit = s.window->combinedView().fitMode();
    s.key(QKeySequence(Qt::Key_F));
    EXPECT_NE(s.window->combinedView().fitMode(), fit);
}

TEST(KeysInTheWindow, TheMenusShowTheKeys) {
    Started s(QSize(400, 300));
    auto& combined = s.window->combinedMenu();
    EXPECT_EQ(combined.save()->shortcut(), kSave);
    EXPECT_EQ(combined.sizeToggle()->shortcut(), QKeySequence(Qt::Key_F));
    // The redo item carries two shortcuts, compared as an ordered list.
    const std::pair<Item, QList<QKeySequence>> expected[] = {
        {Item::kToggle, {QKeySequence(Qt::Key_F)}},
        {Item::kTurnLeft, {kTurnLeft}},
        {Item::kTurnRight, {kTurnRight}},
        {Item::kArm, {QKeySequence(Qt::Key_C)}},
        {Item::kSave, {kSave}},
        {Item::kUndo, {kUndo}},
        {Item::kRedo, {kRedo, kRedoShifted}},
        {Item::kCalibrate, {QKeySequence(Qt::Key_M)}},
    };
    for (Slot slot : kAllSlots)
        for (const auto& [item, keys] : expected)
            EXPECT_EQ(s.controller().menuItem(slot, item)->shortcuts(), keys) << item;
}
