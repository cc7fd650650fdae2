// The thumbnail view widget: listing, selection, cell size, thumbnails arriving.
#include "browse/thumbnailloader.h"
#include "browse/widgets/thumbnailview.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wait.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

#include <gtest/gtest.h>

using namespace triptona;
using namespace triptona::browse;
using triptona::test::TempDir;
using triptona::test::waitUntil;
using triptona::test::writeJpeg;

namespace {

// No test may write into the user's own thumbnail cache.
class PrivateCacheHome : public ::testing::Environment {
public:
    // Runs once before any test, so thumbnails go to a temporary cache dir that lives as long as
    // the environment.
    void SetUp() override { qputenv("XDG_CACHE_HOME", home_.path().toLocal8Bit()); }

private:
    QTemporaryDir home_;
};
// gtest takes ownership of the environment; the variable only lets the registration run at
// namespace scope.
const auto* const kPrivateCache = ::testing::AddGlobalTestEnvironment(new PrivateCacheHome);

// Q_OBJECT and the .moc include at the end are needed so that QDesktopServices can call the open
// slot by name.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// a.JPG, b.jpeg, c.png, folder d, folder e.jpg, plus f.jpg and a broken g.jpg.
void makeMixedFolder(const TempDir& dir) {
    writeJpeg(dir.file("a.JPG"), 600, 400);
    writeJpeg(dir.file("b.jpeg"), 64, 48);
    QImage(8, 8, QImage::Format_RGB32).save(dir.file("c.png"));
    QDir(dir.path()).mkdir("d");
    // A folder named like a picture must still stay out of the list.
    QDir(dir.path()).mkdir("e.jpg");
    writeJpeg(dir.file("f.jpg"), 300, 600);
    dir.write("g.jpg", "not a picture at all");
}

} // namespace

TEST(ThumbnailView, InactiveAndEmptyUntilFilled) {
    ThumbnailView view("thblist1");
    EXPECT_EQ(view.objectName(), "thblist1");
    EXPECT_FALSE(view.isActive());
    EXPECT_EQ(view.pictureCount(), 0);
    EXPECT_EQ(view.selectedFileName(), "");
    EXPECT_EQ(view.viewMode(), QListView::IconMode);
}

TEST(ThumbnailView, FillListsSelectsAndDeliversThumbnails) {
    TempDir dir;
    makeMixedFolder(dir);
    ThumbnailView view("thblist1");
    view.setThumbnailCache(ThumbnailCache());
    view.setThumbnailEdge(150);
    int arrived = 0;
    QObject::connect(&view, &ThumbnailView::thumbnailArrived, [&] { ++arrived; });

    EXPECT_TRUE(view.fill(dir.dirText()));
    EXPECT_TRUE(view.isActive());
    EXPECT_EQ(view.root(), dir.dirText());
    // Folders d and e.jpg are left out; broken g.jpg and upper-case extensions are listed.
    ASSERT_EQ(view.pictureCount(), 5);
    EXPECT_EQ(view.thumbnails().names(),
              (QStringList{"a.JPG", "b.jpeg", "c.png", "f.jpg", "g.jpg"}));
    EXPECT_EQ(view.selectedFileName(), "");

    view.selectFirstPicture();
    EXPECT_EQ(view.selectedFileName(), "a.JPG");
    EXPECT_EQ(view.filePath(view.selectedFileName()), dir.dirText() + "a.JPG");
    // With several selected, the first in view order counts.
    view.selectionModel()->select(view.model()->index(4, 0), QItemSelectionModel::ClearAndSelect);
    view.selectionModel()->select(view.model()->index(3, 0), QItemSelectionModel::Select);
    EXPECT_EQ(view.selectedFileName(), "f.jpg");

    ASSERT_TRUE(waitUntil([&] { return view.thumbnailsPending() == 0; }));
    // All five arrive, the failed g.jpg included.
    EXPECT_EQ(arrived, 5);
    const ThumbnailModel& m = view.thumbnails();
    for (int row : {0, 1, 2, 3})
        EXPECT_EQ(m.state(row), ThumbnailState::Ready) << row;
    // a.jpg is 600×400, so at edge 150 it becomes 150×100 logical, 300×200 pixels at ratio 2;
    // f.jpg is 300×600 and becomes 75×150.
    const qreal dpr = view.devicePixelRatioF();
    EXPECT_EQ(m.thumbnail(0).size(), QSize(150, 100) * dpr);
    EXPECT_EQ(m.thumbnail(3).deviceIndependentSize(), QSizeF(75, 150));
    // The broken picture gets the placeholder and its reason as tooltip.
    EXPECT_EQ(m.state(4), ThumbnailState::Failed);
    EXPECT_FALSE(m.data(m.index(4), Qt::ToolTipRole).toString().isEmpty());
}

