// The window in English: every page, menu, status panel and the save dialog
// show no German word, and a whole road (first start, settings, load, crop,
// combine, save) meets none in its messages either.
#include "combine/layout.h"
#include "output/forecast.h"
#include "output/widgets/fileinfodialog.h"
#include "slots/widgets/slot_controller.h"
#include "tests/support/translation.h"
#include "window_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <functional>

using namespace triptona;
using namespace triptona::test;

namespace {

// What a user reads on root and everything in it: captions, labels, list
// entries, tabs, menu entries, hints. Typed-in text is the user's own.
QStringList shownTexts(QWidget* root) {
    QStringList texts{root->windowTitle()};
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        texts << w->toolTip() << w->statusTip() << w->whatsThis();
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            texts << edit->placeholderText();
        if (auto* list = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < list->count(); ++i)
                texts << list->itemText(i);
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        if (auto* menu = qobject_cast<QMenu*>(w))
            texts << menu->title();
    }
    for (QAction* action : root->findChildren<QAction*>())
        texts << action->text() << action->toolTip() << action->statusTip();
    texts.removeAll(QString());
    return texts;
}

// "text: German words" for each text that has any.
QStringList germanIn(const QStringList& texts, const GermanWords& german) {
    QStringList found;
    for (const QString& text : texts)
        if (const QStringList words = german.in(text); !words.isEmpty())
            found << text + QStringLiteral(": ") + words.join(QLatin1Char(' '));
    return found;
}

// No control of parent is cut short or lies over another (a word-wrapped
// label wraps instead).
void expectTextsFit(QWidget* parent) {
    QList<QWidget*> controls;
    for (QWidget* w : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible())
            controls << w;
    for (QWidget* w : controls) {
        auto* label = qobject_cast<QLabel*>(w);
        if (qobject_cast<QAbstractButton*>(w) || (label && !label->wordWrap())) {
            EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
        }
        for (QWidget* other : controls) {
            if (std::less<QWidget*>()(w, other)) {
                EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                    << w->objectName().toStdString() << " over "
                    << other->objectName().toStdString();
            }
        }
    }
}

GermanWords germanWords() { return GermanWords(readTranslationFile(translationFilePath())); }

} // namespace

TEST(EnglishWindow, NoGermanOnAnyPageMenuOrPanel) {
    const GermanWords german = germanWords();
    ASSERT_GT(german.size(), 100);
    LanguageScope english(Language::English);
    TempDir app;
    for (const char* name : {"notloaded.bmp", "loaded.bmp", "ready.bmp"})
        QFile::copy(QStringLiteral(TRIPTONA_BITMAP_DIR "/") + name, app.file(name));
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(app.path(), messages));
    showStarted(window);
    // The first start asks for the standard settings, in English.
    ASSERT_EQ(messages.shown.size(), 1u) << messages.all().join('\n').toStdString();
    EXPECT_EQ(germanIn(messages.all(), german), QStringList());
    EXPECT_EQ(window.activePage(), Page::Settings);

    QStringList texts;
    for (std::size_t i = 0; i < kPageCount; ++i) {
        window.activatePage(static_cast<Page>(i));
        QCoreApplication::processEvents();
        texts << shownTexts(&window);
    }
    EXPECT_GT(texts.size(), 60);
    EXPECT_EQ(germanIn(texts, german), QStringList());

    // The longer English texts fit.
    window.activatePage(Page::Settings);
    expectTextsFit(&window.settingsPage());

    output::FileInfoDialog dialog(messages);
    dialog.setAlias(QStringLiteral("Mia"));
    dialog.show();
    expectTextsFit(&dialog);
    EXPECT_EQ(germanIn(shownTexts(&dialog), german), QStringList());
}

// The check itself finds German: the same window in German shows plenty.
TEST(EnglishWindow, TheCheckFindsGermanInTheGermanWindow) {
    const GermanWords german = germanWords();
    TempDir app;
    ScriptedMessages messages;
    RecordingWindow window(windowOptions(app.path(), messages));
    const QStringList found = germanIn(shownTexts(&window), german);
    EXPECT_GT(found.size(), 30) << found.join('\n').toStdString();
}

