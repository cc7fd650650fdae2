// The road of one combined picture through the real main window: three photos
// from the original directory into the slots, cropped and saved, composed on
// the combined page, exported and stored in the output directory.
#include "window_fixture.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::test;

namespace {

void selectPicture(browse::ThumbnailView& view, int row) {
    view.selectionModel()->setCurrentIndex(view.model()->index(row, 0),
                                           QItemSelectionModel::ClearAndSelect);
}

// Arms the crop on the slot's page and drags from a to b (view pixels).
void crop(RecordingWindow& window, Slot slot, QPoint a, QPoint b) {
    auto& controller = window.slotController();
    ASSERT_EQ(window.activePage(), pageOf(slot));
    controller.armCrop(slot);
    controller.mousePressed(slot, Qt::LeftButton, a);
    controller.mouseMoved(slot, b);
    controller.selectionCompleted(slot, a, b);
}

} // namespace

TEST(Road, FromThreePhotosToAStoredPicture) {
    ProgramDir dir;
    dir.writeSettings("[Copyright]\r\nUser=Mia\r\nName=(c) Mia\r\n");
    // Grainy: the size limit chosen below has to constrain the stored picture.
    writeGrainyPhoto(dir.in() + "1-links.jpg", 1200, 1800, qRgb(200, 60, 60));
    writeGrainyPhoto(dir.in() + "2-mitte.jpg", 1200, 1800, qRgb(60, 200, 60));
    writeGrainyPhoto(dir.in() + "3-rechts.jpg", 1200, 1800, qRgb(60, 60, 200));

    ScriptedMessages messages;
    output::SpecimenData specimen{"Ammonit", "", "Steinbruch", ""};
    auto options = windowOptions(dir.app.path(), messages);
    int dialogs = 0;
    options.fileInfoDialog = [&](const QString& alias) {
        ++dialogs;
        EXPECT_EQ(alias, "Mia");
        return output::FileInfoAnswer{true, specimen};
    };
    RecordingWindow window(options);
    window.startUp();
    ASSERT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();
    ASSERT_EQ(window.activePage(), Page::Original);
    auto& original = window.directoryViews().originalView();
    ASSERT_EQ(original.pictureCount(), 3);

    auto& menu = window.directoryViews().originalViewMenu();
    QAction* loads[] = {menu.loadLeftEntry(), menu.loadMiddleEntry(), menu.loadRightEntry()};
    const Slot order[] = {Slot::Left, Slot::Middle, Slot::Right};
    const int widthsInView[] = {600, 900, 500};
    for (int i = 0; i < 3; ++i) {
        window.activatePage(Page::Original);
        selectPicture(original, i);
        loads[i]->trigger();
        ASSERT_EQ(window.activePage(), pageOf(order[i]));
        EXPECT_EQ(window.states[order[i]], SlotState::Loaded);
        EXPECT_EQ(window.statusPanels()->panelText(Panel::Size), "Bildgröße : 1200x1800 Pixel");
        // The whole height of the fitted photo: no height question.
        crop(window, order[i], QPoint(0, 0), QPoint(widthsInView[i], 679));
        window.slotController().saveCrop(order[i]);
        EXPECT_EQ(window.states[order[i]], SlotState::Ready);
    }
    ASSERT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();

    int total = 0;
    for (const char* name : {"links.jpg", "mitte.jpg", "rechts.jpg"}) {
        const auto info = imaging::probe(dir.workspace(name));
        ASSERT_TRUE(info.ok()) << name;
        EXPECT_EQ(info->height, 1800) << name;
        total += info->width;
    }

    messages.answers = {false}; // keep the sub-images
    window.activatePage(Page::Combined);
    const auto combined = imaging::probe(dir.workspace("komplett.jpg"));
    ASSERT_TRUE(combined.ok());
    EXPECT_EQ(combined->width, total);
    EXPECT_EQ(combined->height, 1800);
    EXPECT_EQ(window.combinedView().picture().width(), total);
    EXPECT_EQ(
        messages.texts_of("confirm"),
        QStringList{"Kombinationsbild erstellt,\nsollen die Teilbilder jetzt gelöscht werden ?"});

    // Save: 640 pixels, below 120 kB, chosen with the keys as a user does (the
    // settings follow the list's "activated", which setCurrentIndex never sends).
    QComboBox* limits = window.settingsPage().sizeLimitList();
    ASSERT_EQ(window.settingsPage().outputWidthList()->currentIndex(), 0); // 640 Pixel
    ASSERT_EQ(limits->currentIndex(), 0);                                  // < 80 kb
    QTest::keyClick(limits, Qt::Key_Down);
    ASSERT_EQ(limits->currentIndex(), 1);
    ASSERT_EQ(window.state().settings.sizeLimitIndex, 1);
    // The limit constrains this picture: at 640 pixels without it, it is larger.
    auto unlimited = outputLimits(window.state().settings);
    unlimited.sizeLimitKb = 0;
    const auto input = window.outputController().exportInput(unlimited);
    ASSERT_TRUE(input.ok()) << input.message().toStdString();
    const auto free = output::renderExport(*input);
    ASSERT_TRUE(free.ok());
    EXPECT_GT(free->jpeg.size(), 120 * 1024);
    messages.clear();
    window.combinedMenu().save()->trigger();
    EXPECT_EQ(dialogs, 1);
    const QString stored = dir.out() + "Mia_Ammonit_Steinbruch_0.jpg";
    ASSERT_TRUE(QFileInfo::exists(stored)) << messages.all().join('\n').toStdString();
    EXPECT_EQ(messages.all(), QStringList{"information: Bild gespeichert unter :\n" + stored});
    const auto info = imaging::probe(stored);
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->width, 640);
    EXPECT_EQ(info->height, qRound(1800.0 * 640 / total));
    // Within 120 kB, yet over 80 kB: the limit chosen was the one applied.
    EXPECT_LE(info->bytes, 120 * 1024);
    EXPECT_GT(info->bytes, 80 * 1024);

    // The output page shows it.
    window.activatePage(Page::Output);
    EXPECT_EQ(window.directoryViews().outputView().pictureCount(), 1);
}

