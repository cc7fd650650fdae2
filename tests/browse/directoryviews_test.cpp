// The directory views as the program drives them: click, fill, menu.
#include "browse/widgets/directoryviews.h"
#include "tests/support/byte_names.h"
#include "tests/support/harness.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::browse;
using triptona::test::Harness;
using triptona::test::TempDir;
using triptona::test::writeJpeg;

// Checks how both views are built: object names, which view has a tooltip and a popup menu, the
// default thumbnail edge, the menu's entries in order, and how toggling side entries and the edge
// reaches them.
TEST(DirectoryViews, ViewsMenuAndHintAsDesigned) {
    Harness h{Page::Settings};
    DirectoryViews views(h.context, ThumbnailCache());
    EXPECT_EQ(views.originalView().objectName(), "thblist1");
    EXPECT_EQ(views.outputView().objectName(), "thblist2");
    EXPECT_EQ(views.originalView().toolTip(), "rechte Maustaste für Optionen-Menü");
    EXPECT_EQ(views.outputView().toolTip(), "");
    EXPECT_EQ(views.originalView().popupMenu(), &views.originalViewMenu());
    EXPECT_EQ(views.outputView().popupMenu(), nullptr);
    EXPECT_EQ(views.originalView().thumbnailEdge(), 200); // size 2 by default

    OriginalViewMenu& menu = views.originalViewMenu();
    EXPECT_EQ(menu.objectName(), "AdvPopupMenu2");
    QStringList texts;
    // Walks the actions in menu order, so the expected list below also fixes their order; the
    // empty QString stands for the divider's text.
    for (QAction* a : menu.actions()) {
        // Only the divider is a line that cannot be selected.
        EXPECT_EQ(a->isSeparator(), a == menu.divider()) << a->text().toStdString();
        texts << a->text();
    }
    EXPECT_EQ(texts,
              (QStringList{"in linkes Teilbild laden", "in mittleres Teilbild laden",
                           "in rechtes Teilbild laden", QString(), "neues Kombibild anlegen"}));

    // Turning side entries off disables only the left and right load entries; the middle load and
    // new-combination entries stay enabled, and turning them on again restores both.
    views.setSideEntriesEnabled(false);
    EXPECT_FALSE(menu.loadLeftEntry()->isEnabled());
    EXPECT_TRUE(menu.loadMiddleEntry()->isEnabled());
    EXPECT_FALSE(menu.loadRightEntry()->isEnabled());
    EXPECT_TRUE(menu.newCombinationEntry()->isEnabled());
    views.setSideEntriesEnabled(true);
    EXPECT_TRUE(menu.loadLeftEntry()->isEnabled());
    EXPECT_TRUE(menu.loadRightEntry()->isEnabled());

    // One call sets the edge on both views at once.
    views.setThumbnailEdge(300);
    EXPECT_EQ(views.originalView().thumbnailEdge(), 300);
    EXPECT_EQ(views.outputView().thumbnailEdge(), 300);
}

// Each fill raises the busy cursor once, so two fills give a count of 2, and the cursor is off
// again once both have returned.
TEST(DirectoryViews, FillShowsTheBusyCursorOnlyWhileListing) {
    TempDir in;
    writeJpeg(in.file("a.jpg"), 20, 10);
    Harness h{Page::Settings};
    h.state.inDir = in.dirText();
    h.state.outDir = in.dirText();
    DirectoryViews views(h.context, ThumbnailCache());
    // Both directories are the same folder holding one JPEG, so each fill returns 1, the number of
    // pictures it listed.
    EXPECT_EQ(views.fillOriginalView(), 1);
    EXPECT_EQ(views.fillOutputView(), 1);
    EXPECT_EQ(h.frame.busyCount, 2);
    EXPECT_FALSE(h.frame.busy);
    EXPECT_EQ(views.outputView().selectedFileName(), ""); // the output view selects nothing
}

