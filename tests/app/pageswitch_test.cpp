// Opening each page of the main window, and the initial display after start-up.
#include "window_fixture.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::test;

namespace {

// The information text expected when an opened original directory holds no pictures; the tests
// compare the recorded messages against it.
const QString kNoPictures = QStringLiteral("Keine Bilder in diesem Verzeichnis gefunden.");
// The information text expected when the combined page opens with no sub-images in the workspace.
const QString kNoSubImages = QStringLiteral("Keine Teilbilder gefunden.");

} // namespace

// A first run starts on the settings page, and the list begins with a different page and never
// repeats one in a row, so each activatePage here is a real switch. Pressing the left button after
// armCrop sets both flags, and each switch must clear them.
TEST(PageSwitch, EveryRealSwitchClearsTheCropFlags) {
    ProgramDir dir;
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    window.startUp();
    auto& controller = window.slotController();
    for (Page page : {Page::Left, Page::Middle, Page::Right, Page::Output, Page::Settings}) {
        controller.armCrop(Slot::Left);
        controller.mousePressed(Slot::Left, Qt::LeftButton, QPoint(1, 1));
        ASSERT_TRUE(controller.cropSelection().armed);
        ASSERT_TRUE(controller.cropSelection().dragging);
        window.activatePage(page);
        EXPECT_FALSE(controller.cropSelection().armed);
        EXPECT_FALSE(controller.cropSelection().dragging);
    }
    // Asking for the page already shown is no switch.
    controller.armCrop(Slot::Left);
    // The loop ended on the settings page, so this request changes nothing and the armed flag set
    // just before survives.
    window.activatePage(Page::Settings);
    EXPECT_TRUE(controller.cropSelection().armed);
}

TEST(PageSwitch, LateFillOfTheOriginalViewHappensOnce) {
    ProgramDir dir;
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages)); // first run
    window.startUp();
    // With no settings file, startUp ends on the settings page and restores no slot, so the size
    // panel shows no size.
    EXPECT_EQ(window.activePage(), Page::Settings);
    for (Slot slot : kAllSlots)
        EXPECT_EQ(window.states[slot], SlotState::NotLoaded);
    EXPECT_EQ(window.statusPanels()->panelText(Panel::Size), "Bildgröße : ---");

    // An empty original directory: the message once, then nothing more.
    window.settingsPage().originalDirEdit()->setText(dir.in());
    window.settingsPage().outputDirEdit()->setText(dir.out());
    // Only messages from the opening below are counted; the start-up information is dropped here.
    messages.clear();
    window.activatePage(Page::Original);
    EXPECT_EQ(messages.all(), QStringList{"information: " + kNoPictures});
    EXPECT_TRUE(window.state().dirsValid);
    // The round trip through the settings page opens the original page a second time; the count of
    // shown messages staying at 1 proves the late fill did not run again.
    window.activatePage(Page::Settings);
    window.activatePage(Page::Original);
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST(PageSwitch, ARelativeOriginalDirectoryIsNoDirectoryForTheLateFill) {
    // "Originale" exists below the working directory and holds a picture,
    // but a relative text names no directory, like an empty one.
    ProgramDir dir;
    writePhoto(dir.in() + "a.jpg", 320, 200);
    WorkingDirectory inPhotos(dir.photos.path());
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages)); // first run
    window.startUp();
    window.settingsPage().originalDirEdit()->setText("Originale");
    // The stored directory gets the platform delimiter appended even though the text is relative.
    EXPECT_EQ(window.state().inDir, withPlatformDelimiter("Originale"));
    messages.clear();
    window.activatePage(Page::Original);
    // Unlike an empty absolute directory, a relative one gives no message at all; on failure the
    // streamed text lists what was shown.
    EXPECT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();
    EXPECT_FALSE(window.state().dirsValid);
    // Neither filled nor activated, so the late fill is still pending for the next opening.
    EXPECT_FALSE(window.directoryViews().originalView().isActive());

    // An absolute text fills it at the next opening.
    window.activatePage(Page::Settings);
    window.settingsPage().originalDirEdit()->setText(dir.in());
    window.activatePage(Page::Original);
    EXPECT_TRUE(window.state().dirsValid);
    // The fill happens now, so the relative text did not use up the single late fill.
    EXPECT_EQ(window.directoryViews().originalView().selectedFileName(), "a.jpg");
}

