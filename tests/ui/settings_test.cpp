// The settings page: controls as designed, and the handlers with the keys they write.
#include "browse/widgets/directoryviews.h"
#include "core/settings.h"
#include "tests/support/harness.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"
#include "ui/settingscontroller.h"
#include "ui/settingspage.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::ui;
using triptona::test::Harness;
using triptona::test::TempDir;
using triptona::test::writeJpeg;

namespace {

// kombi.ini beside a temporary program directory, read back as stored.
struct Program {
    // The program directory that receives kombi.ini. As the first member it is destroyed last, so
    // the folder still exists while the controller and views above it are torn down.
    TempDir appDir;
    Harness h{Page::Settings};
    SettingsPage page;
    // Declared before the controller, so it is already built when the effect callbacks that call
    // into it are handed over.
    browse::DirectoryViews views{h.context, browse::ThumbnailCache()};
    // The four effects, in order: show the original directory again, set the thumbnail edge of
    // both views, enable or disable the views' side entries, and count arrangement changes. The
    // last does nothing else, so the tests can check how often an arrangement choice was
    // announced.
    SettingsController controller{
        h.context, page,
        SettingsEffects{[this] { views.showOriginalDirectory(); },
                        [this](int edge) { views.setThumbnailEdge(edge); },
                        [this](bool on) { views.setSideEntriesEnabled(on); },
                        [this] { ++arrangementChanges; }}};
    // Incremented only by the fourth effect above.
    int arrangementChanges = 0;

