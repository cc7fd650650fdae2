// Photos that come into the original folder while the program runs, through
// the real window: they appear by themselves, on F5 and on every opening of
// the page, without a restart, a message or a page switch, and the selection
// and the thumbnails already made stay.
#include "window_fixture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::test;

namespace {

const QString kNoPictures = QStringLiteral("Keine Bilder in diesem Verzeichnis gefunden.");

// A started window with the original folder's photos, shown and active.
struct Running {
    ProgramDir dir;
    ScriptedMessages messages;
    std::unique_ptr<RecordingWindow> window;

    explicit Running(const QStringList& photos) {
        dir.writeSettings();
        for (const QString& name : photos)
            writePhoto(dir.in() + name, 320, 240);
        window = std::make_unique<RecordingWindow>(windowOptions(dir.app.path(), messages));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        EXPECT_TRUE(waitUntil([&] { return !window->state().starting; }));
    }
    browse::ThumbnailView& original() { return window->directoryViews().originalView(); }
    QStringList listed() { return original().thumbnails().names(); }
    void select(const QString& name) {
        browse::ThumbnailView& view = original();
        const int row = int(view.thumbnails().names().indexOf(name));
        ASSERT_GE(row, 0) << name.toStdString();
        view.selectionModel()->setCurrentIndex(view.model()->index(row, 0),
                                               QItemSelectionModel::ClearAndSelect);
        emit view.pictureClicked();
    }
    // Rows whose thumbnail is there (not pending, not failed), by name.
    QStringList withThumbnail() {
        QStringList names;
        for (int row = 0; row < original().thumbnails().rowCount(); ++row)
            if (original().thumbnails().state(row) == browse::ThumbnailState::Ready)
                names << original().thumbnails().nameAt(row);
        return names;
    }
    QStringList panels() {
        QStringList texts;
        for (Panel p : {Panel::Size, Panel::Selection, Panel::SelectionRelative})
            texts << window->statusPanels()->panelText(p);
        return texts;
    }
};

} // namespace