TEST(PageSwitch, LateFillSelectsTheFirstPictureAndShowsItsSize) {
    ProgramDir dir;
    // b.jpg is written before a.JPG, so selecting a.JPG shows that the view orders by name, not by
    // write order, and that an upper-case extension is still listed.
    writePhoto(dir.in() + "b.jpg", 320, 200);
    writePhoto(dir.in() + "a.JPG", 300, 240);
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    window.startUp();
    window.settingsPage().originalDirEdit()->setText(dir.in());
    window.activatePage(Page::Original);
    EXPECT_EQ(window.directoryViews().originalView().selectedFileName(), "a.JPG");
    // The size panel follows the selected picture, 300x240, and the selection panel stays empty
    // because nothing is cropped yet.
    EXPECT_EQ(window.statusPanels()->panelText(Panel::Size), "Bildgröße : 300x240 Pixel");
    EXPECT_EQ(window.statusPanels()->panelText(Panel::Selection), "Ausschnittgröße : ---");
}

TEST(PageSwitch, OutputViewIsRefilledOnEveryOpening) {
    ProgramDir dir;
    dir.writeSettings();
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    window.startUp();
    window.activatePage(Page::Output);
    // With valid directories from writeSettings, the first opening lists the empty output
    // directory.
    EXPECT_EQ(window.directoryViews().outputView().pictureCount(), 0);
    writePhoto(dir.out() + "Mia_Ammonit_Steinbruch_0.jpg", 64, 48);
    window.activatePage(Page::Settings);
    window.activatePage(Page::Output);
    // The photo written after that opening appears only because reopening the page lists the
    // directory again.
    EXPECT_EQ(window.directoryViews().outputView().pictureCount(), 1);
    // The empty output directory may report no pictures, but at most once.
    EXPECT_TRUE(messages.texts_of("information").filter(kNoPictures).size() <= 1);
}

TEST(PageSwitch, CombinedPageComposesOnEveryOpeningAndRepeatsTheMissingMessage) {
    ProgramDir dir;
    dir.writeSettings();
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    window.startUp();
    messages.clear();

    window.activatePage(Page::Combined);
    window.activatePage(Page::Settings);
    window.activatePage(Page::Combined);
    // Both openings report the missing sub-images; unlike the late fill of the original view, the
    // message repeats.
    EXPECT_EQ(messages.texts_of("information"), (QStringList{kNoSubImages, kNoSubImages}));

    writePhoto(dir.workspace("links.jpg"), 800, 1000);
    writePhoto(dir.workspace("mitte.jpg"), 1200, 900);
    for (int opening = 0; opening < 2; ++opening) {
        // Removing the combined file before each opening means a probe can only succeed if that
        // opening composed it anew.
        QFile::remove(dir.workspace("komplett.jpg"));
        window.activatePage(Page::Settings);
        // The scripted answer refuses the deletion question that follows a composition, so the
        // slot files stay for the next round.
        messages.answers = {false}; // keep the sub-images
        window.activatePage(Page::Combined);
        const auto info = imaging::probe(dir.workspace("komplett.jpg"));
        ASSERT_TRUE(info.ok()) << opening;
        // adapt is on; the difference is 100, so the larger height is the target.
        EXPECT_EQ(info->width, 800 + 1333) << opening; // 1200 x 900 raised to 1000
        EXPECT_EQ(info->height, 1000) << opening;
    }
    EXPECT_EQ(window.statusPanels()->panelText(Panel::Size), "Bildgröße : 2133x1000 Pixel");
}

TEST(PageSwitch, NothingIsComposedWhileStarting) {
    ProgramDir dir;
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    ASSERT_TRUE(window.state().starting);
    // startUp has not run, so the state is still starting; opening the combined page composes
    // nothing and shows none of the messages it shows after start-up.
    window.activatePage(Page::Combined);
    EXPECT_TRUE(messages.shown.empty());
}

