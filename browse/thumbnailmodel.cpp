/*
 * Keeps one entry per listed name (state, pixmap, failure reason) and hands them to list views
 * through roles. reset() replaces names and entries together, so both always have the same length;
 * setThumbnail() and setFailed() then change one row each and signal only the roles they affect.
 * Rows outside the list are ignored by the setters and read as Pending or empty by the getters.
 */
#include "thumbnailmodel.h"

namespace triptona::browse {

void ThumbnailModel::reset(const QStringList& names) {
    beginResetModel();
    names_ = names;
    // Each row starts from a default Entry; entries_ is indexed by row, so it must match names_ in
    // size before endResetModel() lets views read it.
    entries_.assign(static_cast<std::size_t>(names.size()), Entry{});
    endResetModel();
}

void ThumbnailModel::setThumbnail(int row, const QPixmap& pixmap) {
    if (row < 0 || row >= rowCount())
        return;
    Entry& e = entries_[static_cast<std::size_t>(row)];
    e.state = ThumbnailState::Ready;
    e.pixmap = pixmap;
    // data() shows a reason only for Failed rows, so the tooltip role is not signalled here.
    e.reason.clear();
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DecorationRole, StateRole});
}

void ThumbnailModel::setFailed(int row, const QString& reason) {
    if (row < 0 || row >= rowCount())
        return;
    Entry& e = entries_[static_cast<std::size_t>(row)];
    e.state = ThumbnailState::Failed;
    e.pixmap = QPixmap();
    e.reason = reason;
    const QModelIndex i = index(row);
    emit dataChanged(i, i, {Qt::DecorationRole, Qt::ToolTipRole, StateRole});
}

ThumbnailState ThumbnailModel::state(int row) const {
    // A row outside the list reads as Pending, the same as a row whose thumbnail has not arrived
    // yet.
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
    // Only Ready rows give a pixmap; Pending and Failed rows show no decoration.
    case Qt::DecorationRole: return e.state == ThumbnailState::Ready ? QVariant(e.pixmap) : QVariant();
    case Qt::ToolTipRole: return e.state == ThumbnailState::Failed ? QVariant(e.reason) : QVariant();
    case StateRole: return static_cast<int>(e.state);
    default: return {};
    }
}

} // namespace triptona::browse