TEST(EnglishWindow, TheWholeRoadInEnglish) {
    const GermanWords german = germanWords();
    LanguageScope english(Language::English);
    ProgramDir dir;
    dir.writeSettings("[Copyright]\r\nUser=Mia\r\nName=(c) Mia\r\n");
    writePhoto(dir.in() + "1-left.jpg", 1200, 1800);
    writePhoto(dir.in() + "2-middle.jpg", 1200, 1800, qRgb(90, 150, 200));

    ScriptedMessages messages;
    auto options = windowOptions(dir.app.path(), messages);
    options.fileInfoDialog = [](const QString&) {
        return output::FileInfoAnswer{true, {"Ammonites", "", "Quarry", ""}};
    };
    RecordingWindow window(options);
    window.startUp();
    auto& original = window.directoryViews().originalView();
    ASSERT_TRUE(waitUntil([&] { return original.pictureCount() == 2; }));

    // Left: loaded and saved as it is (the crop's height question answered
    // yes). Middle: loaded, not saved; combining asks about it.
    auto& menu = window.directoryViews().originalViewMenu();
    selectPicture(original, "1-left.jpg");
    menu.loadLeftEntry()->trigger();
    ASSERT_EQ(window.activePage(), Page::Left);
    EXPECT_EQ(window.statusPanels()->panelText(Panel::Size), "Picture size: 1200x1800 pixels");
    window.slotController().saveCrop(Slot::Left);
    window.activatePage(Page::Original);
    selectPicture(original, "2-middle.jpg");
    menu.loadMiddleEntry()->trigger();
    ASSERT_EQ(window.activePage(), Page::Middle);

    messages.answers = {true, false}; // combine anyway; keep the views
    window.activatePage(Page::Combined);
    ASSERT_TRUE(QFileInfo::exists(dir.workspace("komplett.jpg")))
        << messages.all().join('\n').toStdString();
    window.combinedMenu().save()->trigger();
    const QString stored = dir.out() + "Mia_Ammonites_Quarry_0.jpg";
    ASSERT_TRUE(QFileInfo::exists(stored)) << messages.all().join('\n').toStdString();

    // Questions and notes on the way, each in English, the stored path last
    // (the folders' names are the user's).
    ASSERT_GE(messages.shown.size(), 3u);
    EXPECT_EQ(messages.shown.back().text, output::savedMessage(stored));
    EXPECT_TRUE(messages.shown.back().text.startsWith("Picture saved"));
    const QStringList shown = messages.all().replaceInStrings(dir.out(), QStringLiteral("/"));
    EXPECT_EQ(germanIn(shown, german), QStringList()) << shown.join('\n').toStdString();
}

// Texts put together from values and pieces read whole in both languages,
// each value in its place.
TEST(EnglishTexts, ValuesFilledInTheirPlaces) {
    output::ExportOutcome outcome;
    outcome.width = 640;
    outcome.height = 427;
    outcome.bytes = 79 * 1024;
    outcome.quality = 83;
    struct Case {
        std::function<QString()> text;
        QString german;
        QString english;
    };
    const Case cases[] = {
        {[] { return combine::widthRefusalText(500, 640); },
         "Gesamtbildbreite (500 Pixel) geringer als eingestellte Ausgabebreite (640).",
         "Total picture width (500 pixels) is less than the output width set (640)."},
        {[] {
             return subimages::unsavedSlotsQuestion({Slot::Left, Slot::Right});
         },
         "Das linke und das rechte Teilbild sind geladen, aber nicht gespeichert (Ausschnitt "
         "speichern).\nBilder trotzdem kombinieren ?",
         "The left and the right views are loaded but not saved (Save crop).\nCombine the "
         "pictures anyway?"},
        {[] {
             return subimages::unsavedSlotsQuestion({Slot::Left, Slot::Middle, Slot::Right});
         },
         "Das linke, das mittlere und das rechte Teilbild sind geladen, aber nicht gespeichert "
         "(Ausschnitt speichern).\nBilder trotzdem kombinieren ?",
         "The left, the middle and the right views are loaded but not saved (Save crop).\n"
         "Combine the pictures anyway?"},
        {[&] { return output::forecastLine(outcome); },
         "Ergebnis : 640x427 Pixel, 79 kB, Qualität 83",
         "Result: 640x427 pixels, 79 kB, quality 83"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text(), c.german);
        LanguageScope english(Language::English);
        EXPECT_EQ(c.text(), c.english);
    }
}
