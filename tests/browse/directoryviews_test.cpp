// The directory views as the program drives them: click, fill, menu.
#include "browse/directoryviews.h"
#include "tests/browse/thumbnail_jobs.h"
#include "tests/support/harness.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::browse;
using triptona::test::Harness;
using triptona::test::TempDir;
using triptona::test::writeJpeg;

TEST(DirectoryViews, ViewsMenuAndHintAsDesigned) {
    Harness h{Page::Settings};
    DirectoryViews views(h.context, ThumbnailCache());
    EXPECT_EQ(views.thblist1().objectName(), "thblist1");
    EXPECT_EQ(views.thblist2().objectName(), "thblist2");
    EXPECT_EQ(views.thblist1().toolTip(), "rechte Maustaste für Optionen-Menü");
    EXPECT_EQ(views.thblist2().toolTip(), "");
    EXPECT_EQ(views.thblist1().popupMenu(), &views.AdvPopupMenu2());
    EXPECT_EQ(views.thblist2().popupMenu(), nullptr);
    EXPECT_EQ(views.thblist1().thumbnailEdge(), 200); // size 2 by default

    OriginalViewMenu& menu = views.AdvPopupMenu2();
    EXPECT_EQ(menu.objectName(), "AdvPopupMenu2");
    QStringList texts;
    for (QAction* a : menu.actions()) {
        EXPECT_FALSE(a->isSeparator());
        texts << a->text();
    }
    EXPECT_EQ(texts, (QStringList{"in linkes Teilbild laden", "in mittleres Teilbild laden",
                                  "in rechtes Teilbild laden", QString(29, '-'),
                                  "neues Kombibild anlegen"}));

    views.setSideEntriesEnabled(false);
    EXPECT_FALSE(menu.inlinkesTeilbildladen1()->isEnabled());
    EXPECT_TRUE(menu.inmittleresTeilbildladen1()->isEnabled());
    EXPECT_FALSE(menu.inrechtesTeilbildladen1()->isEnabled());
    EXPECT_TRUE(menu.divider()->isEnabled());
    EXPECT_TRUE(menu.neuesKombibildanlegen1()->isEnabled());
    views.setSideEntriesEnabled(true);
    EXPECT_TRUE(menu.inlinkesTeilbildladen1()->isEnabled());
    EXPECT_TRUE(menu.inrechtesTeilbildladen1()->isEnabled());

    views.setThumbnailEdge(300);
    EXPECT_EQ(views.thblist1().thumbnailEdge(), 300);
    EXPECT_EQ(views.thblist2().thumbnailEdge(), 300);
}

TEST(DirectoryViews, FillShowsTheBusyCursorOnlyWhileListing) {
    TempDir in;
    writeJpeg(in.file("a.jpg"), 20, 10);
    Harness h{Page::Settings};
    h.state.InDir = in.dirText();
    h.state.OutDir = in.dirText();
    DirectoryViews views(h.context, ThumbnailCache());
    EXPECT_EQ(views.fillOriginalView(), 1);
    EXPECT_EQ(views.fillOutputView(), 1);
    EXPECT_EQ(h.frame.busyCount, 2);
    EXPECT_FALSE(h.frame.busy);
    EXPECT_EQ(views.thblist2().selectedFileName(), ""); // the output view selects nothing
}

TEST(DirectoryViews, AfterAChangeOfTheOriginalDirectory) {
    TempDir withPictures;
    writeJpeg(withPictures.file("b.jpg"), 20, 10);
    writeJpeg(withPictures.file("a.jpg"), 20, 10);
    TempDir without;
    writeJpeg(without.file("x.jpeg"), 20, 10);
    Harness h{Page::Settings};
    DirectoryViews views(h.context, ThumbnailCache());

    // No pictures: the message, no page switch.
    h.state.InDir = without.dirText();
    views.showOriginalDirectory();
    EXPECT_EQ(h.messages.all(),
              QStringList{"information: Keine Bilder in diesem Verzeichnis gefunden."});
    EXPECT_TRUE(h.frame.activated.empty());

    // Pictures: the original page, first picture selected, panel 1 untouched.
    h.messages.clear();
    h.state.InDir = withPictures.dirText();
    views.showOriginalDirectory();
    EXPECT_TRUE(h.messages.all().isEmpty());
    EXPECT_EQ(h.frame.activated, std::vector<Page>{Page::Original});
    EXPECT_EQ(views.thblist1().selectedFileName(), "a.jpg");
    EXPECT_EQ(h.status.texts[0], "Bildgröße : ");
}

TEST(DirectoryViews, PictureClickShowsTheSizeFromTheHeader) {
    TempDir out;
    writeJpeg(out.file("a.jpg"), 40, 30);
    out.write("b.jpg", "broken");
    Harness h{Page::Settings};
    h.state.OutDir = out.dirText();
    DirectoryViews views(h.context, ThumbnailCache());
    views.fillOutputView();

    // Nothing selected: nothing happens.
    views.thblist2Click();
    EXPECT_EQ(h.status.texts[0], "Bildgröße : ");

    h.status.texts = {"x", "y", "z"};
    views.thblist2().selectFirstPicture();
    emit views.thblist2().pictureClicked();
    EXPECT_EQ(h.status.texts[0], "Bildgröße : 40x30 Pixel");
    EXPECT_EQ(h.status.texts[1], "Ausschnittgröße : ---");
    EXPECT_EQ(h.status.texts[2], "Ausschnittgröße (relativ) : ---");
    EXPECT_TRUE(h.frame.activated.empty());

    // An unreadable file: the imaging message through the general error display.
    h.status.texts = {"x", "y", "z"};
    views.thblist2().selectionModel()->select(views.thblist2().model()->index(1, 0),
                                              QItemSelectionModel::ClearAndSelect);
    emit views.thblist2().pictureClicked();
    ASSERT_EQ(h.messages.texts_of("general").size(), 1);
    EXPECT_EQ(h.status.texts[0], "x");
}
