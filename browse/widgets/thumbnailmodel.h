#pragma once
// The listed pictures of one folder and the thumbnails that have arrived for
// them. Lives on the user-interface thread.

#include <QAbstractListModel>
#include <QDateTime>
#include <QFileInfoList>
#include <QPixmap>
#include <QStringList>

#include <vector>

namespace triptona::browse {

enum class ThumbnailState { Pending, Ready, Failed };

class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Extra roles beside DisplayRole (name), DecorationRole (thumbnail, when
    // ready) and ToolTipRole (the reason, when the picture could not be read).
    enum Role { StateRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    // Replaces the list; every thumbnail starts pending, except that with
    // keepUnchanged a picture listed before with the same name, modification
    // time and length keeps the thumbnail (or placeholder) it had.
    void reset(const QFileInfoList& entries, bool keepUnchanged = false);
    // The folder the names are in, with a trailing delimiter; dragged
    // pictures are named by it.
    void setFolder(const QString& folder) { folder_ = folder; }
    const QStringList& names() const { return names_; }
    QString nameAt(int row) const { return names_.value(row); }

    void setThumbnail(int row, const QPixmap& pixmap);
    void setFailed(int row, const QString& reason);
    ThumbnailState state(int row) const;
    QPixmap thumbnail(int row) const;
    // Lets go of the thumbnails of rows outside first..last: they turn pending
    // again (shown as placeholders) until set anew. Returns how many went.
    int dropThumbnailsOutside(int first, int last);
    // Rows that hold a thumbnail pixmap now.
    int keptThumbnails() const { return kept_; }
    // The device-pixel edge the current thumbnails were made for.
    int madeForEdge() const { return madeForEdge_; }
    void setMadeForEdge(int edge) { madeForEdge_ = edge; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // Pictures can be dragged out of the view (copied, never moved): as
    // "text/uri-list" with the file URL of each, in row order.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

private:
    struct Entry {
        ThumbnailState state = ThumbnailState::Pending;
        QPixmap pixmap;
        QString reason;
        // The listing does not look at sizes and times (a folder of thousands
        // would wait for as many file queries): the file is asked when its
        // thumbnail or failure arrives, and a refill keeps that result while
        // size and modification time are still the same.
        qint64 bytes = -1;
        QDateTime modified;
    };
    // Notes the size and modification time of row's file as its result arrives.
    void stamp(int row);

    QString folder_;
    QStringList names_;
    std::vector<Entry> entries_;
    int madeForEdge_ = 0;
    int kept_ = 0;
};

} // namespace triptona::browse