TEST(NewPhotos, PhotosCopiedIntoTheFolderAppearByThemselves) {
    Running run({"b.jpg", "d.jpg"});
    browse::ThumbnailView& view = run.original();
    ASSERT_EQ(run.window->activePage(), Page::Original);
    ASSERT_TRUE(waitUntil([&] { return view.thumbnailsPending() == 0; }));
    run.select("d.jpg");
    const QStringList panels = run.panels();
    run.messages.clear();

    // What the view shows the moment it lists the folder again, and which
    // thumbnails are made after that.
    int refills = 0;
    QStringList keptAtRefill;
    QObject::connect(&view, &browse::ThumbnailView::refilled, [&] {
        ++refills;
        keptAtRefill = run.withThumbnail();
    });
    QStringList made;
    QObject::connect(&view, &browse::ThumbnailView::thumbnailArrived,
                     [&](int row) { made << view.thumbnails().nameAt(row); });

    // Two photos copied at once, one of them sorted before the selected one.
    writePhoto(run.dir.in() + "a.jpg", 300, 200);
    writePhoto(run.dir.in() + "c.jpg", 300, 200);
    ASSERT_TRUE(waitUntil([&] { return run.listed().size() == 4; }))
        << run.listed().join(' ').toStdString();
    EXPECT_EQ(run.listed(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
    EXPECT_EQ(refills, 1); // one listing for the whole copy
    EXPECT_EQ(keptAtRefill, (QStringList{"b.jpg", "d.jpg"}));
    EXPECT_EQ(view.selectedFileName(), "d.jpg");
    EXPECT_EQ(view.currentIndex().row(), 3);
    ASSERT_TRUE(waitUntil([&] { return view.thumbnailsPending() == 0; }));
    made.sort();
    EXPECT_EQ(made, (QStringList{"a.jpg", "c.jpg"}));
    EXPECT_EQ(run.withThumbnail().size(), 4);
    EXPECT_TRUE(run.messages.shown.empty()) << run.messages.all().join('\n').toStdString();
    EXPECT_EQ(run.window->activePage(), Page::Original);
    EXPECT_EQ(run.panels(), panels);

    // While a slot page is shown as well; a photo removed goes.
    run.window->directoryViews().originalViewMenu().loadMiddleEntry()->trigger();
    ASSERT_EQ(run.window->activePage(), Page::Middle);
    ASSERT_TRUE(removeWhenFree(run.dir.in() + "a.jpg"));
    writePhoto(run.dir.in() + "e.jpg", 300, 200);
    ASSERT_TRUE(waitUntil([&] { return run.listed().contains("e.jpg"); }));
    EXPECT_EQ(run.listed(), (QStringList{"b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
    EXPECT_EQ(view.selectedFileName(), "d.jpg");
    EXPECT_EQ(run.window->activePage(), Page::Middle);
    EXPECT_TRUE(run.messages.shown.empty()) << run.messages.all().join('\n').toStdString();
}

TEST(NewPhotos, APhotoStillBeingCopiedIsShownOnceItIsComplete) {
    Running run({"a.jpg"});
    browse::ThumbnailView& view = run.original();
    ASSERT_TRUE(waitUntil([&] { return view.thumbnailsPending() == 0; }));

    // The first half of the file arrives, then, after it was listed, the rest.
    writePhoto(run.dir.photos.file("b.jpg"), 320, 240);
    const QByteArray whole = run.dir.photos.read("b.jpg");
    QFile copy(run.dir.in() + "b.jpg");
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.write(whole.left(whole.size() / 2));
    copy.flush();
    ASSERT_TRUE(waitUntil([&] {
        return run.listed().size() == 2 &&
               view.thumbnails().state(1) == browse::ThumbnailState::Failed;
    }));
    copy.write(whole.mid(whole.size() / 2));
    copy.close();
    EXPECT_TRUE(
        waitUntil([&] { return view.thumbnails().state(1) == browse::ThumbnailState::Ready; }));
    EXPECT_TRUE(run.messages.shown.empty()) << run.messages.all().join('\n').toStdString();
}

TEST(NewPhotos, F5AndEveryOpeningOfThePageListTheFolderAgain) {
    Running run({"b.jpg", "d.jpg"});
    browse::ThumbnailView& view = run.original();
    // Only the key and the page opening here, not the folder watching.
    view.setWatchesFolder(false);
    ASSERT_TRUE(waitUntil([&] { return view.thumbnailsPending() == 0; }));
    run.select("d.jpg");
    const QStringList panels = run.panels();
    run.messages.clear();

    writePhoto(run.dir.in() + "a.jpg", 300, 200);
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : run.window.get(), Qt::Key_F5);
    EXPECT_EQ(run.listed(), (QStringList{"a.jpg", "b.jpg", "d.jpg"}));
    EXPECT_EQ(view.selectedFileName(), "d.jpg");
    EXPECT_EQ(run.withThumbnail(), (QStringList{"b.jpg", "d.jpg"})); // kept, not made again
    EXPECT_EQ(run.panels(), panels);

    // F5 means nothing on a slot page; opening the original page lists again.
    run.window->activatePage(Page::Left);
    writePhoto(run.dir.in() + "c.jpg", 300, 200);
    focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : run.window.get(), Qt::Key_F5);
    EXPECT_EQ(run.listed().size(), 3);
    run.window->activatePage(Page::Original);
    EXPECT_EQ(run.listed(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "d.jpg"}));
    EXPECT_EQ(view.selectedFileName(), "d.jpg");
    EXPECT_EQ(run.panels(), panels); // the selected photo's size, as before
    EXPECT_EQ(run.window->activePage(), Page::Original);
    EXPECT_TRUE(run.messages.shown.empty()) << run.messages.all().join('\n').toStdString();
}

TEST(NewPhotos, AFolderEmptyAtTheStartFillsWithoutTheMessageAgain) {
    Running run(QStringList{});
    EXPECT_EQ(run.messages.all(), QStringList{"information: " + kNoPictures});
    const Page page = run.window->activePage();
    run.messages.clear();

    writePhoto(run.dir.in() + "a.jpg", 300, 200);
    ASSERT_TRUE(waitUntil([&] { return run.listed().size() == 1; }));
    EXPECT_EQ(run.window->activePage(), page);
    run.window->activatePage(Page::Settings);
    run.window->activatePage(Page::Original);
    EXPECT_EQ(run.listed(), QStringList{"a.jpg"});

    // Emptied again: an empty view, still no message.
    ASSERT_TRUE(removeWhenFree(run.dir.in() + "a.jpg"));
    ASSERT_TRUE(waitUntil([&] { return run.listed().isEmpty(); }));
    run.window->activatePage(Page::Settings);
    run.window->activatePage(Page::Original);
    EXPECT_TRUE(run.listed().isEmpty());
    EXPECT_TRUE(run.messages.shown.empty()) << run.messages.all().join('\n').toStdString();
    EXPECT_EQ(run.window->activePage(), Page::Original);
}
