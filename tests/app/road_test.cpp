// The road of one combined picture through the real main window: three photos
// from the original directory into the slots, cropped and saved, composed on
// the combined page, exported and stored in the output directory.
#include "tests/support/photo_fixtures.h"
#include "window_fixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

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

// A ruler photographed beside the specimen: the left view is calibrated on
// it with the mouse, cropped, combined with an uncalibrated view and stored.
// The stored picture's bar, measured in its pixels, is as long as the
// calibration carried through the composition and the reduction says.
TEST(Road, ACalibratedRulerGivesATrueScaleBar) {
    ProgramDir dir;
    dir.writeSettings("[Copyright]\r\nUser=Mia\r\nName=(c) Mia\r\n");
    // 50 pixels a millimetre: the ruler's marks at 100 and 600 are 10 mm apart.
    constexpr double kPxPerMm = 50;
    QImage ruler(1200, 1800, QImage::Format_RGB32);
    ruler.fill(qRgb(235, 228, 210));
    {
        QPainter p(&ruler);
        p.fillRect(100, 1500, 500, 6, Qt::black);
        for (int x = 100; x <= 600; x += 50)
            p.fillRect(x - 1, 1460, 3, 46, Qt::black);
    }
    writeJpeg(dir.in() + "1-links.jpg", ruler, 95);
    writePhoto(dir.in() + "2-mitte.jpg", 1200, 1800);

    ScriptedMessages messages;
    auto options = windowOptions(dir.app.path(), messages);
    options.fileInfoDialog = [](const QString&) {
        return output::FileInfoAnswer{true, {"Ammonit", "", "Steinbruch", ""}};
    };
    RecordingWindow window(options);
    showStarted(window);
    auto& original = window.directoryViews().originalView();
    auto& menu = window.directoryViews().originalViewMenu();

    selectPicture(original, 0);
    menu.loadLeftEntry()->trigger();
    subimages::SlotView& view = window.slotView(Slot::Left);
    const double s = view.scalePercent() / 100.0;
    // "Maßstab festlegen", then the line from mark to mark, as the mouse drags it.
    window.slotController().menuItem(Slot::Left, subimages::SlotController::kCalibrate)->trigger();
    messages.texts = {QStringLiteral("10")};
    const QPoint from = QPoint(qRound(100 * s), qRound(1480 * s)) - view.toViewPosition({});
    const QPoint to = QPoint(qRound(600 * s), qRound(1480 * s)) - view.toViewPosition({});
    QTest::mousePress(view.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.viewport(), to);
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, to);
    const double calibration = window.slotDocument(Slot::Left).calibration();
    // The line was drawn at the view's resolution: true to a view pixel.
    EXPECT_NEAR(calibration, kPxPerMm, 2 * (100 / (s * 100)) / 10);
    EXPECT_EQ(window.states[Slot::Left], SlotState::Loaded);

    // Cropped (the scale stays), saved, and the middle view beside it.
    crop(window, Slot::Left, QPoint(0, 0), QPoint(qRound(900 * s), view.scaledSize().height()));
    EXPECT_EQ(window.slotDocument(Slot::Left).calibration(), calibration);
    window.slotController().saveCrop(Slot::Left);
    window.activatePage(Page::Original);
    selectPicture(original, 1);
    menu.loadMiddleEntry()->trigger();
    crop(window, Slot::Middle, QPoint(0, 0), QPoint(600, 679));
    window.slotController().saveCrop(Slot::Middle);
    ASSERT_TRUE(messages.shown.empty() || messages.texts_of("error").isEmpty())
        << messages.all().join('\n').toStdString();

    messages.answers = {false}; // keep the sub-images
    window.activatePage(Page::Combined);
    const auto input = window.outputController().exportInput(outputLimits(window.state().settings));
    ASSERT_TRUE(input.ok());
    ASSERT_EQ(input->params.scales.size(), 2u);
    const PartScale& left = input->params.scales[0];
    EXPECT_TRUE(left.calibrated());
    EXPECT_FALSE(input->params.scales[1].calibrated());

    messages.clear();
    window.combinedMenu().save()->trigger();
    const QString stored = dir.out() + "Mia_Ammonit_Steinbruch_0.jpg";
    ASSERT_TRUE(QFileInfo::exists(stored)) << messages.all().join('\n').toStdString();
    const auto rendered = output::renderExport(*input);
    ASSERT_TRUE(rendered.ok());
    ASSERT_EQ(rendered->outcome.bars.size(), 1u);
    const output::ScaleBar& bar = rendered->outcome.bars[0];
    // The scale in the stored picture: the calibration, times the part's
    // factor in the composition (the left crop kept its size) and the
    // reduction to 640 pixels.
    const double storedScale = calibration * 640 / input->probedWidth;
    EXPECT_LE(std::abs(bar.lengthPx - bar.mm * storedScale), 1.0);
    EXPECT_LE(std::abs(bar.lengthPx - bar.mm * kPxPerMm * 640 / input->probedWidth), 2.0);

    // Measured in the stored file: the dark run along the bar's middle row.
    const auto picture = imaging::decode(stored);
    ASSERT_TRUE(picture.ok());
    const int y = bar.shape.bar.top() + output::kBarThickness / 2;
    int dark = 0;
    for (int x = bar.shape.box.left(); x <= bar.shape.box.right(); ++x)
        dark += qGray(picture->image().pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_NEAR(dark, bar.lengthPx, 1);
    EXPECT_NEAR(dark, bar.mm * storedScale, 1.5);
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

// A phone's HEIC, a focus stack's 16-bit TIFF and a PNG, listed beside a
// .jpeg, go into the slots and combine; every file the program writes is a JPEG.
TEST(Road, PhotosOfEveryTypeLoadIntoSlotsAndCombine) {
    if (!canEncodeHeif())
        GTEST_SKIP() << "this libheif has no HEVC encoder to make the phone photo";
    ProgramDir dir;
    dir.writeSettings();
    QImage photo(1200, 1800, QImage::Format_RGB32);
    photo.fill(qRgb(160, 120, 80));
    dir.photos.write("Originale/1-Handy.HEIC", writeHeif(photo));
    TiffLayout stacked;
    stacked.width = 1200;
    stacked.height = 1800;
    stacked.bits = 16;
    stacked.compression = 5; // LZW
    stacked.rowsPerStrip = 64;
    dir.photos.write("Originale/2-Stapel.tif", writeTiff(stacked));
    ASSERT_TRUE(photo.save(dir.in() + "3-Scan.png"));
    writeGrainyPhoto(dir.in() + "4-Kamera.jpeg", 1200, 1800, qRgb(60, 60, 200));
    dir.photos.write("Originale/5-Animation.gif", "GIF89a");

    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    window.startUp();
    ASSERT_EQ(window.activePage(), Page::Original);
    auto& original = window.directoryViews().originalView();
    EXPECT_EQ(original.thumbnails().names(),
              (QStringList{"1-Handy.HEIC", "2-Stapel.tif", "3-Scan.png", "4-Kamera.jpeg"}));

    auto& menu = window.directoryViews().originalViewMenu();
    QAction* loads[] = {menu.loadLeftEntry(), menu.loadMiddleEntry(), menu.loadRightEntry()};
    const Slot order[] = {Slot::Left, Slot::Middle, Slot::Right};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(original.thumbnails().names().at(i).toStdString());
        window.activatePage(Page::Original);
        selectPicture(original, i);
        loads[i]->trigger();
        ASSERT_EQ(window.activePage(), pageOf(order[i])) << messages.all().join('\n').toStdString();
        EXPECT_EQ(window.states[order[i]], SlotState::Loaded);
        EXPECT_EQ(window.statusPanels()->panelText(Panel::Size), "Bildgröße : 1200x1800 Pixel");
        crop(window, order[i], QPoint(0, 0), QPoint(600, 679));
        window.slotController().saveCrop(order[i]);
        EXPECT_EQ(window.states[order[i]], SlotState::Ready);
    }
    ASSERT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();
    int total = 0;
    for (const char* name : {"links.jpg", "mitte.jpg", "rechts.jpg"}) {
        QFile file(dir.workspace(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(file.read(2).startsWith("\xff\xd8")) << name << " is not a JPEG";
        const auto info = imaging::probe(dir.workspace(name));
        ASSERT_TRUE(info.ok()) << name;
        total += info->width;
    }
    messages.answers = {false}; // keep the sub-images
    window.activatePage(Page::Combined);
    const auto combined = imaging::probe(dir.workspace("komplett.jpg"));
    ASSERT_TRUE(combined.ok());
    EXPECT_EQ(combined->width, total);
    EXPECT_EQ(combined->height, 1800);
}