// The road of the next run: the slot files the last one saved are brought
// back at the start, composed once and saved once. Measured from outside
// with strace -f -e trace=openat on this case alone: each slot file is read
// at the restore and by the composition, and by nothing else.
TEST(Road, RestoredSlotsAreComposedAndStored) {
    ProgramDir dir;
    dir.writeSettings("[Copyright]\r\nUser=Mia\r\nName=(c) Mia\r\n");
    writePhoto(dir.in() + "1-links.jpg", 300, 200); // the original folder is not empty
    QDir().mkpath(dir.app.path() + "/temp");
    const std::pair<Slot, const char*> files[] = {
        {Slot::Left, "links.jpg"}, {Slot::Middle, "mitte.jpg"}, {Slot::Right, "rechts.jpg"}};
    for (const auto& [slot, name] : files)
        writePhoto(dir.workspace(name), 600 + 100 * index(slot), 900);

    ScriptedMessages messages;
    auto options = windowOptions(dir.app.path(), messages);
    options.fileInfoDialog = [](const QString&) {
        return output::FileInfoAnswer{true, {"Ammonit", "", "Steinbruch", ""}};
    };
    RecordingWindow window(options);
    window.startUp();
    ASSERT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();
    for (const auto& [slot, name] : files)
        EXPECT_EQ(window.states[slot], SlotState::Ready) << name;

    messages.answers = {false}; // keep the sub-images
    window.activatePage(Page::Combined);
    EXPECT_EQ(window.combinedView().picture().width(), 600 + 700 + 800);
    messages.clear();
    window.combinedMenu().save()->trigger();
    const QString stored = dir.out() + "Mia_Ammonit_Steinbruch_0.jpg";
    EXPECT_EQ(messages.all(), QStringList{"information: Bild gespeichert unter :\n" + stored});
    EXPECT_TRUE(QFileInfo::exists(stored));
}