// The original view offers every photo type the program reads; the output
// view shows what the program stores, JPEGs.
TEST(DirectoryViews, TheOriginalViewListsEveryReadableTypeTheOutputViewTheJpegs) {
    // TIFF and HEIC files holding only "x" are still listed, so listing goes by the name and does
    // not decode the content; the text file is left out.
    TempDir folder;
    writeJpeg(folder.file("a.JPG"), 20, 10);
    writeJpeg(folder.file("b.jpeg"), 20, 10);
    QImage(4, 4, QImage::Format_RGB32).save(folder.file("c.png"));
    folder.write("d.tif", "x");
    folder.write("e.heic", "x");
    folder.write("f.txt", "x");
    Harness h{Page::Settings};
    h.state.inDir = folder.dirText();
    h.state.outDir = folder.dirText();
    DirectoryViews views(h.context, ThumbnailCache());
    // Five names in name order; the output fill below keeps only the two JPEG spellings.
    EXPECT_EQ(views.fillOriginalView(), 5);
    EXPECT_EQ(views.originalView().thumbnails().names(),
              (QStringList{"a.JPG", "b.jpeg", "c.png", "d.tif", "e.heic"}));
    EXPECT_EQ(views.fillOutputView(), 2);
    EXPECT_EQ(views.outputView().thumbnails().names(), (QStringList{"a.JPG", "b.jpeg"}));
}

// Covers both branches of showOriginalDirectory; a folder holding only a GIF and a text file
// counts as having no pictures.
TEST(DirectoryViews, AfterAChangeOfTheOriginalDirectory) {
    TempDir withPictures;
    writeJpeg(withPictures.file("b.jpg"), 20, 10);
    // Written after b.jpg, yet selected first below, since the view orders its names and selects
    // the first.
    writeJpeg(withPictures.file("a.jpg"), 20, 10);
    TempDir without;
    writeJpeg(without.file("x.gif"), 20, 10);
    without.write("notiz.txt", "x");
    Harness h{Page::Settings};
    DirectoryViews views(h.context, ThumbnailCache());

    // No pictures: the message, no page switch.
    h.state.inDir = without.dirText();
    views.showOriginalDirectory();
    EXPECT_EQ(h.messages.all(),
              QStringList{"information: Keine Bilder in diesem Verzeichnis gefunden."});
    EXPECT_TRUE(h.frame.activated.empty());

    // Pictures: the original page, first picture selected, panel 1 untouched.
    h.messages.clear();
    h.state.inDir = withPictures.dirText();
    views.showOriginalDirectory();
    EXPECT_TRUE(h.messages.all().isEmpty());
    EXPECT_EQ(h.frame.activated, std::vector<Page>{Page::Original});
    EXPECT_EQ(views.originalView().selectedFileName(), "a.jpg");
    // Panel 1 keeps its starting text, so showing a directory does not read a picture's size.
    EXPECT_EQ(h.status.texts[0], "Bildgröße : ");
}

TEST(DirectoryViews, PictureClickShowsTheSizeFromTheHeader) {
    TempDir out;
    writeJpeg(out.file("a.jpg"), 40, 30);
    out.write("b.jpg", "broken");
    Harness h{Page::Settings};
    h.state.outDir = out.dirText();
    DirectoryViews views(h.context, ThumbnailCache());
    views.fillOutputView();

    // Nothing selected: nothing happens.
    views.onOutputViewClicked();
    EXPECT_EQ(h.status.texts[0], "Bildgröße : ");

    // Placeholders show which panels a click rewrites.
    h.status.texts = {"x", "y", "z"};
    views.outputView().selectFirstPicture();
    // Emitting the signal reaches the same handler as a user click: panel 1 gets 40x30 from the
    // file, both crop panels are reset to "---", and the page stays as it was.
    emit views.outputView().pictureClicked();
    EXPECT_EQ(h.status.texts[0], "Bildgröße : 40x30 Pixel");
    EXPECT_EQ(h.status.texts[1], "Ausschnittgröße : ---");
    EXPECT_EQ(h.status.texts[2], "Ausschnittgröße (relativ) : ---");
    EXPECT_TRUE(h.frame.activated.empty());

    // An unreadable file: the imaging message through the general error display.
    h.status.texts = {"x", "y", "z"};
    // Row 1 is b.jpg, whose bytes are no JPEG; ClearAndSelect replaces the earlier selection.
    views.outputView().selectionModel()->select(views.outputView().model()->index(1, 0),
                                                QItemSelectionModel::ClearAndSelect);
    emit views.outputView().pictureClicked();
    // A failed read gives exactly one message on the "general" channel and leaves panel 1 at its
    // placeholder.
    ASSERT_EQ(h.messages.texts_of("general").size(), 1);
    EXPECT_EQ(h.status.texts[0], "x");
}

