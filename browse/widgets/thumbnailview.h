#pragma once
// A folder shown as a grid of square thumbnail cells: "thblist1" (original
// directory) and "thblist2" (output directory) are two instances. Listing is
// synchronous (the count is known when fill() returns); thumbnails arrive
// later from the worker pool. F5 lists the folder again while the view is
// shown (refresh()).

#include "browse/picturelist.h"
#include "browse/thumbnailcache.h"
#include "browse/thumbnailloader.h"
#include "thumbnailmodel.h"

#include <QListView>

#include <vector>

class QFileSystemWatcher;
class QMenu;
class QTimer;

namespace triptona::browse {

class ThumbnailView : public QListView {
    Q_OBJECT
public:
    // objectName: the design name ("thblist1", "thblist2"). Uses the standard
    // thumbnail cache of the user; see setThumbnailCache().
    explicit ThumbnailView(const QString& objectName, QWidget* parent = nullptr);
    ~ThumbnailView() override;

    // Lists dir and starts its thumbnails. A text that names no directory
    // (empty or relative, isNoDirectory) or no existing folder keeps the
    // previous root, which is listed again. Returns whether dir was taken as
    // the new root. Busy cursor: the caller's (DirectoryViews does it).
    bool fill(const QString& dir);
    // Lists the folder again: new pictures appear, removed ones go, unchanged
    // ones keep their thumbnails; the selection, the current picture and the
    // scroll position stay as far as their pictures are still there.
    // Nothing before the first fill.
    void refresh();
    // Watches the listed folder: pictures added, removed or changed there
    // appear after a short pause (refresh()), and so does a picture that was
    // still being written when it was listed. Off at creation.
    void setWatchesFolder(bool watch);
    // Which pictures fill() lists: the photos to load (the default) or the
    // stored JPEGs (the output directory).
    void setListing(Listing listing) { listing_ = listing; }
    bool watchesFolder() const { return watcher_ != nullptr; }
    // The folder listed, with a trailing delimiter; empty before the first fill.
    QString root() const { return root_; }
    // False from creation until the first fill: the view shows nothing.
    bool isActive() const { return active_; }

    int pictureCount() const;
    // Pictures in the folder left out at the last fill because their names are
    // not valid UTF-8 (countUnnamedPictures).
    int unnamedPictureCount() const { return unnamed_; }
    // Clears the selection, then selects and focuses the first picture.
    void selectFirstPicture();
    // Name with extension of the first selected picture in view order; empty
    // when nothing is selected.
    QString selectedFileName() const;
    // root() joined with name.
    QString filePath(const QString& name) const;
    // The first selected picture in this view's own folder (root() joined
    // with selectedFileName()); empty when nothing is selected.
    QString selectedFilePath() const;

    // Cell edge in pixels (100..300): resizes the cells at once, keeps the list.
    void setThumbnailEdge(int edge);
    int thumbnailEdge() const { return edge_; }

    // Opened with the right mouse button (the item under the mouse is selected first).
    void setPopupMenu(QMenu* menu) { popup_ = menu; }
    QMenu* popupMenu() const { return popup_; }

    // Pictures dragged out of the view (copied, as file URLs), or not
    // (at creation). Nothing is dropped into the view either way.
    void setPicturesDraggable(bool draggable);

    // Where thumbnails are cached; ThumbnailCache() turns the cache off.
    void setThumbnailCache(const ThumbnailCache& cache);
    // What makes a thumbnail (makeThumbnail unless a test puts its own in).
    void setThumbnailMaker(ThumbnailLoader::MakeFunction make);

    // Rows (partly) on screen, first and last; last < first when none is.
    // Thumbnails are made for these first, and only rows within two
    // screenfuls of them keep their thumbnail in memory; the others are made
    // again (from the disk cache) when they come near the screen.
    int firstVisibleRow() const { return firstVisible_; }
    int lastVisibleRow() const { return lastVisible_; }

    ThumbnailModel& thumbnails() { return model_; }
    const ThumbnailModel& thumbnails() const { return model_; }
    // Thumbnails of the current list that have not arrived yet.
    int thumbnailsPending() const;

signals:
    // The list was made again from the folder (fill() or refresh()).
    void refilled();
    // The user clicked a picture (after the selection changed), or moved to
    // one with the keys.
    void pictureClicked();
    // A thumbnail or a placeholder arrived for row.
    void thumbnailArrived(int row);
    // Every thumbnail of the current list has arrived.
    void thumbnailsFinished();

protected:
    bool viewportEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // All thumbnails, or only those of rows still pending.
    void requestThumbnails(bool missingOnly);
    void onThumbnail(int index, const QImage& image, const QString& failure);
    void openPicture(const QModelIndex& index);
    void showPopup(const QPoint& pos);
    void applyCellSize();
    int devicePixelEdge() const;
    // Takes the rows now on screen: re-orders the pending thumbnails, lets go
    // of those far off screen and asks again for dropped ones coming near.
    void updateVisibleRows();
    bool nearScreen(int row) const;
    // The watcher's paths: the listed folder, and the pictures that could not
    // be read (perhaps still being copied) while they are listed.
    void updateWatchedPaths();

    // Folder watching: the watcher and the pause that gathers its reports.
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* refreshDelay_ = nullptr;

    ThumbnailModel model_;
    ThumbnailLoader* loader_;
    QMenu* popup_ = nullptr;
    QString root_;
    Listing listing_ = Listing::Originals;
    int unnamed_ = 0;
    QList<int> requestedRows_;      // row of each job of the current request
    std::vector<bool> outstanding_; // per row: a job of the current request is due
    std::vector<bool> made_;        // per row: made at the current edge, so cached
    int firstVisible_ = 0;
    int lastVisible_ = -1;
    bool rowsKnown_ = false; // the view has been on screen since the last fill
    int lastScrollValue_ = 0;
    bool active_ = false;
    int edge_ = 200;
};

} // namespace triptona::browse
