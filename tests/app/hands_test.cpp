// The window as a collector uses it by hand: folder paths typed at normal
// speed, slots loaded and not saved before a composition, the size in panel 1,
// destructive entries that ask first.
#include "window_fixture.h"

#include "core/settings.h"

#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::test;

namespace {

// A key every 15 ms: a collector typing at a brisk pace.
constexpr int kKeyDelayMs = 15;

std::optional<QString> storedKey(const ProgramDir& dir, const char* key) {
    if (!QFile::exists(dir.app.file("kombi.ini")))
        return std::nullopt;
    return IniFile::fromBytes(dir.app.read("kombi.ini")).value("directories", key);
}

// Loads a photo of the original folder into a slot through the view's menu.
void load(RecordingWindow& window, const QString& name, Slot slot) {
    auto& menu = window.directoryViews().originalViewMenu();
    window.activatePage(Page::Original);
    selectPicture(window.directoryViews().originalView(), name);
    QAction* entry = slot == Slot::Left     ? menu.loadLeftEntry()
                     : slot == Slot::Middle ? menu.loadMiddleEntry()
                                            : menu.loadRightEntry();
    entry->trigger();
    ASSERT_EQ(window.activePage(), pageOf(slot));
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(Hands, FolderPathsTypedAtNormalSpeedAreTakenWhenFinished) {
    ProgramDir dir;
    writePhoto(dir.in() + "a.jpg", 800, 600);
    const QString other = dir.photos.path() + "/Ammoniten/";
    QDir().mkpath(other);
    writePhoto(other + "b.jpg", 640, 480);
    ScriptedMessages messages;
    {
        RecordingWindow window(windowOptions(dir.app.path(), messages)); // first run
        showStarted(window);
        ASSERT_EQ(window.activePage(), Page::Settings);
        ASSERT_EQ(messages.all(),
                  QStringList{"information: Bitte die Standardeinstellungen festlegen."});
        messages.clear();
        QLineEdit* in = window.settingsPage().originalDirEdit()->lineEdit();
        QLineEdit* out = window.settingsPage().outputDirEdit()->lineEdit();

        // Typed key by key: the first "/" names the root folder, but nothing
        // is taken, stored or said while typing.
        in->setFocus();
        QTest::keyClicks(in, dir.in(), {}, kKeyDelayMs);
        EXPECT_EQ(in->text(), dir.in());
        EXPECT_EQ(storedKey(dir, "in"), std::nullopt);
        EXPECT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();
        QTest::keyClick(in, Qt::Key_Return);
        EXPECT_EQ(storedKey(dir, "in"), dir.in());

        // The output folder: taken when the field is left with Tab.
        out->setFocus();
        QTest::keyClicks(out, dir.out(), {}, kKeyDelayMs);
        EXPECT_NE(storedKey(dir, "out"), dir.out());
        QTest::keyClick(out, Qt::Key_Tab);
        EXPECT_EQ(storedKey(dir, "out"), dir.out());

        window.activatePage(Page::Original);
        EXPECT_EQ(window.directoryViews().originalView().selectedFileName(), "a.jpg");
        ASSERT_TRUE(window.state().dirsValid);

        // With photos shown: a new path typed from Backspace on stays in the
        // field and on the settings page until Enter.
        window.activatePage(Page::Settings);
        in->setFocus();
        in->selectAll();
        QTest::keyClick(in, Qt::Key_Backspace);
        QTest::keyClicks(in, other, {}, kKeyDelayMs);
        EXPECT_EQ(window.activePage(), Page::Settings);
        EXPECT_EQ(in->text(), other);
        EXPECT_EQ(storedKey(dir, "in"), dir.in());
        QTest::keyClick(in, Qt::Key_Return);
        EXPECT_EQ(window.activePage(), Page::Original);
        EXPECT_EQ(window.directoryViews().originalView().selectedFileName(), "b.jpg");
        EXPECT_EQ(storedKey(dir, "in"), other);
        EXPECT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();
    }

    // The next start finds both folders.
    RecordingWindow again(windowOptions(dir.app.path(), messages));
    showStarted(again);
    EXPECT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();
    EXPECT_EQ(again.activePage(), Page::Original);
    EXPECT_EQ(again.settingsPage().originalDirEdit()->text(), other);
    EXPECT_EQ(again.settingsPage().outputDirEdit()->text(), dir.out());
}

TEST(Hands, AnUnsavedSlotIsAskedAboutBeforeTheComposition) {
    ProgramDir dir;
    dir.writeSettings();
    for (const char* name : {"l.jpg", "m.jpg", "m2.jpg", "r.jpg"})
        writePhoto(dir.in() + name, 900, 700);
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    showStarted(window);
    auto& ctl = window.slotController();
    for (auto [name, slot] : {std::pair{"l.jpg", Slot::Left}, std::pair{"m.jpg", Slot::Middle},
                              std::pair{"r.jpg", Slot::Right}}) {
        load(window, name, slot);
        ctl.saveCrop(slot);
        EXPECT_EQ(window.states[slot], SlotState::Ready);
    }
    window.activatePage(Page::Combined); // composed; the deletion question answered No
    ASSERT_EQ(messages.all(), QStringList{"confirm: " + combine::deletionQuestionText()});
    const QByteArray composed = fileBytes(dir.workspace("komplett.jpg"));

    // Another photo into the middle slot, not saved.
    load(window, "m2.jpg", Slot::Middle);
    EXPECT_EQ(window.states[Slot::Middle], SlotState::Loaded);
    messages.clear();
    window.activatePage(Page::Combined);
    const QString question = subimages::unsavedSlotsQuestion({Slot::Middle});
    EXPECT_EQ(question, "Das mittlere Teilbild ist geladen, aber nicht gespeichert (Ausschnitt "
                        "speichern).\nBilder trotzdem kombinieren ?");
    ASSERT_EQ(messages.all(), QStringList{"confirm: " + question});
    EXPECT_EQ(messages.shown[0].defaultButton, DefaultButton::No);
    // No: its page is shown, nothing is composed.
    EXPECT_EQ(window.activePage(), Page::Middle);
    EXPECT_EQ(fileBytes(dir.workspace("komplett.jpg")), composed);

    // Yes: the slot files as they are.
    messages.clear();
    messages.answers = {true};
    window.activatePage(Page::Combined);
    EXPECT_EQ(window.activePage(), Page::Combined);
    EXPECT_EQ(messages.all(),
              QStringList({"confirm: " + question, "confirm: " + combine::deletionQuestionText()}));

    // Saved, it is ready again; a turn since the save makes it unsaved, the
    // undo of the turn ready once more.
    window.activatePage(Page::Middle);
    ctl.saveCrop(Slot::Middle);
    EXPECT_EQ(window.states[Slot::Middle], SlotState::Ready);
    ctl.rotateByAngle(Slot::Middle); // cancelled: nothing changes
    EXPECT_EQ(window.states[Slot::Middle], SlotState::Ready);
    messages.texts = {QStringLiteral("12,5")};
    ctl.rotateByAngle(Slot::Middle);
    EXPECT_EQ(window.states[Slot::Middle], SlotState::Loaded);
    ctl.undo(Slot::Middle);
    EXPECT_EQ(window.states[Slot::Middle], SlotState::Ready);

    // Two unsaved slots are named in one question.
    load(window, "l.jpg", Slot::Left);
    load(window, "r.jpg", Slot::Right);
    messages.clear();
    window.activatePage(Page::Combined);
    EXPECT_EQ(messages.all(), QStringList{"confirm: " + subimages::unsavedSlotsQuestion(
                                                            {Slot::Left, Slot::Right})});
    EXPECT_TRUE(messages.all()[0].startsWith("confirm: Das linke und das rechte Teilbild sind"));
    EXPECT_EQ(window.activePage(), Page::Left);
}

TEST(Hands, ASingleImageSaveIsNoMiddleSlotFileForALaterComposition) {
    ProgramDir dir;
    dir.writeSettings("[Ausgabe]\r\neinBild=1\r\n");
    for (const char* name : {"l.jpg", "m.jpg", "r.jpg"})
        writePhoto(dir.in() + name, 900, 1300);
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    showStarted(window);
    ASSERT_EQ(window.state().settings.arrangement, Arrangement::Single);
    load(window, "m.jpg", Slot::Middle);
    window.slotController().saveCrop(Slot::Middle);
    ASSERT_TRUE(QFile::exists(dir.workspace("komplett.jpg")));
    ASSERT_FALSE(QFile::exists(dir.workspace("mitte.jpg")));
    EXPECT_EQ(window.states[Slot::Middle], SlotState::Ready);

    // The stacked arrangement takes mitte.jpg, which was never written.
    window.settingsPage().stackedArrangementButton()->click();
    EXPECT_EQ(window.states[Slot::Middle], SlotState::Loaded);
    load(window, "l.jpg", Slot::Left);
    window.slotController().saveCrop(Slot::Left);
    load(window, "r.jpg", Slot::Right);
    window.slotController().saveCrop(Slot::Right);
    messages.clear();
    window.activatePage(Page::Combined);
    EXPECT_EQ(messages.all(),
              QStringList{"confirm: " + subimages::unsavedSlotsQuestion({Slot::Middle})});
    EXPECT_EQ(window.activePage(), Page::Middle);

    // Back to one picture: the middle crop in komplett.jpg is ready again, and
    // the left and right slots are not asked about.
    window.settingsPage().singleImageButton()->click();
    EXPECT_EQ(window.states[Slot::Middle], SlotState::Ready);
    window.slotController().loadPhoto(Slot::Left, dir.in() + "l.jpg"); // dropped on its tab
    EXPECT_EQ(window.states[Slot::Left], SlotState::Loaded);
    messages.clear();
    window.activatePage(Page::Combined);
    EXPECT_EQ(window.activePage(), Page::Combined);
    EXPECT_FALSE(messages.all().join('\n').contains("nicht gespeichert"));

    // A row composition writes komplett.jpg over: in single-image mode the
    // middle slot is no longer what that file holds.
    window.settingsPage().rowArrangementButton()->click();
    window.activatePage(Page::Middle);
    window.slotController().saveCrop(Slot::Middle);
    window.activatePage(Page::Left);
    window.slotController().saveCrop(Slot::Left);
    messages.clear();
    window.activatePage(Page::Combined);
    ASSERT_EQ(messages.texts_of("confirm").size(), 1) << messages.all().join('\n').toStdString();
    window.settingsPage().singleImageButton()->click();
    EXPECT_EQ(window.states[Slot::Middle], SlotState::Loaded);
}

TEST(Hands, PanelOneTellsTheSizeOfWhatIsSelectedOrShown) {
    ProgramDir dir;
    dir.writeSettings();
    writePhoto(dir.in() + "a.jpg", 800, 600);
    writePhoto(dir.in() + "b.jpg", 640, 480);
    QDir().mkpath(dir.app.path() + "/temp");
    writePhoto(dir.workspace("rechts.jpg"), 300, 1300);
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    showStarted(window);
    const auto panel = [&] { return window.statusPanels()->panelText(Panel::Size); };

    // After the restore the page shows the folder with a.jpg selected.
    ASSERT_EQ(window.activePage(), Page::Original);
    ASSERT_EQ(window.states[Slot::Right], SlotState::Ready);
    EXPECT_EQ(panel(), "Bildgröße : 800x600 Pixel");

    // A picture reached with the keys.
    auto& original = window.directoryViews().originalView();
    original.setFocus();
    QTest::keyClick(&original, Qt::Key_End);
    ASSERT_EQ(original.selectedFileName(), "b.jpg");
    EXPECT_EQ(panel(), "Bildgröße : 640x480 Pixel");

    // A turn and a crop change the picture on the page, and its size.
    load(window, "a.jpg", Slot::Middle);
    EXPECT_EQ(panel(), "Bildgröße : 800x600 Pixel");
    window.slotController().rotateLeft(Slot::Middle);
    EXPECT_EQ(panel(), "Bildgröße : 600x800 Pixel");
    auto& ctl = window.slotController();
    ctl.armCrop(Slot::Middle);
    const QSize shown = window.slotView(Slot::Middle).scaledSize();
    messages.answers = {true}; // below 1200 pixels high: taken all the same
    ctl.mousePressed(Slot::Middle, Qt::LeftButton, QPoint(0, 0));
    ctl.selectionCompleted(Slot::Middle, QPoint(0, 0),
                           QPoint(shown.width() / 2, shown.height() / 2));
    const QSize crop = window.slotView(Slot::Middle).pictureSize();
    ASSERT_LT(crop.width(), 600);
    EXPECT_EQ(panel(), sizeText(Panel::Size, crop.width(), crop.height()));
    ctl.undo(Slot::Middle);
    EXPECT_EQ(panel(), "Bildgröße : 600x800 Pixel");

    // Opening a slot page shows its picture as it is now.
    window.activatePage(Page::Right);
    EXPECT_EQ(panel(), "Bildgröße : 300x1300 Pixel");
    window.activatePage(Page::Middle);
    EXPECT_EQ(panel(), "Bildgröße : 600x800 Pixel");
}

TEST(Hands, DeletingEntriesAskFirstWithNoAsTheDefault) {
    ProgramDir dir;
    dir.writeSettings();
    writePhoto(dir.in() + "a.jpg", 900, 1300);
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    showStarted(window);
    auto& ctl = window.slotController();
    QAction* clearEntry = ctl.menuItem(Slot::Left, subimages::SlotController::kClear);
    QAction* newEntry = window.directoryViews().originalViewMenu().newCombinationEntry();

    // Nothing to lose: no question.
    clearEntry->trigger();
    newEntry->trigger();
    EXPECT_TRUE(messages.shown.empty()) << messages.all().join('\n').toStdString();

    load(window, "a.jpg", Slot::Left);
    ctl.saveCrop(Slot::Left);
    const struct {
        QAction* entry;
        const char* question;
    } cases[] = {
        {clearEntry, "Soll das linke Teilbild gelöscht werden ?"},
        {newEntry, "Neues Kombibild anlegen:\nsollen alle Teilbilder und das kombinierte Bild "
                   "gelöscht werden ?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        if (!window.slotView(Slot::Left).hasPicture()) {
            load(window, "a.jpg", Slot::Left);
            ctl.saveCrop(Slot::Left);
        }
        // No (the default, as Enter or Escape would answer): all stays.
        messages.clear();
        c.entry->trigger();
        ASSERT_EQ(messages.all(), QStringList{"confirm: " + QString::fromUtf8(c.question)});
        EXPECT_EQ(messages.shown[0].defaultButton, DefaultButton::No);
        EXPECT_TRUE(window.slotView(Slot::Left).hasPicture());
        EXPECT_TRUE(QFile::exists(dir.workspace("links.jpg")));
        EXPECT_EQ(window.states[Slot::Left], SlotState::Ready);
        // Yes: gone.
        messages.answers = {true};
        c.entry->trigger();
        EXPECT_FALSE(window.slotView(Slot::Left).hasPicture());
        EXPECT_FALSE(QFile::exists(dir.workspace("links.jpg")));
        EXPECT_EQ(window.states[Slot::Left], SlotState::NotLoaded);
    }
}
