// What keeps the user's work and the published picture safe, walked through the
// real main window: the output lists on a first run, Enter on the deletion
// question and in the file information dialog, the copyright of a single
// picture, a combined file that cannot be written, and the cursor under messages.
#include "window_fixture.h"

#include "core/settings.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::test;

namespace {

const output::SpecimenData kSpecimen{"Ammonit", "", "Steinbruch", ""};

// Answers every modal window that comes up while it lives. One that is still
// up after many answers is closed, so that a test cannot hang on it.
class ModalAnswerer {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            if (++answers_ > 50)
                modal->close();
            else
                answer_(modal);
        });
        timer_.start(10);
    }

private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    int answers_ = 0;
};

// Presses Enter where the focus is in the modal window, as a user would.
void pressEnter(QWidget* modal) {
    QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_Return);
}

// A program directory whose original directory holds a photo (so the start
// shows no message) and whose workspace holds the given files.
void prepareStart(const ProgramDir& dir, const QByteArray& settings,
                  std::initializer_list<std::pair<const char*, QSize>> workspaceFiles) {
    dir.writeSettings(settings);
    writePhoto(dir.in() + "a.jpg", 64, 48);
    QDir().mkpath(dir.app.path() + "/temp");
    for (const auto& [name, size] : workspaceFiles)
        writePhoto(dir.workspace(name), size.width(), size.height());
}

int luminance(QRgb c) { return (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) / 100; }

} // namespace

// What the lists show on a first run is what the export uses: 640 pixels and
// 80 kB. Nothing is stored until the user picks an entry.
TEST(Safeguards, FirstRunExportsWithTheEntriesTheListsShow) {
    ProgramDir dir;
    ScriptedMessages messages;
    auto options = windowOptions(dir.app.path(), messages);
    options.fileInfoDialog = [](const QString&) { return output::FileInfoAnswer{true, kSpecimen}; };
    RecordingWindow window(options);
    window.startUp();
    ASSERT_EQ(messages.texts_of("information"),
              QStringList{"Bitte die Standardeinstellungen festlegen."});
    auto& page = window.settingsPage();
    EXPECT_EQ(page.outputWidthList()->selectedText(), "640 Pixel (Posting)");
    EXPECT_EQ(page.sizeLimitList()->selectedText(), "<   80 kb");
    EXPECT_EQ(outputLimits(window.state().settings), (OutputLimits{640, 80}));
    EXPECT_FALSE(QFileInfo::exists(dir.app.file("kombi.ini")));

    page.originalDirEdit()->setText(dir.in());
    page.outputDirEdit()->setText(dir.out());
    writePhoto(dir.workspace("links.jpg"), 1200, 900);
    writePhoto(dir.workspace("mitte.jpg"), 1200, 900);
    messages.clear();
    messages.answers = {false}; // keep the sub-images
    window.activatePage(Page::Combined);
    window.combinedMenu().save()->trigger();
    const QString stored = dir.out() + "_Ammonit_Steinbruch_0.jpg";
    ASSERT_TRUE(QFileInfo::exists(stored)) << messages.all().join('\n').toStdString();
    const auto info = imaging::probe(stored);
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->width, 640);
    EXPECT_EQ(info->height, 240);
    EXPECT_LE(info->bytes, 80 * 1024);

    const IniFile ini = IniFile::fromBytes(dir.app.read("kombi.ini"));
    EXPECT_FALSE(ini.value(keys::kAusgabe, keys::kBreite));
    EXPECT_FALSE(ini.value(keys::kAusgabe, keys::kGroesse));
}

// The real question box: Enter is No, and the sub-images stay.
TEST(Safeguards, EnterOnTheDeletionQuestionKeepsTheSubImages) {
    ProgramDir dir;
    prepareStart(dir, {}, {{"links.jpg", {800, 600}}, {"mitte.jpg", {800, 600}}});
    app::WindowOptions options;
    options.folders = ProgramFolders::portable(dir.app.path());
    options.thumbnailCacheDir = QString();
    RecordingWindow window(options); // real message boxes
    QStringList shown;
    ModalAnswerer enter([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown << box->text();
        pressEnter(modal);
    });
    window.startUp();
    ASSERT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    window.activatePage(Page::Combined);
    EXPECT_EQ(shown, QStringList{combine::deletionQuestionText()});
    EXPECT_TRUE(QFileInfo::exists(dir.workspace("links.jpg")));
    EXPECT_TRUE(QFileInfo::exists(dir.workspace("mitte.jpg")));
    EXPECT_TRUE(window.slotView(Slot::Left).hasPicture());
    EXPECT_EQ(window.states[Slot::Left], SlotState::Ready);
}