TEST(ThumbnailView, MissingDirectoryKeepsThePreviousFolderAndListsItAgain) {
    TempDir dir;
    writeJpeg(dir.file("a.jpg"), 32, 32);
    ThumbnailView view("thblist1");
    view.setThumbnailCache(ThumbnailCache());
    ASSERT_TRUE(view.fill(dir.dirText()));
    ASSERT_EQ(view.pictureCount(), 1);

    // b.jpg appears after the first fill, and each rejected fill relists the kept folder, so the
    // count becomes 2.
    writeJpeg(dir.file("b.jpg"), 32, 32);
    for (const QString& text :
         {dir.path() + "/nix", QString(), QString("relative"), dir.path() + "/a.jpg"}) {
        EXPECT_FALSE(view.fill(text)) << text.toStdString();
        EXPECT_EQ(view.root(), dir.dirText());
        EXPECT_EQ(view.pictureCount(), 2);
    }
    // Never filled before: stays empty.
    ThumbnailView fresh("thblist2");
    EXPECT_FALSE(fresh.fill(dir.path() + "/nix"));
    EXPECT_EQ(fresh.pictureCount(), 0);
    EXPECT_EQ(fresh.root(), "");
}

TEST(ThumbnailView, RefillCancelsThePendingThumbnails) {
    TempDir many;
    for (int i = 0; i < 40; ++i)
        writeJpeg(many.file(QString("p%1.jpg").arg(i, 2, 10, QChar('0'))), 800, 600);
    TempDir few;
    writeJpeg(few.file("x.jpg"), 100, 80, Qt::red);
    ThumbnailView view("thblist2");
    view.setThumbnailCache(ThumbnailCache());
    int arrived = 0;
    int finished = 0;
    QObject::connect(&view, &ThumbnailView::thumbnailArrived, [&] { ++arrived; });
    QObject::connect(&view, &ThumbnailView::thumbnailsFinished, [&] { ++finished; });

    // The second fill follows at once, so most of the forty 800×600 jobs are still pending.
    view.fill(many.dirText());
    view.fill(few.dirText());
    ASSERT_TRUE(waitUntil([&] { return finished > 0; }));
    // Let stragglers of the first folder (if any) come in: none may land.
    Executor::shared().waitIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(arrived, 1);
    // A red pixel means the thumbnail shown is x.jpg's and not one left over from the first
    // folder.
    const QColor shown = view.thumbnails().thumbnail(0).toImage().pixelColor(10, 10);
    EXPECT_GT(shown.red(), 200);
    EXPECT_LT(shown.green(), 60);
}

TEST(ThumbnailView, RefillOfTheSameFolderRemakesOnlyChangedThumbnails) {
    TempDir dir;
    writeJpeg(dir.file("a.jpg"), 64, 48, Qt::red);
    writeJpeg(dir.file("b.jpg"), 64, 48, Qt::blue);
    ThumbnailView view("thblist2");
    view.setThumbnailCache(ThumbnailCache());
    QList<int> arrived;
    QObject::connect(&view, &ThumbnailView::thumbnailArrived, [&](int row) { arrived << row; });
    view.fill(dir.dirText());
    ASSERT_TRUE(waitUntil([&] { return view.thumbnailsPending() == 0; }));
    ASSERT_EQ(arrived.size(), 2);

    // b.jpg changes (other content, other time), c.jpg is new.
    writeJpeg(dir.file("b.jpg"), 48, 64, Qt::green);
    QFile b(dir.file("b.jpg"));
    ASSERT_TRUE(b.open(QIODevice::ReadWrite));
    // The time moves 60 s into the past, so it differs from the first write even though it is
    // earlier.
    ASSERT_TRUE(b.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                              QFileDevice::FileModificationTime));
    b.close();
    writeJpeg(dir.file("c.jpg"), 64, 48, Qt::yellow);
    arrived.clear();
    view.fill(dir.dirText());
    // Unchanged a.jpg is Ready straight after fill(), without waiting.
    EXPECT_EQ(view.thumbnails().state(0), ThumbnailState::Ready); // kept at once
    ASSERT_TRUE(waitUntil([&] { return view.thumbnailsPending() == 0; }));
    std::sort(arrived.begin(), arrived.end());
    // Only the changed b (row 1) and the new c (row 2) are made again.
    EXPECT_EQ(arrived, (QList<int>{1, 2}));
    EXPECT_EQ(view.thumbnails().thumbnail(1).deviceIndependentSize(), QSizeF(48, 64));

    // Another folder starts afresh.
    TempDir other;
    writeJpeg(other.file("a.jpg"), 64, 48, Qt::red);
    view.fill(other.dirText());
    // The same name in another folder is not reused and starts as Pending.
    EXPECT_EQ(view.thumbnails().state(0), ThumbnailState::Pending);
}

