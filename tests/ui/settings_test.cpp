// The settings page: controls as designed, and the handlers with the keys they write.
#include "browse/directoryviews.h"
#include "core/settings.h"
#include "tests/browse/thumbnail_jobs.h"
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
    TempDir appDir;
    Harness h{Page::Settings};
    SettingsPage page;
    browse::DirectoryViews views{h.context, browse::ThumbnailCache()};
    SettingsController controller{
        h.context, page,
        SettingsEffects{[this] { views.showOriginalDirectory(); },
                        [this](int edge) { views.setThumbnailEdge(edge); },
                        [this](bool on) { views.setSideEntriesEnabled(on); }}};

    Program() { h.state.Folders = ProgramFolders::portable(appDir.path()); }
    IniFile ini() const { return IniFile::fromBytes(appDir.read("kombi.ini")); }
    std::optional<QString> key(const QString& section, const QString& key) const {
        return ini().value(section, key);
    }
    // The non-empty lines of the file.
    QStringList lines() const {
        QStringList out;
        for (const QString& l : QString::fromLatin1(appDir.read("kombi.ini")).split('\n'))
            if (!l.trimmed().isEmpty())
                out << l.trimmed();
        return out;
    }
    // What a user's choice in a list does.
    static void choose(QComboBox* list, int index) {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

} // namespace

TEST(SettingsPage, ControlsAtTheirPlacesWithCaptionsAndHints) {
    SettingsPage page;
    const QString arrangement = "Darstellung des kombinierten Bildes";
    const struct {
        QWidget* w;
        const char* name;
        int x, y, width;
        const char* caption; // left of the control, or nullptr
        QString hint;
    } controls[] = {
        {page.AdvDirectoryEdit1(), "AdvDirectoryEdit1", 190, 40, 713, "Original - Verzeichnis : ",
         "Das Ausgangsverzeichnis in dem die Originale für die Bearbeitung gespeichert sind"},
        {page.AdvDirectoryEdit2(), "AdvDirectoryEdit2", 190, 80, 713, "Ausgabe - Verzeichnis : ",
         "Das Ausgabeverzeichnis in dem die bearbeiteten Bilder gespeichert werden sollen"},
        {page.AdvComboBox1(), "AdvComboBox1", 190, 121, 97, "Thumbnail Größe : ",
         "bestimmt die Größe für die Vorschaubilder des Original-, bzw. Ausgabeverzeichnis"},
        {page.AdvLUEdit2(), "AdvLUEdit2", 190, 232, 151,
         "Petrovia-Alias : ", page.AdvLUEdit2()->toolTip()},
        {page.AdvLUEdit1(), "AdvLUEdit1", 190, 272, 385, "Copyrightangabe im Bild : ",
         "Optionale Copyrightangabe die in die bearbeiteten Bilder eingefügt wird"},
        {page.RadioButton1(), "RadioButton1", 92, 384, 113, nullptr, arrangement},
        {page.Image1(), "Image1", 226, 380, 41, nullptr, arrangement},
        {page.RadioButton2(), "RadioButton2", 304, 384, 49, nullptr, arrangement},
        {page.Image2(), "Image2", 376, 380, 33, nullptr, arrangement},
        {page.RadioButton3(), "RadioButton3", 464, 384, 137, nullptr, arrangement},
        {page.Label1(), "Label1", 202, 408, 323, nullptr, ""},
        {page.CheckBox1(), "CheckBox1", 190, 444, 153, nullptr,
         "Unterschiedliche Höhe bei Teilbildern wird automatisch ausgeglichen"},
        {page.AdvComboBox2(), "AdvComboBox2", 190, 480, 145,
         "max. Ausgabebreite/höhe : ", "Ausgabeformat des kombinierten Bildes"},
        {page.AdvComboBox3(), "AdvComboBox3", 190, 520, 145, "max. Ausgabegröße (kB) : ",
         "rechnet das kombinierte Bild automatisch auf die gewählte Größe herunter"},
        {page.HTMLabel1(), "HTMLabel1", 618, 368, 389, nullptr, ""},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.w->objectName(), c.name);
        EXPECT_EQ(c.w->pos(), QPoint(c.x, c.y));
        EXPECT_GE(c.w->width(), c.width); // wider only where the font needs it
        EXPECT_EQ(c.w->toolTip(), c.hint);
        QLabel* caption = page.captionOf(c.w);
        if (c.caption) {
            ASSERT_NE(caption, nullptr);
            EXPECT_EQ(caption->text(), c.caption);
            EXPECT_LE(caption->geometry().right(), c.x);
            EXPECT_GE(caption->x(), 0);
        } else {
            EXPECT_EQ(caption, nullptr);
        }
    }
    EXPECT_FALSE(page.AdvLUEdit2()->toolTip().isEmpty());
    EXPECT_EQ(page.HTMLabel1()->height(), 305);
    EXPECT_EQ(page.RadioButton1()->text(), "Bilderanordnung :");
    EXPECT_EQ(page.RadioButton2()->text(), " ");
    EXPECT_EQ(page.RadioButton3()->text(), "nur 1 Bild verarbeiten");
    EXPECT_EQ(page.Label1()->text(),
              "(1=linkes Teilbild;  2=mittleres Teilbild;  3=rechtes Teilbild, optional)");
    EXPECT_EQ(page.CheckBox1()->text(), "immer Höhe ausgleichen");
    EXPECT_EQ(page.Image1()->pixmap().deviceIndependentSize(), QSizeF(37, 24));
    EXPECT_EQ(page.Image2()->pixmap().deviceIndependentSize(), QSizeF(30, 24));
    const QString notice = page.HTMLabel1()->text();
    EXPECT_TRUE(notice.contains("Triptona 1.0"));
    EXPECT_TRUE(notice.contains("Petrovia"));
}