// The real file information dialog: Enter on a focused "Abbruch" cancels.
TEST(Safeguards, EnterOnAbbruchStoresNothing) {
    ProgramDir dir;
    prepareStart(dir, "[Copyright]\r\nUser=Mia\r\n",
                 {{"links.jpg", {1200, 900}}, {"mitte.jpg", {1200, 900}}});
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages)); // the real dialog
    window.startUp();
    messages.answers = {false}; // keep the sub-images
    window.activatePage(Page::Combined);
    const QByteArray composed = dir.app.read("temp/komplett.jpg");
    ASSERT_FALSE(composed.isEmpty());

    bool dialogSeen = false;
    ModalAnswerer cancel([&](QWidget* modal) {
        auto* dialog = qobject_cast<output::FileInfoDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        dialogSeen = true;
        dialog->genusField()->setText("Ammonit");
        dialog->localityField()->setText("Steinbruch");
        dialog->cancelButton()->setFocus(Qt::TabFocusReason);
        pressEnter(dialog);
    });
    window.combinedMenu().save()->trigger();
    EXPECT_TRUE(dialogSeen);
    EXPECT_EQ(dir.app.read("temp/komplett.jpg"), composed);
    EXPECT_TRUE(QDir(dir.out()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(window.combinedView().picture().width(), 2400);
}

// A single picture after a composition with a wide left part: the copyright
// starts at the single picture's left edge, not where the old middle part began.
TEST(Safeguards, SinglePictureCarriesTheCopyrightAtItsLeftEdge) {
    ProgramDir dir;
    prepareStart(dir, "[Copyright]\r\nUser=Mia\r\nName=(c) Mia\r\n",
                 {{"links.jpg", {2000, 1000}}, {"mitte.jpg", {400, 1000}}});
    ScriptedMessages messages;
    auto options = windowOptions(dir.app.path(), messages);
    options.fileInfoDialog = [](const QString&) { return output::FileInfoAnswer{true, kSpecimen}; };
    RecordingWindow window(options);
    window.startUp();
    messages.answers = {false};
    window.activatePage(Page::Combined);
    ASSERT_EQ(window.combineState().leftPartWidth, 2000);

    // Single-image mode; the saved middle crop is the combined file.
    window.activatePage(Page::Settings);
    window.settingsPage().singleImageButton()->setChecked(true);
    writeJpeg(dir.workspace("komplett.jpg"), 1000, 1333, qRgb(128, 128, 128), 100);
    messages.clear();
    // The middle slot is not what the combined file holds: combined all the
    // same, the sub-images kept.
    messages.answers = {true, false};
    window.activatePage(Page::Combined);
    window.combinedMenu().save()->trigger();
    const QString stored = dir.out() + "Mia_Ammonit_Steinbruch_0.jpg";
    ASSERT_TRUE(QFileInfo::exists(stored)) << messages.all().join('\n').toStdString();
    const auto picture = imaging::decode(stored);
    ASSERT_TRUE(picture.ok());
    const QImage& img = picture->image();
    ASSERT_EQ(img.size(), QSize(480, 640));
    // The stamp's box at (10, 625): letters on white.
    int dark = 0, white = 0;
    for (int y = 626; y < 636; ++y)
        for (int x = 11; x < 40; ++x) {
            dark += luminance(img.pixel(x, y)) < 70;
            white += luminance(img.pixel(x, y)) > 235;
        }
    EXPECT_GT(dark, 10);
    EXPECT_GT(white, 60);
}

// The view keeps the picture that CombinedFile holds when the new one cannot
// be written, and the next save exports that picture.
TEST(Safeguards, FailedWriteLeavesTheViewOnTheStoredPicture) {
    ProgramDir dir;
    prepareStart(dir, {}, {{"links.jpg", {400, 500}}, {"mitte.jpg", {400, 500}}});
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(dir.app.path(), messages));
    window.startUp();
    messages.answers = {false};
    window.activatePage(Page::Combined);
    ASSERT_EQ(window.combinedView().picture().width(), 800);

    writePhoto(dir.workspace("links.jpg"), 600, 500);
    writePhoto(dir.workspace("mitte.jpg"), 600, 500);
    // A folder in the combined file's place cannot be replaced by a file.
    ASSERT_TRUE(QFile::remove(dir.workspace("komplett.jpg")));
    ASSERT_TRUE(QDir().mkpath(dir.workspace("komplett.jpg")));
    messages.clear();
    window.activatePage(Page::Settings);
    messages.answers = {true}; // the slot files changed since: combined as they are
    window.activatePage(Page::Combined);
    ASSERT_EQ(messages.texts_of("general").size(), 1) << messages.all().join('|').toStdString();
    EXPECT_EQ(window.combinedView().picture().width(), 800);
    EXPECT_EQ(window.combineState().leftPartWidth, 400);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Messages during the save come with the normal cursor: here the combined
// page after a restart, whose view holds no picture yet.
TEST(Safeguards, MessagesOfTheSaveAppearWithTheNormalCursor) {
    ProgramDir dir;
    prepareStart(dir, {}, {{"komplett.jpg", {1200, 900}}});
    ScriptedMessages messages;
    messages.busyCursor = [] { return QApplication::overrideCursor() != nullptr; };
    auto options = windowOptions(dir.app.path(), messages);
    options.fileInfoDialog = [](const QString&) { return output::FileInfoAnswer{true, kSpecimen}; };
    RecordingWindow window(options);
    window.startUp();
    window.activatePage(Page::Combined);
    window.combinedMenu().save()->trigger();
    EXPECT_EQ(messages.all(), (QStringList{"information: Keine Teilbilder gefunden.",
                                           "information: Kein Bild vorhanden."}));
    EXPECT_EQ(messages.busyAtEach(), (std::vector<bool>{false, false}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