    // Points the program folders at the temporary directory, so every write of the controller
    // lands in appDir's kombi.ini.
    Program() { h.state.folders = ProgramFolders::portable(appDir.path()); }
    // Parses the file anew on each call, so every check sees what is on disk at that moment.
    IniFile ini() const { return IniFile::fromBytes(appDir.read("kombi.ini")); }
    // Gives nullopt when the section or the key is absent, which lets tests tell a missing key
    // from an empty value.
    std::optional<QString> key(const QString& section, const QString& key) const {
        return ini().value(section, key);
    }
    // The non-empty lines of the file.
    QStringList lines() const {
        QStringList out;
        // Trimming also drops a carriage return left by CRLF endings. The exact-content checks
        // compare only ASCII section and key lines, so reading as Latin-1 does not change them.
        for (const QString& l : QString::fromLatin1(appDir.read("kombi.ini")).split('\n'))
            if (!l.trimmed().isEmpty())
                out << l.trimmed();
        return out;
    }
    // What a user's choice in a list does.
    static void choose(QComboBox* list, int index) {
        // setCurrentIndex alone emits no activated signal, and a program-side change like that is
        // ignored by the controller. Emitting activated afterwards makes it look like a user's
        // pick.
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

} // namespace

// Checks each control of the design against a table: object name, position, minimum width, tooltip
// and the caption label to its left. Fixed texts, picture sizes and the notice follow after the
// table.
TEST(SettingsPage, ControlsAtTheirPlacesWithCaptionsAndHints) {
    SettingsPage page;
    const QString arrangement = "Darstellung des kombinierten Bildes";
    // One row per control. The alias hint is its own tooltip, so for that field the table check
    // always passes; it is only checked for being non-empty after the loop.
    const struct {
        QWidget* w;
        const char* name;
        int x, y, width;
        const char* caption; // left of the control, or nullptr
        QString hint;
    } controls[] = {
        {page.originalDirEdit(), "AdvDirectoryEdit1", 190, 40, 713, "Original - Verzeichnis : ",
         "Das Ausgangsverzeichnis in dem die Originale für die Bearbeitung gespeichert sind"},
        {page.outputDirEdit(), "AdvDirectoryEdit2", 190, 80, 713, "Ausgabe - Verzeichnis : ",
         "Das Ausgabeverzeichnis in dem die bearbeiteten Bilder gespeichert werden sollen"},
        {page.thumbnailSizeList(), "AdvComboBox1", 190, 121, 97, "Thumbnail Größe : ",
         "bestimmt die Größe für die Vorschaubilder des Original-, bzw. Ausgabeverzeichnis"},
        {page.aliasEdit(), "AdvLUEdit2", 190, 232, 151,
         "Petrovia-Alias : ", page.aliasEdit()->toolTip()},
        {page.copyrightEdit(), "AdvLUEdit1", 190, 272, 385, "Copyrightangabe im Bild : ",
         "Optionale Copyrightangabe die in die bearbeiteten Bilder eingefügt wird"},
        {page.rowArrangementButton(), "RadioButton1", 92, 384, 113, nullptr, arrangement},
        {page.rowPicture(), "Image1", 226, 380, 41, nullptr, arrangement},
        {page.stackedArrangementButton(), "RadioButton2", 304, 384, 49, nullptr, arrangement},
        {page.stackedPicture(), "Image2", 376, 380, 33, nullptr, arrangement},
        {page.singleImageButton(), "RadioButton3", 464, 384, 137, nullptr, arrangement},
        {page.explanationLabel(), "Label1", 202, 408, 323, nullptr, ""},
        {page.adaptHeightBox(), "CheckBox1", 190, 444, 153, nullptr,
         "Unterschiedliche Höhe bei Teilbildern wird automatisch ausgeglichen"},
        {page.outputWidthList(), "AdvComboBox2", 190, 480, 145,
         "max. Ausgabebreite/höhe : ", "Ausgabeformat des kombinierten Bildes"},
        {page.sizeLimitList(), "AdvComboBox3", 190, 520, 145, "max. Ausgabegröße (kB) : ",
         "rechnet das kombinierte Bild automatisch auf die gewählte Größe herunter"},
        {page.qualityStepsBox(), "CheckBox2", 190, 552, 230, nullptr,
         "sucht die JPEG-Qualität wie früher: erst 90, dann in Fünferschritten abwärts, bis das "
         "Bild in die Größe passt.\nOhne Haken wird die beste Qualität gesucht, die passt."},
        {page.drawScaleBox(), "CheckBox3", 190, 576, 230, nullptr,
         "zeichnet für jedes Teilbild mit festgelegtem Maßstab einen Maßstabsbalken in das "
         "gespeicherte Bild"},
        {page.noticeLabel(), "HTMLabel1", 618, 368, 389, nullptr, ""},
    };
    for (const auto& c : controls) {
        // Puts the control's design name into every failure message from this iteration.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.w->objectName(), c.name);
        EXPECT_EQ(c.w->pos(), QPoint(c.x, c.y));
        EXPECT_GE(c.w->width(), c.width); // wider only where the font needs it
        EXPECT_EQ(c.w->toolTip(), c.hint);
        // Gives the label placed as this control's caption, or nullptr when the control has none.
        QLabel* caption = page.captionOf(c.w);
        if (c.caption) {
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->text(), c.caption);
            // The caption must end at or before the control's left edge and start inside the page.
            EXPECT_LE(caption->geometry().right(), c.x);
            EXPECT_GE(caption->x(), 0);
        } else {
            EXPECT_EQ(caption, nullptr);
        }
    }
    EXPECT_FALSE(page.aliasEdit()->toolTip().isEmpty());
    EXPECT_EQ(page.noticeLabel()->height(), 305);
    EXPECT_EQ(page.rowArrangementButton()->text(), "Bilderanordnung :");
    EXPECT_EQ(page.stackedArrangementButton()->text(), " ");
    EXPECT_EQ(page.singleImageButton()->text(), "nur 1 Bild verarbeiten");
    EXPECT_EQ(page.explanationLabel()->text(),
              "(1=linkes Teilbild;  2=mittleres Teilbild;  3=rechtes Teilbild, optional)");
    EXPECT_EQ(page.adaptHeightBox()->text(), "immer Höhe ausgleichen");
    // deviceIndependentSize divides by the pixmap's device pixel ratio, so the logical size is
    // checked the same way on high-density screens.
    EXPECT_EQ(page.rowPicture()->pixmap().deviceIndependentSize(), QSizeF(37, 24));
    EXPECT_EQ(page.stackedPicture()->pixmap().deviceIndependentSize(), QSizeF(30, 24));
    const QString notice = page.noticeLabel()->text();
    EXPECT_TRUE(notice.contains("Triptona 1.0"));
    EXPECT_TRUE(notice.contains("Petrovia"));
}

TEST(SettingsPage, DesignStateAndKeyboardOrder) {
    SettingsPage page;
    EXPECT_EQ(page.originalDirEdit()->text(), "");
    // The list shows its first entry, even though the settings hold their own default index (see
    // the next test).
    EXPECT_EQ(page.thumbnailSizeList()->currentIndex(), 0);
    EXPECT_EQ(page.thumbnailSizeList()->selectedText(), "100x100 Pixel");
    EXPECT_TRUE(page.rowArrangementButton()->isChecked());
    EXPECT_FALSE(page.stackedArrangementButton()->isChecked());
    EXPECT_FALSE(page.singleImageButton()->isChecked());
    EXPECT_TRUE(page.adaptHeightBox()->isChecked());
    EXPECT_EQ(page.adaptHeightBox()->focusPolicy(), Qt::ClickFocus);
    // Both lists start with nothing chosen; their placeholder repeats the first entry's text.
    for (SettingsComboBox* list : {page.outputWidthList(), page.sizeLimitList()}) {
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(list->selectedText(), "");
        EXPECT_EQ(list->placeholderText(), list->itemText(0));
    }
    EXPECT_EQ(page.outputWidthList()->count(), 2);
    EXPECT_EQ(page.sizeLimitList()->itemText(3), "keine Beschränkung");

    // Exactly one arrangement button is checked.
    page.singleImageButton()->setChecked(true);
    // The three buttons are exclusive: checking the single-image button unchecks the row button.
    EXPECT_FALSE(page.rowArrangementButton()->isChecked());

    // Tab visits these in this order and never the height box.
    const QList<QWidget*> order{page.originalDirEdit()->lineEdit(),
                                page.outputDirEdit()->lineEdit(),
                                page.thumbnailSizeList(),
                                page.aliasEdit(),
                                page.copyrightEdit(),
                                page.rowArrangementButton(),
                                page.stackedArrangementButton(),
                                page.singleImageButton(),
                                page.outputWidthList(),
                                page.sizeLimitList()};
    // Walks the focus chain from each expected widget to the next one. Widgets without Tab focus
    // in between are skipped, such as labels and the height box, which takes click focus only.
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        // Also stops on the expected widget itself, even if its policy lacks Tab focus. Any other
        // tab-focusable widget stops the walk and fails the check.
        while (next != order[i + 1] && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        // Streams the index of the failing pair into the message.
        EXPECT_EQ(next, order[i + 1]) << i;
    }
}

TEST(SettingsHandlers, FirstRunChoiceCreatesAFileWithOnlyThatKey) {
    Program p;
    ASSERT_FALSE(QFile::exists(p.appDir.file("kombi.ini")));
    // Index 1 is the 150x150 entry.
    Program::choose(p.page.thumbnailSizeList(), 1); // "150x150 Pixel"
    // The first write creates the file with just this one section and key; no defaults are written
    // along with it.
    EXPECT_EQ(p.lines(), (QStringList{"[THB]", "size=1"}));
    EXPECT_EQ(p.h.state.settings.thumbnailSizeIndex, 1);
    // The edge reaches both views through the thumbnail-edge effect.
    EXPECT_EQ(p.views.originalView().thumbnailEdge(), 150);
    EXPECT_EQ(p.views.outputView().thumbnailEdge(), 150);
}

TEST(SettingsHandlers, ProgramSelectionsOfListsWriteNothing) {
    Program p;
    p.page.thumbnailSizeList()->setCurrentIndex(4);
    p.page.outputWidthList()->setCurrentIndex(1);
    p.page.sizeLimitList()->setCurrentIndex(2);
    EXPECT_FALSE(QFile::exists(p.appDir.file("kombi.ini")));
    // Settings keep their defaults (thumbnail index 2, the other two 0), even though the lists now
    // show indices 4, 1 and 2.
    EXPECT_EQ(p.h.state.settings.thumbnailSizeIndex, 2);
    EXPECT_EQ(p.h.state.settings.outputWidthIndex, 0);
    EXPECT_EQ(p.h.state.settings.sizeLimitIndex, 0);
}

TEST(SettingsHandlers, ArrangementsAndSingleImageMode) {
    Program p;
    // The original view's menu; its load entries are switched by the side-entries effect.
    auto& menu = p.views.originalViewMenu();

    // Single-image mode writes only einBild. The left and right load entries go off, while the
    // middle entry and the new-combination entry stay on.
    p.page.singleImageButton()->setChecked(true); // single image
    EXPECT_EQ(p.key("Ausgabe", "einBild"), "1");
    EXPECT_EQ(p.key("Ausgabe", "Format"), std::nullopt);
    EXPECT_FALSE(menu.loadLeftEntry()->isEnabled());
    EXPECT_FALSE(menu.loadRightEntry()->isEnabled());
    EXPECT_TRUE(menu.loadMiddleEntry()->isEnabled());
    EXPECT_TRUE(menu.newCombinationEntry()->isEnabled());

    // Leaving single-image mode writes einBild=0 and also Format=0 for the stacked choice.
    p.page.stackedArrangementButton()->setChecked(true); // second arrangement after single image
    EXPECT_EQ(p.lines(), (QStringList{"[Ausgabe]", "einBild=0", "Format=0"}));
    EXPECT_EQ(p.h.state.settings.arrangement, Arrangement::Stacked);
    EXPECT_TRUE(menu.loadLeftEntry()->isEnabled());
    EXPECT_TRUE(menu.loadRightEntry()->isEnabled());

    // Going back to a single image leaves Format at 0, and severalImages still remembers Stacked
    // from it.
    p.page.singleImageButton()->setChecked(true); // single image again: only einBild
    EXPECT_EQ(p.key("Ausgabe", "einBild"), "1");
    EXPECT_EQ(p.key("Ausgabe", "Format"), "0");
    EXPECT_EQ(p.h.state.settings.arrangement, Arrangement::Single);
    EXPECT_EQ(p.h.state.settings.severalImages, Arrangement::Stacked); // as "Format" says

    p.page.rowArrangementButton()->setChecked(true);
    EXPECT_EQ(p.key("Ausgabe", "Format"), "1");
    EXPECT_EQ(p.key("Ausgabe", "einBild"), "0");
    // Four choices give four notifications, although the switches toggled eight buttons, since
    // each switch unchecks another. The callback fires once per chosen arrangement, not once per
    // toggle.
    EXPECT_EQ(p.arrangementChanges, 4); // each choice tells the slots' tabs
    EXPECT_EQ(p.h.state.settings.arrangement, Arrangement::Row);
    EXPECT_TRUE(menu.loadLeftEntry()->isEnabled());
}

TEST(SettingsHandlers, ListsTextsAndTheHeightBox) {
    Program p;
    // Index 1 gives outputLimits a maxEdge of 525; index 0 below gives 640.
    Program::choose(p.page.outputWidthList(), 1);
    EXPECT_EQ(p.key("Ausgabe", "Breite"), "1");
    EXPECT_EQ(p.h.state.settings.outputWidthIndex, 1);
    EXPECT_EQ(outputLimits(p.h.state.settings).maxEdge, 525);
    Program::choose(p.page.outputWidthList(), 0);
    EXPECT_EQ(p.key("Ausgabe", "Breite"), "0");
    EXPECT_EQ(outputLimits(p.h.state.settings).maxEdge, 640);

    Program::choose(p.page.sizeLimitList(), 3); // "keine Beschränkung"
    EXPECT_EQ(p.key("Ausgabe", "Größe"), "3");
    EXPECT_EQ(p.h.state.settings.sizeLimitIndex, 3);

    // Every keystroke writes; deleting all text stores an empty value.
    p.page.aliasEdit()->setText("T");
    EXPECT_EQ(p.key("Copyright", "User"), "T");
    p.page.aliasEdit()->setText("Tr");
    EXPECT_EQ(p.key("Copyright", "User"), "Tr");
    p.page.aliasEdit()->clear();
    // Clearing keeps the key with an empty value instead of removing it.
    EXPECT_EQ(p.key("Copyright", "User"), "");
    p.page.copyrightEdit()->setText("© Ammonit");
    EXPECT_EQ(p.key("Copyright", "Name"), "© Ammonit");
    EXPECT_EQ(p.h.state.settings.copyright, "© Ammonit");

    p.page.adaptHeightBox()->setChecked(false);
    EXPECT_EQ(p.key("Imgs", "adapt"), "0");
    EXPECT_FALSE(p.h.state.settings.alwaysEqualiseHeights);

    // The design's quality search: off by default, a flag of its own in [Ausgabe].
    EXPECT_FALSE(p.page.qualityStepsBox()->isChecked());
    // outputLimits carries the quality-steps flag over from the settings.
    EXPECT_FALSE(outputLimits(p.h.state.settings).qualitySteps);
    p.page.qualityStepsBox()->setChecked(true);
    EXPECT_EQ(p.key("Ausgabe", "Stufensuche"), "1");
    EXPECT_TRUE(outputLimits(p.h.state.settings).qualitySteps);
    p.page.qualityStepsBox()->setChecked(false);
    EXPECT_EQ(p.key("Ausgabe", "Stufensuche"), "0");

    // The scale bars: on by default, a flag of its own in [Ausgabe].
    EXPECT_TRUE(p.page.drawScaleBox()->isChecked());
    p.page.drawScaleBox()->setChecked(false);
    EXPECT_EQ(p.key("Ausgabe", "Maßstab"), "0");
    EXPECT_FALSE(p.h.state.settings.drawScale);
    p.page.drawScaleBox()->setChecked(true);
    EXPECT_EQ(p.key("Ausgabe", "Maßstab"), "1");

    // The output directory only stores its text, with the delimiter added.
    p.page.outputDirEdit()->setText("/nowhere/out");
    // The stored text and the in-memory output directory both get the platform delimiter appended.
    EXPECT_EQ(p.key("directories", "out"), withPlatformDelimiter("/nowhere/out"));
    EXPECT_EQ(p.h.state.outDir, withPlatformDelimiter("/nowhere/out"));
    // A path that does not exist still gives no message for the output directory.
    EXPECT_TRUE(p.h.messages.all().isEmpty());
}

TEST(SettingsHandlers, WriteFailureAfterMemoryWasUpdated) {
    Program p;
    // A folder named kombi.ini makes writing the file fail.
    ASSERT_TRUE(QDir(p.appDir.path()).mkdir("kombi.ini")); // cannot be written as a file
    p.page.aliasEdit()->setText("Trilobit");
    // Memory is updated before the write is tried, and the failed write does not undo it.
    EXPECT_EQ(p.h.state.settings.alias, "Trilobit");
    ASSERT_EQ(p.h.messages.texts_of("general").size(), 1);
    // Only the start and end of the message are fixed; the text between them is not checked.
    EXPECT_TRUE(p.h.messages.texts_of("general")[0].startsWith("In "));
    EXPECT_TRUE(p.h.messages.texts_of("general")[0].endsWith(
        " kann nicht geschrieben werden. Unter diesem Namen liegt ein Ordner."));
}

TEST(SettingsHandlers, OriginalDirectoryIsTakenWhenFinished) {
    TempDir photos;
    writeJpeg(photos.file("b.jpg"), 20, 10);
    // a.jpg is written after b.jpg, so its selection below does not come from write order.
    writeJpeg(photos.file("a.jpg"), 20, 10);
    TempDir empty;
    Program p;
    browse::ThumbnailView& view = p.views.originalView();

    // dirsValid false: stored, the view left alone.
    p.page.originalDirEdit()->setText(photos.path());
    EXPECT_EQ(p.key("directories", "in"), withPlatformDelimiter(photos.path()));
    EXPECT_FALSE(view.isActive());

    p.h.state.dirsValid = true;
    // A folder without pictures gives one information message and no page switch.
    p.page.originalDirEdit()->setText(empty.path());
    EXPECT_EQ(p.h.messages.all(),
              QStringList{"information: Keine Bilder in diesem Verzeichnis gefunden."});
    EXPECT_TRUE(p.h.frame.activated.empty());

    p.h.messages.clear();
    p.page.originalDirEdit()->setText(photos.path());
    // A folder with pictures becomes the view's root, its a.jpg is selected and the Original page
    // is activated.
    EXPECT_EQ(view.root(), photos.dirText());
    EXPECT_EQ(view.selectedFileName(), "a.jpg");
    EXPECT_EQ(p.h.frame.activated, std::vector<Page>{Page::Original});

    // Typing changes nothing until the text is finished: no write, no fill,
    // no message, no page switch.
    writeJpeg(photos.file("c.jpg"), 20, 10);
    QLineEdit* field = p.page.originalDirEdit()->lineEdit();
    // insert changes the text but does not finish editing, so the controller does not take it yet.
    field->insert("x");
    EXPECT_EQ(p.h.state.inDir, withPlatformDelimiter(photos.path()));
    EXPECT_EQ(p.key("directories", "in"), withPlatformDelimiter(photos.path()));
    EXPECT_EQ(view.pictureCount(), 2);
    EXPECT_EQ(p.h.frame.activated.size(), 1u);
    EXPECT_TRUE(p.h.messages.all().isEmpty());

    // Finished (Enter): stored; a text that names no folder is said so, and
    // the view keeps its folder without showing it again.
    emit field->editingFinished();
    EXPECT_EQ(p.h.state.inDir, withPlatformDelimiter(photos.path() + "x"));
    EXPECT_EQ(p.key("directories", "in"), withPlatformDelimiter(photos.path() + "x"));
    EXPECT_EQ(view.root(), photos.dirText());
    EXPECT_EQ(view.pictureCount(), 2);
    EXPECT_EQ(p.h.frame.activated.size(), 1u);
    EXPECT_EQ(p.h.messages.all(),
              QStringList{"information: Original - Verzeichnis nicht gefunden."});

    // Finishing the same text again (leaving the field) takes nothing twice.
    p.h.messages.clear();
    // The text equals the one already taken, so nothing is done and no second message appears.
    emit field->editingFinished();
    EXPECT_TRUE(p.h.messages.all().isEmpty());

    // Back to the folder: refilled, now with the third picture.
    field->backspace();
    emit field->editingFinished();
    EXPECT_EQ(view.pictureCount(), 3);
    EXPECT_EQ(p.h.frame.activated.size(), 2u);
}

TEST(SettingsHandlers, AnEmptyOrRelativeOriginalDirectoryLeavesTheViewAlone) {
    TempDir photos;
    writeJpeg(photos.file("a.jpg"), 20, 10);
    Program p;
    // dirsValid is set, so a valid folder would be shown; only the texts below keep the view as it
    // is.
    p.h.state.dirsValid = true;
    p.page.originalDirEdit()->setText(photos.path());
    ASSERT_EQ(p.h.frame.activated, std::vector<Page>{Page::Original});
    browse::ThumbnailView& view = p.views.originalView();

    // Stored, but no directory to show: the program neither refills the view
    // nor leaves the settings page; an emptied field is no mistake, a
    // relative text names no folder and is said so.
    p.h.frame.activated.clear();
    // Each case gives a text and whether one information message is expected for it.
    const struct {
        const char* text;
        bool told;
    } cases[] = {{"", false}, {"Fotos", true}, {"Fotos/Ammoniten", true}};
    for (const auto& c : cases) {
        p.h.messages.clear();
        p.page.originalDirEdit()->setText(c.text);
        // Even a text that names no folder is stored, through the same delimiter rule.
        EXPECT_EQ(p.key("directories", "in"), withPlatformDelimiter(c.text)) << c.text;
        EXPECT_TRUE(p.h.frame.activated.empty()) << c.text;
        EXPECT_EQ(view.root(), photos.dirText()) << c.text;
        EXPECT_EQ(p.h.messages.all().size(), c.told ? 1 : 0) << c.text;
    }
}

TEST(SettingsHandlers, FolderChooserFillsTheField) {
    TempDir photos;
    writeJpeg(photos.file("a.jpg"), 20, 10);
    Program p;
    p.h.state.dirsValid = true;
    QString offered;
    // Replaces the folder dialog: it records the text offered as the start and returns the photos
    // folder.
    p.page.originalDirEdit()->setFolderChooser([&](QWidget*, const QString& current) {
        offered = current;
        return photos.path();
    });
    p.page.originalDirEdit()->browseButton()->click();
    // The field was empty, so the chooser is offered an empty start.
    EXPECT_EQ(offered, "");
    EXPECT_EQ(p.h.state.inDir, withPlatformDelimiter(photos.path()));
    EXPECT_EQ(p.h.frame.activated, std::vector<Page>{Page::Original});
    EXPECT_EQ(p.views.originalView().selectedFileName(), "a.jpg");

    // Cancelled: nothing changes.
    p.page.originalDirEdit()->setFolderChooser([](QWidget*, const QString&) { return QString(); });
    // Calling browse directly takes the same path as clicking the button.
    p.page.originalDirEdit()->browse();
    EXPECT_EQ(p.h.state.inDir, withPlatformDelimiter(photos.path()));
}

// A copyright line longer than a JPEG can carry is said beside the field
// and not taken; shortened, it is taken and the note goes.
TEST(SettingsHandlers, ACopyrightTooLongIsSaidBesideTheFieldAndNotTaken) {
    Program p;
    // Takes a short text first, so there is an earlier value to keep.
    p.page.copyrightEdit()->setText("(c) Mia");
    EXPECT_FALSE(p.page.copyrightNote()->isVisibleTo(&p.page));
    // A snapshot of the file, to show below that the refused text writes nothing.
    const QByteArray before = p.appDir.read("kombi.ini");
    // One character over the limit; the note's "1001 von höchstens 1000" shows that
    // kLongestCopyright is 1000.
    p.page.copyrightEdit()->setText(QString(kLongestCopyright + 1, QChar('x')));
    EXPECT_TRUE(p.page.copyrightNote()->isVisibleTo(&p.page));
    EXPECT_EQ(p.page.copyrightNote()->text(),
              "zu lang: 1001 von höchstens 1000 Zeichen, nicht übernommen");
    EXPECT_EQ(p.h.state.settings.copyright, "(c) Mia");
    EXPECT_EQ(p.appDir.read("kombi.ini"), before);
    // The note beside the field is the only report; no message box is shown.
    EXPECT_TRUE(p.h.messages.all().isEmpty());

    // Exactly kLongestCopyright characters are accepted, so the limit is inclusive.
    p.page.copyrightEdit()->setText(QString(kLongestCopyright, QChar('x')));
    EXPECT_FALSE(p.page.copyrightNote()->isVisibleTo(&p.page));
    EXPECT_EQ(p.h.state.settings.copyright, QString(kLongestCopyright, QChar('x')));
    EXPECT_EQ(p.key("Copyright", "Name"), QString(kLongestCopyright, QChar('x')));
}

TEST(SettingsHandlers, TextsWithLineBreaksAreRefusedWhereTheyAreEntered) {
    TempDir photos;
    Program p;
    // Valid values first, so each refusal has something earlier to keep and show.
    p.page.aliasEdit()->setText("Mia");
    p.page.outputDirEdit()->setText(photos.path());
    const QByteArray before = p.appDir.read("kombi.ini");
    // Written as is, this text would put a section line of its own into kombi.ini.
    const QString pasted = QStringLiteral("Mia\n[Ausgabe]\nGröße=3");
    // Each case gives the caption named in the message, how the text is entered, how the field is
    // read back, and what it must show afterwards.
    const struct {
        const char* field;
        std::function<void()> enter;
        std::function<QString()> shown;
        QString kept;
    } cases[] = {
        {"Petrovia-Alias", [&] { p.page.aliasEdit()->setText(pasted); },
         [&] { return p.page.aliasEdit()->text(); }, "Mia"},
        {"Copyrightangabe im Bild", [&] { p.page.copyrightEdit()->setText("(c)\r\nMia"); },
         [&] { return p.page.copyrightEdit()->text(); }, ""},
        {"Ausgabe - Verzeichnis",
         [&] { p.page.outputDirEdit()->setText(photos.path() + "\n[Ausgabe]"); },
         [&] { return p.page.outputDirEdit()->text(); }, photos.path()},
        {"Original - Verzeichnis",
         [&] {
             // The chooser returns a path with a line break. No original directory was taken
             // before, so the field must show an empty text.
             p.page.originalDirEdit()->setFolderChooser(
                 [&](QWidget*, const QString&) { return photos.path() + "/a\nb"; });
             p.page.originalDirEdit()->browse();
         },
         [&] { return p.page.originalDirEdit()->text(); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        p.h.messages.clear();
        c.enter();
        // Exactly one information message, which begins with the field's caption in quotes.
        ASSERT_EQ(p.h.messages.texts_of("information").size(), 1);
        EXPECT_TRUE(p.h.messages.texts_of("information")[0].startsWith(
            QStringLiteral("\"%1\" darf keinen Zeilenumbruch").arg(c.field)));
        EXPECT_EQ(c.shown(), c.kept); // the field shows what was taken before
        // The file stays byte for byte as it was before the refused entry.
        EXPECT_EQ(p.appDir.read("kombi.ini"), before);
    }
    // Memory keeps the earlier alias and output directory as well.
    EXPECT_EQ(p.h.state.settings.alias, "Mia");
    EXPECT_EQ(p.h.state.outDir, withPlatformDelimiter(photos.path()));
}
