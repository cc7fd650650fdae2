#include "tests/support/fifo.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"
#include "window_fixture.h"

#include <QFile>
#include <QTabBar>

#include <gtest/gtest.h>

using namespace triptona;
using triptona::app::MainWindow;
using triptona::test::ScriptedMessages;
using triptona::test::TempDir;

namespace {

void copyBitmaps(const TempDir& app,
                 QStringList names = {"notloaded.bmp", "loaded.bmp", "ready.bmp"}) {
    for (const QString& name : names)
        ASSERT_TRUE(QFile::copy(QStringLiteral(TRIPTONA_BITMAP_DIR "/") + name, app.file(name)));
}

} // namespace

using triptona::test::windowOptions;

TEST(MainWindow, FrameAsDesigned) {
    ScriptedMessages messages;
    MainWindow window(windowOptions({}, messages));
    EXPECT_EQ(window.size(), QSize(1024, 768));
    EXPECT_TRUE(window.windowTitle().startsWith("Triptona 1.0 (Petrovia-Edition)"));

    QTabWidget* pager = window.findChild<QTabWidget*>("advofficepager1");
    ASSERT_NE(pager, nullptr);
    EXPECT_FALSE(pager->isMovable());
    const QStringList captions{"Übersicht Originalverzeichnis ",
                               "linkes Teilbild  ",
                               "mittleres Teilbild  ",
                               "rechtes Teilbild  ",
                               "kombiniertes Bild ",
                               "Übersicht Ausgabeverzeichnis",
                               "Einstellungen"};
    const QStringList names{"AdvOfficePage1", "AdvOfficePage6", "AdvOfficePage3", "AdvOfficePage4",
                            "AdvOfficePage7", "AdvOfficePage2", "AdvOfficePage5"};
    ASSERT_EQ(pager->count(), 7);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(pager->tabText(i), captions[i]);
        EXPECT_EQ(pager->widget(i)->objectName(), names[i]);
    }
    // At creation the settings page is shown.
    EXPECT_EQ(pager->currentIndex(), 6);

    auto* bar = window.statusPanels();
    EXPECT_EQ(bar->objectName(), "AdvOfficeStatusBar1");
    const int widths[] = {200, 200, 250, 50};
    const QStringList texts{
        "Bildgröße : ", "Ausschnittgröße : ", "Ausschnittgröße (relativ) : ", ""};
    for (int i = 0; i < 4; ++i) {
        // The design width, more where the longest text needs it.
        EXPECT_GE(bar->panel(i)->width(), widths[i]);
        EXPECT_EQ(bar->panel(i)->text(), texts[i]);
    }
    // The fourth panel holds the longest forecast of the save whole.
    QLabel* result = bar->panel(3);
    EXPECT_LE(result->fontMetrics().horizontalAdvance(output::longestForecastLine()) +
                  result->indent(),
              result->contentsRect().width());
    // The four panels still fit the window's design width.
    EXPECT_LE(bar->minimumSizeHint().width(), 1024);
    // Each written panel shows its longest text whole (a crop of a JPEG of
    // the largest size), in the window's font.
    for (Panel panel : {Panel::Size, Panel::Selection, Panel::SelectionRelative}) {
        QLabel* label = bar->panel(static_cast<int>(panel));
        const QString longest = sizeText(panel, 65535, 65535);
        bar->setPanelText(panel, longest);
        EXPECT_LE(label->sizeHint().width(), label->width()) << longest.toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(longest) + label->indent(),
                  label->contentsRect().width())
            << longest.toStdString();
    }
}

