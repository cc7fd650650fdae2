// The sub-image slots in the real main window: photos that cannot be loaded,
// the fit into the size the slot view really has, and the sizes of a crop.
#include "window_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::test;

namespace {

QStringList panelTexts(RecordingWindow& window) {
    QStringList texts;
    for (Panel p : {Panel::Size, Panel::Selection, Panel::SelectionRelative})
        texts << window.statusPanels()->panelText(p);
    return texts;
}

} // namespace

TEST(SlotsInTheWindow, APhotoThatCannotBeLoadedIsReportedAndTheSlotStays) {
    ProgramDir dir;
    dir.writeSettings();
    writePhoto(dir.in() + "a.jpg", 800, 600);
    writePhoto(dir.in() + "b.jpg", 800, 600);
    writePhoto(dir.in() + "c.jpg", 800, 600);
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    window.startUp();
    auto& original = window.directoryViews().originalView();
    auto& menu = window.directoryViews().originalViewMenu();
    ASSERT_EQ(original.pictureCount(), 3);

    selectPicture(original, "a.jpg");
    menu.loadMiddleEntry()->trigger();
    ASSERT_EQ(window.states[Slot::Middle], SlotState::Loaded);
    window.slotController().saveCrop(Slot::Middle);
    ASSERT_EQ(window.states[Slot::Middle], SlotState::Ready);

    // Spoilt after listing: b cut in half, c no picture at all, then gone.
    QFile b(dir.in() + "b.jpg");
    ASSERT_TRUE(b.open(QIODevice::ReadWrite));
    b.resize(b.size() / 2);
    b.close();
    dir.photos.write("Originale/c.jpg", "kein Bild");
    const QStringList spoilt{"b.jpg", "c.jpg", "c.jpg"};
    for (int i = 0; i < spoilt.size(); ++i) {
        const QString& name = spoilt[i];
        if (i == 2) {
            // Its thumbnail may just be made again after the change above.
            ASSERT_TRUE(removeWhenFree(dir.in() + name));
        }
        SCOPED_TRACE(name.toStdString() + (i == 2 ? " (gone)" : ""));
        window.activatePage(Page::Original);
        selectPicture(original, name);
        const QStringList panels = panelTexts(window);
        messages.clear();
        menu.loadMiddleEntry()->trigger();

        const QStringList general = messages.texts_of("general");
        ASSERT_EQ(messages.all().size(), 1) << messages.all().join('\n').toStdString();
        ASSERT_EQ(general.size(), 1);
        EXPECT_TRUE(general[0].contains(QDir::toNativeSeparators(dir.in() + name)))
            << general[0].toStdString();
        EXPECT_EQ(window.activePage(), Page::Original);
        EXPECT_EQ(window.states[Slot::Middle], SlotState::Ready);
        EXPECT_EQ(window.slotDocument(Slot::Middle).source(), dir.in() + "a.jpg");
        EXPECT_EQ(window.slotView(Slot::Middle).pictureSize(), QSize(800, 600));
        EXPECT_EQ(panelTexts(window), panels);
    }

    // A click on a picture whose header cannot be read: reported by name,
    // the status bar keeps its texts.
    window.activatePage(Page::Original);
    dir.photos.write("Originale/c.jpg", "kein Bild");
    selectPicture(original, "c.jpg");
    const QStringList panels = panelTexts(window);
    messages.clear();
    emit original.pictureClicked();
    ASSERT_EQ(messages.texts_of("general").size(), 1) << messages.all().join('\n').toStdString();
    EXPECT_TRUE(
        messages.texts_of("general")[0].contains(QDir::toNativeSeparators(dir.in() + "c.jpg")));
    EXPECT_EQ(panelTexts(window), panels);
}

TEST(SlotsInTheWindow, TheLoadTakesThePhotoFromTheFolderTheViewShows) {
    ProgramDir dir;
    dir.writeSettings();
    writePhoto(dir.in() + "a.jpg", 640, 480);
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    window.startUp();
    // A directory typed that does not exist: the view keeps its folder.
    const QString elsewhere = dir.photos.path() + "/Anderswo";
    window.settingsPage().originalDirEdit()->setText(elsewhere);
    ASSERT_EQ(window.state().inDir, withPlatformDelimiter(elsewhere));
    auto& original = window.directoryViews().originalView();
    ASSERT_EQ(original.root(), dir.in());

    window.activatePage(Page::Original);
    selectPicture(original, "a.jpg");
    messages.clear();
    window.directoryViews().originalViewMenu().loadLeftEntry()->trigger();
    EXPECT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();
    EXPECT_EQ(window.slotDocument(Slot::Left).source(), dir.in() + "a.jpg");
    EXPECT_EQ(window.slotView(Slot::Left).pictureSize(), QSize(640, 480));
    EXPECT_EQ(window.states[Slot::Left], SlotState::Loaded);
}