// Pictures Qt cannot name are not silently missing: the status bar says how
// many each folder holds, and the note goes when they are renamed.
TEST(DirectoryViews, PicturesWithNamesThatAreNotUtf8AreReportedInTheStatusBar) {
#ifdef Q_OS_UNIX
    TempDir in;
    TempDir out;
    writeJpeg(in.file("a.jpg"), 20, 10);
    // Two of the three input pictures get names that are not valid UTF-8 and so are missing from
    // the listing.
    ASSERT_TRUE(test::writeByteNamed(in.path(), "b\xff.jpg", "x"));
    ASSERT_TRUE(test::writeByteNamed(in.path(), "c\xff.jpg", "x"));
    Harness h{Page::Settings};
    h.state.inDir = in.dirText();
    h.state.outDir = out.dirText();
    DirectoryViews views(h.context, ThumbnailCache());

    views.showOriginalDirectory();
    // Only a.jpg is shown; the two others are counted into the note instead.
    EXPECT_EQ(views.originalView().pictureCount(), 1);
    const QString original = "2 Bilder im Original - Verzeichnis werden nicht angezeigt, "
                             "da ihr Dateiname kein gültiges UTF-8 ist.";
    EXPECT_EQ(h.status.note, "2 Bilder nicht angezeigt (Dateiname kein gültiges UTF-8)");
    EXPECT_EQ(h.status.noteDetail, original);

    // The note adds up both folders, 2 in the original plus 1 in the output giving 3, and the
    // detail appends the output folder's sentence in the singular.
    ASSERT_TRUE(test::writeByteNamed(out.path(), "Mia\xe4.jpg", "x"));
    views.fillOutputView();
    EXPECT_EQ(h.status.note, "3 Bilder nicht angezeigt (Dateiname kein gültiges UTF-8)");
    EXPECT_EQ(h.status.noteDetail, original +
                                       " 1 Bild im Ausgabe - Verzeichnis wird nicht "
                                       "angezeigt, da sein Dateiname kein gültiges UTF-8 ist.");

    // Renamed: the refresh (F5 or the folder watcher) takes the note away.
    ASSERT_EQ(::rename(test::bytePath(in.path(), "b\xff.jpg").constData(),
                       QFile::encodeName(in.file("b.jpg")).constData()),
              0);
    ASSERT_EQ(::unlink(test::bytePath(in.path(), "c\xff.jpg").constData()), 0);
    ASSERT_EQ(::unlink(test::bytePath(out.path(), "Mia\xe4.jpg").constData()), 0);
    // After one rename and two deletions, the refresh lists a.jpg and b.jpg; the note still holds
    // the output folder's 1 until that view is filled again.
    views.refreshOriginalView();
    EXPECT_EQ(views.originalView().pictureCount(), 2);
    EXPECT_EQ(h.status.note, "1 Bild nicht angezeigt (Dateiname kein gültiges UTF-8)");
    EXPECT_EQ(h.status.noteDetail, "1 Bild im Ausgabe - Verzeichnis wird nicht angezeigt, da sein "
                                   "Dateiname kein gültiges UTF-8 ist.");
    // Filling the output view, now with no such names, empties both the note and its detail.
    views.fillOutputView();
    EXPECT_EQ(h.status.note, "");
    EXPECT_EQ(h.status.noteDetail, "");
#else
    // Only Unix file systems can hold these byte names, so other platforms skip the test.
    GTEST_SKIP() << test::kNoByteNames;
#endif
}