// The note after the panels takes the room left: the window keeps its size,
// the count always shows, the whole text where there is room and on hovering.
TEST(MainWindow, StatusNoteFitsTheRoomLeft) {
    ScriptedMessages messages;
    MainWindow window(windowOptions({}, messages));
    window.show();
    auto* bar = window.statusPanels();
    const QString text = "2 Bilder nicht angezeigt (Dateiname kein gültiges UTF-8)";
    bar->setNote(text, "die Einzelheiten");
    QCoreApplication::processEvents();
    ui::StatusNote* note = bar->note();
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(window.size(), QSize(1024, 768));
    EXPECT_LE(bar->minimumSizeHint().width(), 1024);
    EXPECT_EQ(note->toolTip(), "die Einzelheiten");
    // Narrow: whole words and "…", at least the count.
    for (const int width : {10, 120, 260}) {
        note->resize(width, note->height());
        const QString shown = note->shownText();
        EXPECT_TRUE(shown.startsWith("2 ") && shown.endsWith(" …")) << shown.toStdString();
        EXPECT_TRUE(text.startsWith(shown.chopped(2))) << shown.toStdString();
    }
    note->resize(note->sizeHint());
    EXPECT_EQ(note->shownText(), text);
    // Nothing to say: the note goes.
    bar->setNote({}, {});
    EXPECT_FALSE(note->isVisible());
}

// A FIFO in a bitmap's place has no writer: the tab stays without a picture
// instead of the window waiting on it.
TEST(MainWindow, FifoInABitmapsPlaceLeavesTheTabWithoutAPicture) {
#ifdef Q_OS_UNIX
    TempDir app;
    copyBitmaps(app, {"notloaded.bmp", "ready.bmp"});
    test::makeFifo(app.file("loaded.bmp"));
    ScriptedMessages messages;
    MainWindow window(windowOptions(app.path(), messages));
    window.startUp();
    QTabWidget* pager = window.pager();
    const int middle = static_cast<int>(Page::Middle);
    const auto shown = test::finishesWithin(std::chrono::seconds(5), app.file("loaded.bmp"), [&] {
        window.frame().showSlotState(Slot::Middle, SlotState::Loaded);
        return pager->tabIcon(middle).isNull();
    });
    ASSERT_TRUE(shown.has_value());
    EXPECT_TRUE(*shown);
    window.frame().showSlotState(Slot::Middle, SlotState::Ready);
    EXPECT_FALSE(pager->tabIcon(middle).isNull());
#else
    GTEST_SKIP() << test::kNoFifos;
#endif
}

TEST(MainWindow, TabPicturesFollowTheSlotStateAndAMissingBitmapLeavesNone) {
    TempDir app;
    copyBitmaps(app, {"notloaded.bmp", "loaded.bmp"}); // ready.bmp is missing
    ScriptedMessages messages;
    MainWindow window(windowOptions(app.path(), messages));
    window.startUp(); // first run: one message, all tabs NotLoaded
    EXPECT_EQ(messages.texts_of("information"),
              QStringList{"Bitte die Standardeinstellungen festlegen."});

    QTabWidget* pager = window.pager();
    const int left = static_cast<int>(Page::Left);
    const int middle = static_cast<int>(Page::Middle);
    EXPECT_FALSE(pager->tabIcon(left).isNull());
    window.frame().showSlotState(Slot::Middle, SlotState::Loaded);
    EXPECT_FALSE(pager->tabIcon(middle).isNull());
    window.frame().showSlotState(Slot::Middle, SlotState::Ready);
    EXPECT_TRUE(pager->tabIcon(middle).isNull());
    EXPECT_EQ(pager->tabText(middle), "mittleres Teilbild  ");
    EXPECT_FALSE(window.state().starting);
}

TEST(MainWindow, AppDirWithBlanksAndUmlauts) {
    TempDir root;
    const QString appDir = root.path() + QString::fromUtf8("/Mein Programm äöü");
    QDir().mkpath(appDir);
    QFile ini(appDir + "/kombi.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[THB]\r\nsize=3\r\n");
    ini.close();
    ScriptedMessages messages;
    MainWindow window(windowOptions(appDir, messages));
    window.startUp();
    EXPECT_EQ(window.state().settings.thumbnailSizeIndex, 3);
    EXPECT_TRUE(QFileInfo(appDir + "/temp").isDir());
}