TEST(SlotsInTheWindow, EveryFitUsesTheSizeTheViewReallyHas) {
    ProgramDir dir;
    dir.writeSettings();
    writePhoto(dir.in() + "a.jpg", 4000, 3000);
    QDir().mkpath(dir.app.path() + "/temp");
    writePhoto(dir.workspace("rechts.jpg"), 4000, 3000);
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    showStarted(window);
    const QSize photo(4000, 3000);
    const auto fitted = [&](Slot slot) {
        const subimages::SlotView& v = window.slotView(slot);
        return subimages::fitScalePercent(v.maximumViewportSize(), photo);
    };

    // Restored at start while its page was hidden.
    subimages::SlotView& right = window.slotView(Slot::Right);
    ASSERT_NE(right.size(), QSize(1010, 683)); // laid out by the window, not the design size
    EXPECT_EQ(right.scalePercent(), fitted(Slot::Right));

    // The first load into a hidden page, then arming the crop: no jump.
    auto& original = window.directoryViews().originalView();
    selectPicture(original, "a.jpg");
    window.directoryViews().originalViewMenu().loadMiddleEntry()->trigger();
    subimages::SlotView& middle = window.slotView(Slot::Middle);
    ASSERT_EQ(window.activePage(), Page::Middle);
    const float loaded = middle.scalePercent();
    EXPECT_EQ(loaded, fitted(Slot::Middle));
    EXPECT_EQ(window.slotController().cropSelection().viewFactor, subimages::viewFactorOf(loaded));
    window.slotController().armCrop(Slot::Middle);
    EXPECT_EQ(middle.scalePercent(), loaded);

    // After the window grows, a hidden slot view is fitted into its new size.
    window.resize(1200, 900);
    ASSERT_TRUE(waitUntil([&] { return middle.width() > 1100; }));
    const QSize grown = middle.size();
    window.activatePage(Page::Original);
    selectPicture(original, "a.jpg");
    window.directoryViews().originalViewMenu().loadLeftEntry()->trigger();
    EXPECT_EQ(window.slotView(Slot::Left).size(), grown);
    EXPECT_EQ(window.slotView(Slot::Left).scalePercent(), fitted(Slot::Left));
    EXPECT_GT(window.slotView(Slot::Left).scalePercent(), loaded);
    EXPECT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();
}

TEST(SlotsInTheWindow, ACropDrawnUpAndLeftShowsAndAsksAboutItsRealSize) {
    ProgramDir dir;
    dir.writeSettings();
    writePhoto(dir.in() + "a.jpg", 2400, 1800);
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    showStarted(window);
    selectPicture(window.directoryViews().originalView(), "a.jpg");
    window.directoryViews().originalViewMenu().loadMiddleEntry()->trigger();
    ASSERT_EQ(window.activePage(), Page::Middle);
    subimages::SlotView& view = window.slotView(Slot::Middle);
    window.slotController().armCrop(Slot::Middle);

    // From near the bottom-right corner of the picture to beyond its top-left.
    const QSize shown = view.scaledSize();
    const QPoint from(shown.width() - 10, shown.height() - 10);
    const QPoint to(-30, -30);
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), QPoint(from.x() / 2, from.y() / 2));
    QTest::mouseMove(view.viewport(), to);
    const QString inView = window.statusPanels()->panelText(Panel::Selection);
    const QString inPicture = window.statusPanels()->panelText(Panel::SelectionRelative);
    EXPECT_EQ(inView, sizeText(Panel::Selection, from.x(), from.y()));
    EXPECT_FALSE(inPicture.contains('-')) << inPicture.toStdString();
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);

    // More than 1200 pixels high: taken without a question; the panel showed
    // the crop's own size.
    EXPECT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();
    const QSize crop = view.pictureSize();
    EXPECT_GT(crop.height(), 1200);
    EXPECT_LT(crop.width(), 2400);
    EXPECT_EQ(inPicture, sizeText(Panel::SelectionRelative, crop.width(), crop.height()));
}