TEST(SettingsPage, DesignStateAndKeyboardOrder) {
    SettingsPage page;
    EXPECT_EQ(page.AdvDirectoryEdit1()->text(), "");
    EXPECT_EQ(page.AdvComboBox1()->currentIndex(), 0);
    EXPECT_EQ(page.AdvComboBox1()->selectedText(), "100x100 Pixel");
    EXPECT_TRUE(page.RadioButton1()->isChecked());
    EXPECT_FALSE(page.RadioButton2()->isChecked());
    EXPECT_FALSE(page.RadioButton3()->isChecked());
    EXPECT_TRUE(page.CheckBox1()->isChecked());
    EXPECT_EQ(page.CheckBox1()->focusPolicy(), Qt::ClickFocus);
    for (SettingsComboBox* list : {page.AdvComboBox2(), page.AdvComboBox3()}) {
        EXPECT_EQ(list->currentIndex(), -1);
        EXPECT_EQ(list->selectedText(), "");
        EXPECT_EQ(list->placeholderText(), list->itemText(0));
    }
    EXPECT_EQ(page.AdvComboBox2()->count(), 2);
    EXPECT_EQ(page.AdvComboBox3()->itemText(3), "keine Beschränkung");

    // Exactly one arrangement button is checked.
    page.RadioButton3()->setChecked(true);
    EXPECT_FALSE(page.RadioButton1()->isChecked());

    // Tab visits these in this order and never the height box.
    const QList<QWidget*> order{page.AdvDirectoryEdit1()->lineEdit(),
                                page.AdvDirectoryEdit2()->lineEdit(),
                                page.AdvComboBox1(),
                                page.AdvLUEdit2(),
                                page.AdvLUEdit1(),
                                page.RadioButton1(),
                                page.RadioButton2(),
                                page.RadioButton3(),
                                page.AdvComboBox2(),
                                page.AdvComboBox3()};
    for (int i = 0; i + 1 < order.size(); ++i) {
        QWidget* next = order[i]->nextInFocusChain();
        while (next != order[i + 1] && !(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        EXPECT_EQ(next, order[i + 1]) << i;
    }
}

TEST(SettingsHandlers, FirstRunChoiceCreatesAFileWithOnlyThatKey) {
    Program p;
    ASSERT_FALSE(QFile::exists(p.appDir.file("kombi.ini")));
    Program::choose(p.page.AdvComboBox1(), 1); // "150x150 Pixel"
    EXPECT_EQ(p.lines(), (QStringList{"[THB]", "size=1"}));
    EXPECT_EQ(p.h.state.settings.size, 1);
    EXPECT_EQ(p.views.thblist1().thumbnailEdge(), 150);
    EXPECT_EQ(p.views.thblist2().thumbnailEdge(), 150);
}

TEST(SettingsHandlers, ProgramSelectionsOfListsWriteNothing) {
    Program p;
    p.page.AdvComboBox1()->setCurrentIndex(4);
    p.page.AdvComboBox2()->setCurrentIndex(1);
    p.page.AdvComboBox3()->setCurrentIndex(2);
    EXPECT_FALSE(QFile::exists(p.appDir.file("kombi.ini")));
    EXPECT_EQ(p.h.state.MaxEdge, 0);
}

TEST(SettingsHandlers, ArrangementsAndSingleImageMode) {
    Program p;
    auto& menu = p.views.AdvPopupMenu2();

    p.page.RadioButton3()->setChecked(true); // single image
    EXPECT_EQ(p.key("Ausgabe", "einBild"), "1");
    EXPECT_EQ(p.key("Ausgabe", "Format"), std::nullopt);
    EXPECT_FALSE(menu.inlinkesTeilbildladen1()->isEnabled());
    EXPECT_FALSE(menu.inrechtesTeilbildladen1()->isEnabled());
    EXPECT_TRUE(menu.inmittleresTeilbildladen1()->isEnabled());
    EXPECT_TRUE(menu.neuesKombibildanlegen1()->isEnabled());

    p.page.RadioButton2()->setChecked(true); // second arrangement after single image
    EXPECT_EQ(p.lines(), (QStringList{"[Ausgabe]", "einBild=0", "Format=0"}));
    EXPECT_FALSE(p.h.state.settings.Format);
    EXPECT_FALSE(p.h.state.settings.einBild);
    EXPECT_TRUE(menu.inlinkesTeilbildladen1()->isEnabled());
    EXPECT_TRUE(menu.inrechtesTeilbildladen1()->isEnabled());

    p.page.RadioButton3()->setChecked(true); // single image again: only einBild
    EXPECT_EQ(p.key("Ausgabe", "einBild"), "1");
    EXPECT_EQ(p.key("Ausgabe", "Format"), "0");
    EXPECT_FALSE(p.h.state.settings.Format);
    EXPECT_TRUE(p.h.state.settings.einBild);

    p.page.RadioButton1()->setChecked(true);
    EXPECT_EQ(p.key("Ausgabe", "Format"), "1");
    EXPECT_EQ(p.key("Ausgabe", "einBild"), "0");
    EXPECT_TRUE(menu.inlinkesTeilbildladen1()->isEnabled());
}

TEST(SettingsHandlers, ListsTextsAndTheHeightBox) {
    Program p;
    Program::choose(p.page.AdvComboBox2(), 1);
    EXPECT_EQ(p.key("Ausgabe", "Breite"), "1");
    EXPECT_EQ(p.h.state.MaxEdge, 525);
    Program::choose(p.page.AdvComboBox2(), 0);
    EXPECT_EQ(p.key("Ausgabe", "Breite"), "0");
    EXPECT_EQ(p.h.state.MaxEdge, 640);

    Program::choose(p.page.AdvComboBox3(), 3); // "keine Beschränkung"
    EXPECT_EQ(p.key("Ausgabe", "Größe"), "3");
    EXPECT_EQ(p.h.state.settings.Groesse, 3);

    // Every keystroke writes; deleting all text stores an empty value.
    p.page.AdvLUEdit2()->setText("T");
    EXPECT_EQ(p.key("Copyright", "User"), "T");
    p.page.AdvLUEdit2()->setText("Tr");
    EXPECT_EQ(p.key("Copyright", "User"), "Tr");
    p.page.AdvLUEdit2()->clear();
    EXPECT_EQ(p.key("Copyright", "User"), "");
    p.page.AdvLUEdit1()->setText("© Ammonit");
    EXPECT_EQ(p.key("Copyright", "Name"), "© Ammonit");
    EXPECT_EQ(p.h.state.settings.Name, "© Ammonit");

    p.page.CheckBox1()->setChecked(false);
    EXPECT_EQ(p.key("Imgs", "adapt"), "0");
    EXPECT_FALSE(p.h.state.settings.adapt);

    // The output directory only stores its text, with the delimiter added.
    p.page.AdvDirectoryEdit2()->setText("/nowhere/out");
    EXPECT_EQ(p.key("directories", "out"), "/nowhere/out/");
    EXPECT_EQ(p.h.state.OutDir, "/nowhere/out/");
    EXPECT_TRUE(p.h.messages.all().isEmpty());
}

TEST(SettingsHandlers, WriteFailureAfterMemoryWasUpdated) {
    Program p;
    ASSERT_TRUE(QDir(p.appDir.path()).mkdir("kombi.ini")); // cannot be written as a file
    p.page.AdvLUEdit2()->setText("Trilobit");
    EXPECT_EQ(p.h.state.settings.User, "Trilobit");
    ASSERT_EQ(p.h.messages.texts_of("general").size(), 1);
    EXPECT_TRUE(p.h.messages.texts_of("general")[0].startsWith("In "));
    EXPECT_TRUE(p.h.messages.texts_of("general")[0].endsWith(" kann nicht geschrieben werden."));
}

TEST(SettingsHandlers, OriginalDirectoryTypingRefillsTheView) {
    TempDir photos;
    writeJpeg(photos.file("b.jpg"), 20, 10);
    writeJpeg(photos.file("a.jpg"), 20, 10);
    TempDir empty;
    Program p;
    browse::ThumbnailView& view = p.views.thblist1();

    // DirsValid false: stored, the view left alone.
    p.page.AdvDirectoryEdit1()->setText(photos.path());
    EXPECT_EQ(p.key("directories", "in"), photos.dirText());
    EXPECT_FALSE(view.isActive());

    p.h.state.DirsValid = true;
    p.page.AdvDirectoryEdit1()->setText(empty.path());
    EXPECT_EQ(p.h.messages.all(),
              QStringList{"information: Keine Bilder in diesem Verzeichnis gefunden."});
    EXPECT_TRUE(p.h.frame.activated.empty());

    p.h.messages.clear();
    p.page.AdvDirectoryEdit1()->setText(photos.path());
    EXPECT_EQ(view.root(), photos.dirText());
    EXPECT_EQ(view.selectedFileName(), "a.jpg");
    EXPECT_EQ(p.h.frame.activated, std::vector<Page>{Page::Original});

    // One more character: no directory, the view keeps its folder and shows it.
    writeJpeg(photos.file("c.jpg"), 20, 10);
    p.page.AdvDirectoryEdit1()->lineEdit()->insert("x");
    EXPECT_EQ(p.h.state.InDir, photos.path() + "x/");
    EXPECT_EQ(p.key("directories", "in"), photos.path() + "x/");
    EXPECT_EQ(view.root(), photos.dirText());
    EXPECT_EQ(view.pictureCount(), 3);
    EXPECT_EQ(p.h.frame.activated.size(), 2u);
    EXPECT_TRUE(p.h.messages.all().isEmpty());
}

TEST(SettingsHandlers, AnEmptyOrRelativeOriginalDirectoryLeavesTheViewAlone) {
    TempDir photos;
    writeJpeg(photos.file("a.jpg"), 20, 10);
    Program p;
    p.h.state.DirsValid = true;
    p.page.AdvDirectoryEdit1()->setText(photos.path());
    ASSERT_EQ(p.h.frame.activated, std::vector<Page>{Page::Original});
    browse::ThumbnailView& view = p.views.thblist1();

    // Texts on the way to another folder: stored, but no directory to show,
    // so the program neither refills the view nor leaves the settings page.
    p.h.frame.activated.clear();
    for (const char* text : {"", "Fotos", "Fotos/Ammoniten"}) {
        p.page.AdvDirectoryEdit1()->setText(text);
        EXPECT_EQ(p.key("directories", "in"), withTrailingDelimiter(text)) << text;
        EXPECT_TRUE(p.h.frame.activated.empty()) << text;
        EXPECT_EQ(view.root(), photos.dirText()) << text;
    }
    EXPECT_TRUE(p.h.messages.all().isEmpty());
}

TEST(SettingsHandlers, FolderChooserFillsTheField) {
    TempDir photos;
    writeJpeg(photos.file("a.jpg"), 20, 10);
    Program p;
    p.h.state.DirsValid = true;
    QString offered;
    p.page.AdvDirectoryEdit1()->setFolderChooser([&](QWidget*, const QString& current) {
        offered = current;
        return photos.path();
    });
    p.page.AdvDirectoryEdit1()->browseButton()->click();
    EXPECT_EQ(offered, "");
    EXPECT_EQ(p.h.state.InDir, photos.dirText());
    EXPECT_EQ(p.h.frame.activated, std::vector<Page>{Page::Original});
    EXPECT_EQ(p.views.thblist1().selectedFileName(), "a.jpg");

    // Cancelled: nothing changes.
    p.page.AdvDirectoryEdit1()->setFolderChooser(
        [](QWidget*, const QString&) { return QString(); });
    p.page.AdvDirectoryEdit1()->browse();
    EXPECT_EQ(p.h.state.InDir, photos.dirText());
}
