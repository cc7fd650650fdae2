/*
 * Keeps two parallel per-row lists, names_ and entries_, that always have the same length. reset()
 * rebuilds both inside a model reset, and setThumbnail() and setFailed() fill an entry as results
 * arrive, stamping the file's size and time. dropThumbnailsOutside() turns far rows back to
 * pending. kept_ counts Ready entries, and every state change adjusts it. data() turns an entry
 * into display roles, and mimeData() names dragged rows as folder_ plus name, so setFolder must be
 * called before dragging means anything.
 */
#include "thumbnailmodel.h"

#include <QHash>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace triptona::browse {

void ThumbnailModel::reset(const QFileInfoList& entries, bool keepUnchanged) {
    // Results to carry over, keyed by file name; pending entries are left out because they equal a
    // fresh Entry anyway.
    QHash<QString, Entry> before;
    if (keepUnchanged) {
        for (int row = 0; row < rowCount(); ++row) {
            // Read before beginResetModel, since the old rows are cleared just below.
            const Entry& e = entries_[static_cast<std::size_t>(row)];
            if (e.state != ThumbnailState::Pending)
                before.insert(names_.at(row), e);
        }
    }
    beginResetModel();
    names_.clear();
    entries_.clear();
    entries_.reserve(static_cast<std::size_t>(entries.size()));
    for (const QFileInfo& info : entries) {
        names_ << info.fileName();
        Entry fresh;
        // A result is reused only if name, byte count and modification time all match. For
        // example, a file rewritten under the same name but 10 bytes longer starts pending again.
        const auto old = before.constFind(names_.constLast());
        if (old != before.constEnd() && old->bytes == info.size() &&
            old->modified == info.lastModified())
            fresh = *old;
        entries_.push_back(std::move(fresh));
    }
    // Recounted from scratch because carried-over entries may be Ready; carried Failed entries do
    // not count.
    kept_ = static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return e.state == ThumbnailState::Ready;
    }));
    endResetModel();
}

void ThumbnailModel::setThumbnail(int row, const QPixmap& pixmap) {
    if (row < 0 || row >= rowCount())
        return;
    Entry& e = entries_[static_cast<std::size_t>(row)];
    // Only a change into Ready counts, so setting the same row twice does not count it twice.
    if (e.state != ThumbnailState::Ready)
        ++kept_;
    e.state = ThumbnailState::Ready;
    e.pixmap = pixmap;
    e.reason.clear();
    stamp(row);
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DecorationRole, StateRole});
}

void ThumbnailModel::setFailed(int row, const QString& reason) {
    if (row < 0 || row >= rowCount())
        return;
    Entry& e = entries_[static_cast<std::size_t>(row)];
    // Leaving Ready gives its count back; a Failed or Pending row was never counted.
    if (e.state == ThumbnailState::Ready)
        --kept_;
    e.state = ThumbnailState::Failed;
    e.pixmap = QPixmap();
    e.reason = reason;
    stamp(row);
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DecorationRole, Qt::ToolTipRole, StateRole});
}

void ThumbnailModel::stamp(int row) {
    // folder_ must end with a delimiter, since the name is appended directly. The size and time
    // are those of the file when the result arrives.
    const QFileInfo now(folder_ + names_.at(row));
    Entry& e = entries_[static_cast<std::size_t>(row)];
    e.bytes = now.size();
    e.modified = now.lastModified();
}

int ThumbnailModel::dropThumbnailsOutside(int first, int last) {
    int dropped = 0;
    for (int row = 0; row < rowCount(); ++row) {
        Entry& e = entries_[static_cast<std::size_t>(row)];
        // Rows inside the range stay, and so do rows that are pending or failed; failed rows keep
        // their reason.
        if ((row >= first && row <= last) || e.state != ThumbnailState::Ready)
            continue;
        e.state = ThumbnailState::Pending;
        e.pixmap = QPixmap();
        ++dropped;
        const QModelIndex i = index(row);
        emit dataChanged(i, i, {Qt::DecorationRole, StateRole});
    }
    // kept_ is lowered once for all rows dropped; only Ready rows were counted.
    kept_ -= dropped;
    return dropped;
}

// Out-of-range rows read as Pending, the same as a fresh entry.
ThumbnailState ThumbnailModel::state(int row) const {
    if (row < 0 || row >= rowCount())
        return ThumbnailState::Pending;
    return entries_[static_cast<std::size_t>(row)].state;
}

QPixmap ThumbnailModel::thumbnail(int row) const {
    if (row < 0 || row >= rowCount())
        return {};
    return entries_[static_cast<std::size_t>(row)].pixmap;
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(names_.size());
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Entry& e = entries_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: return names_.at(index.row());
    case Qt::DecorationRole:
        return e.state == ThumbnailState::Ready ? QVariant(e.pixmap) : QVariant();
    case Qt::ToolTipRole:
        return e.state == ThumbnailState::Failed ? QVariant(e.reason) : QVariant();
    case StateRole: return static_cast<int>(e.state);
    default: return {};
    }
}

Qt::ItemFlags ThumbnailModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList ThumbnailModel::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

QMimeData* ThumbnailModel::mimeData(const QModelIndexList& indexes) const {
    // Duplicate rows are removed and the rest sorted, so each file appears once and in row order,
    // whatever order the view passes the indexes in.
    QList<int> rows;
    for (const QModelIndex& index : indexes)
        if (index.isValid() && index.row() < rowCount() && !rows.contains(index.row()))
            rows << index.row();
    std::sort(rows.begin(), rows.end());
    QList<QUrl> urls;
    for (int row : rows)
        urls << QUrl::fromLocalFile(folder_ + names_.at(row));
    // The drag that asked for the data takes ownership of the returned object.
    auto* data = new QMimeData;
    data->setUrls(urls);
    return data;
}

} // namespace triptona::browse