TEST(InitialDisplay, RestoresOnlyTheSlotFilesThatExist) {
    ProgramDir dir;
    dir.writeSettings();
    // The workspace folder is created so that the right slot's file can be placed in it.
    QDir().mkpath(dir.app.path() + "/temp");
    writePhoto(dir.workspace("rechts.jpg"), 640, 480);
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    window.startUp();
    // The directories are valid, so start-up ends on the original page; its empty original
    // directory gives the one message.
    EXPECT_EQ(messages.all(), QStringList{"information: " + kNoPictures});
    EXPECT_EQ(window.activePage(), Page::Original);
    EXPECT_EQ(window.states[Slot::Left], SlotState::NotLoaded);
    EXPECT_EQ(window.states[Slot::Middle], SlotState::NotLoaded);
    // Only rechts.jpg exists, so only the right slot becomes Ready, and its document points at
    // that file.
    EXPECT_EQ(window.states[Slot::Right], SlotState::Ready);
    EXPECT_TRUE(window.slotView(Slot::Right).hasPicture());
    EXPECT_FALSE(window.slotView(Slot::Left).hasPicture());
    EXPECT_EQ(window.slotDocument(Slot::Right).source(), dir.workspace("rechts.jpg"));
    EXPECT_EQ(window.statusPanels()->panelText(Panel::Size), "Bildgröße : 640x480 Pixel");
    EXPECT_FALSE(window.state().starting);
    // The directory fields were written back with their delimiters.
    EXPECT_TRUE(dir.app.read("kombi.ini").contains("in=" + dir.in().toUtf8()));
}

TEST(InitialDisplay, SettingsPageShowsTheStoredValues) {
    ProgramDir dir;
    dir.writeSettings("[Ausgabe]\r\neinBild=1\r\nBreite=1\r\nGr\xF6\xDF"
                      "e=9\r\n"
                      "[Copyright]\r\nUser=Mia\r\nName=(c) Mia\r\n[THB]\r\nsize=4\r\n");
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    window.startUp();
    auto& page = window.settingsPage();
    // Single-image mode is read back, and with it the menu entries that load the left and right
    // slots are disabled.
    EXPECT_TRUE(page.singleImageButton()->isChecked());
    EXPECT_FALSE(window.directoryViews().originalViewMenu().loadLeftEntry()->isEnabled());
    EXPECT_FALSE(window.directoryViews().originalViewMenu().loadRightEntry()->isEnabled());
    EXPECT_EQ(page.outputWidthList()->selectedText(), "525 Pixel (Galerie)");
    // A stored size limit outside the list takes the default, as a missing one.
    EXPECT_EQ(page.sizeLimitList()->selectedText(), "<   80 kb");
    // The export limits are taken from the list entries shown: 525 pixels from the stored width
    // and the default 80 kB.
    EXPECT_EQ(outputLimits(window.state().settings), (OutputLimits{525, 80}));
    EXPECT_EQ(page.thumbnailSizeList()->selectedText(), "300x300 Pixel");
    // The stored thumbnail choice also sets the original view's thumbnail edge, not only the
    // list's text.
    EXPECT_EQ(window.directoryViews().originalView().thumbnailEdge(), 300);
    EXPECT_EQ(page.aliasEdit()->text(), "Mia");
    EXPECT_EQ(page.copyrightEdit()->text(), "(c) Mia");
}

TEST(InitialDisplay, MissingOutputDirectoryEndsOnTheSettingsPage) {
    ProgramDir dir;
    dir.writeSettings();
    QDir(dir.out()).removeRecursively();
    QDir().mkpath(dir.app.path() + "/temp");
    writePhoto(dir.workspace("mitte.jpg"), 64, 48);
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    window.startUp();
    // The missing output directory is the only message, and start-up stays on the settings page.
    EXPECT_EQ(messages.all(), QStringList{"information: Ausgabeverzeichnis nicht gefunden."});
    EXPECT_EQ(window.activePage(), Page::Settings);
    // The original directory field stays empty, so the stored directories are not shown on this
    // path.
    EXPECT_EQ(window.settingsPage().originalDirEdit()->text(), "");
    for (Slot slot : kAllSlots)
        EXPECT_EQ(window.states[slot], SlotState::NotLoaded);
    // No slot is restored, yet the workspace file is left on disk.
    EXPECT_TRUE(QFileInfo::exists(dir.workspace("mitte.jpg")));
    EXPECT_EQ(window.statusPanels()->panelText(Panel::Size), "Bildgröße : ---");
}