TEST(ThumbnailView, RefreshKeepsSelectionCurrentPictureAndScrollPosition) {
    TempDir dir;
    // The names are p10..p49, so row 30 is p40 and row 32 is p42.
    for (int i = 10; i < 50; ++i)
        writeJpeg(dir.file(QStringLiteral("p%1.jpg").arg(i)), 16, 16);
    ThumbnailView view("thblist1");
    view.setThumbnailCache(ThumbnailCache());
    view.refresh(); // nothing listed yet: nothing to do
    EXPECT_FALSE(view.isActive());
    view.setThumbnailEdge(100);
    view.resize(400, 300);
    view.show();
    view.fill(dir.dirText());
    QItemSelectionModel* selection = view.selectionModel();
    selection->setCurrentIndex(view.model()->index(30, 0), QItemSelectionModel::ClearAndSelect);
    selection->select(view.model()->index(32, 0), QItemSelectionModel::Select);
    ASSERT_EQ(view.thumbnails().nameAt(30), "p40.jpg");
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    const int scroll = view.verticalScrollBar()->value();
    ASSERT_GT(scroll, 0);

    // One picture before them comes, one after them goes.
    writeJpeg(dir.file("p00.jpg"), 16, 16);
    ASSERT_TRUE(QFile::remove(dir.file("p45.jpg")));
    view.refresh();
    EXPECT_EQ(view.pictureCount(), 40);
    QStringList selected;
    for (const QModelIndex& index : selection->selectedIndexes())
        selected << view.thumbnails().nameAt(index.row());
    selected.sort();
    EXPECT_EQ(selected, (QStringList{"p40.jpg", "p42.jpg"}));
    EXPECT_EQ(view.thumbnails().nameAt(selection->currentIndex().row()), "p40.jpg");
    EXPECT_EQ(view.verticalScrollBar()->value(), scroll);

    // The selected pictures gone: nothing selected, nothing else changes.
    ASSERT_TRUE(QFile::remove(dir.file("p40.jpg")));
    ASSERT_TRUE(QFile::remove(dir.file("p42.jpg")));
    view.refresh();
    // 40 − 2 = 38 remain, and with both selected pictures gone nothing is selected.
    EXPECT_EQ(view.pictureCount(), 38);
    EXPECT_EQ(view.selectedFileName(), "");
    EXPECT_EQ(view.root(), dir.dirText());
}

TEST(ThumbnailView, CellSizeChangesWithoutRefill) {
    TempDir dir;
    writeJpeg(dir.file("a.jpg"), 64, 64);
    writeJpeg(dir.file("b.jpg"), 64, 64);
    ThumbnailView view("thblist1");
    view.setThumbnailCache(ThumbnailCache());
    view.setThumbnailEdge(100);
    view.fill(dir.dirText());
    view.selectFirstPicture();
    const QSize small = view.gridSize();
    int resets = 0;
    QObject::connect(view.model(), &QAbstractItemModel::modelReset, [&] { ++resets; });

    // The edge grows by 200, so the grid must widen by more than 190 without a model reset or a
    // loss of the selection.
    view.setThumbnailEdge(300);
    EXPECT_EQ(view.iconSize(), QSize(300, 300));
    EXPECT_GT(view.gridSize().width(), small.width() + 190);
    EXPECT_GE(view.visualRect(view.model()->index(0, 0)).width(), 300);
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(view.selectedFileName(), "a.jpg");
}

TEST(ThumbnailView, DoubleClickOpensThePictureWithTheDesktop) {
    TempDir dir;
    // The space checks that the path survives the round trip through a file URL.
    writeJpeg(dir.file("a b.jpg"), 32, 32);
    ThumbnailView view("thblist2");
    view.setThumbnailCache(ThumbnailCache());
    view.fill(dir.dirText());
    UrlCatcher catcher;
    // File URLs go to catcher.open until the handler is unset right after, so no other test is
    // affected.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    emit view.doubleClicked(view.model()->index(0, 0));
    QDesktopServices::unsetUrlHandler("file");
    ASSERT_EQ(catcher.opened.size(), 1);
    EXPECT_EQ(catcher.opened.first().toLocalFile(), dir.dirText() + "a b.jpg");
}

#include "thumbnailview_test.moc"
