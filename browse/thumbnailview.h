#pragma once
// A folder shown as a grid of square thumbnail cells: "thblist1" (original
// directory) and "thblist2" (output directory) are two instances. Listing is
// synchronous (the count is known when fill() returns); thumbnails arrive
// later from the worker pool.

#include "thumbnailcache.h"
#include "thumbnailmodel.h"

#include <QListView>

class QMenu;

namespace triptona::browse {

class ThumbnailLoader;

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
    // The folder listed, with a trailing delimiter; empty before the first fill.
    QString root() const { return root_; }
    // False from creation until the first fill: the view shows nothing.
    bool isActive() const { return active_; }

    int pictureCount() const;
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

    ThumbnailModel& thumbnails() { return model_; }
    const ThumbnailModel& thumbnails() const { return model_; }
    // Thumbnails of the current list that have not arrived yet.
    int thumbnailsPending() const;

signals:
    // The user clicked a picture (after the selection changed).
    void pictureClicked();
    // A thumbnail or a placeholder arrived for row.
    void thumbnailArrived(int row);
    // Every thumbnail of the current list has arrived.
    void thumbnailsFinished();

protected:
    bool viewportEvent(QEvent* event) override;

private:
    // All thumbnails, or only those of rows still pending.
    void requestThumbnails(bool missingOnly);
    void onThumbnail(int index, const QImage& image, const QString& failure);
    void openPicture(const QModelIndex& index);
    void showPopup(const QPoint& pos);
    void applyCellSize();
    int devicePixelEdge() const;

    ThumbnailModel model_;
    ThumbnailLoader* loader_;
    QMenu* popup_ = nullptr;
    QString root_;
    QList<int> requestedRows_; // row of each job of the current request
    bool active_ = false;
    int edge_ = 200;
};

} // namespace triptona::browse
