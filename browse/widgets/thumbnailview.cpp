/*
 * Shows one folder as an icon-mode grid. fill() lists the pictures into a ThumbnailModel and asks
 * a ThumbnailLoader for thumbnails; replies come back through onThumbnail by job index, which
 * requestedRows_ maps to rows. updateVisibleRows(), run on scroll, resize and show, finds the rows
 * on screen. It lets go of thumbnails beyond two screenfuls, requests pending ones coming near,
 * and tells the loader which rows to hurry. The per-row vectors outstanding_ and made_ are
 * reassigned to the model's row count on each fill and request. An optional folder watcher calls
 * refresh() after a pause.
 */
#include "thumbnailview.h"

#include "browse/picturelist.h"

#include "core/workspace.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <ranges>

namespace triptona::browse {

namespace {

// Padding in pixels around the square and the name; sizeHint and paint must use the same value.
constexpr int kPad = 4;

// Pause after the last report of the folder watcher before the folder is
// listed again: a copy of many photos is listed once, not once per file.
constexpr int kWatchPauseMs = 400;

// One cell: the thumbnail centred in an edge x edge square, the name below.
class ThumbnailDelegate : public QStyledItemDelegate {
public:
    // QObject parenting needs a non-const view, hence the const_cast; the delegate itself only
    // reads the view.
    explicit ThumbnailDelegate(const ThumbnailView* view)
        : QStyledItemDelegate(const_cast<ThumbnailView*>(view)), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        const int edge = view_->thumbnailEdge();
        // For example, edge 200 and font height 16 give 208 x 228: one pad on each side, plus pads
        // above the square, between square and name, and below the name.
        return {edge + 2 * kPad, edge + 3 * kPad + option.fontMetrics.height()};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Saved and restored so pens and render hints set here do not carry over to the next cell.
        painter->save();
        const int edge = view_->thumbnailEdge();
        const QRect cell = option.rect;
        // The square is centred horizontally one pad below the cell top, and the name row starts
        // one pad below the square.
        const QRect square(cell.x() + (cell.width() - edge) / 2, cell.y() + kPad, edge, edge);
        const QRect text(cell.x() + kPad, square.bottom() + 1 + kPad, cell.width() - 2 * kPad,
                         option.fontMetrics.height());
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        if (selected) {
            QColor back = pal.color(QPalette::Highlight);
            back.setAlpha(90);
            painter->fillRect(cell.adjusted(1, 1, -1, -1), back);
        }

        const auto state =
            static_cast<ThumbnailState>(index.data(ThumbnailModel::StateRole).toInt());
        if (state == ThumbnailState::Ready) {
            const QPixmap pixmap = qvariant_cast<QPixmap>(index.data(Qt::DecorationRole));
            // The device-independent size lets a pixmap made at ratio 2 cover the same logical
            // area. Only pixmaps larger than the square are scaled down; for example, 200x150 in a
            // 100 edge becomes 100x75, drawn 12.5 px below the square's top.
            QSizeF size = pixmap.deviceIndependentSize();
            if (size.width() > edge || size.height() > edge)
                size.scale(edge, edge, Qt::KeepAspectRatio);
            const QRectF target(square.x() + (edge - size.width()) / 2,
                                square.y() + (edge - size.height()) / 2, size.width(),
                                size.height());
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(target, pixmap, QRectF(pixmap.rect()));
        } else if (state == ThumbnailState::Failed) {
            paintBroken(painter, square, pal);
        } else {
            // Pending: a dashed frame inset by an eighth of the edge on each side.
            painter->setPen(QPen(pal.color(QPalette::Mid), 1, Qt::DashLine));
            painter->drawRect(square.adjusted(edge / 8, edge / 8, -edge / 8, -edge / 8));
        }

        // The highlight is translucent, so the normal text colour stays readable.
        painter->setPen(pal.color(QPalette::Text));
        // Eliding in the middle keeps the start and the extension of long names visible.
        const QString name = option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideMiddle, text.width());
        painter->drawText(text, Qt::AlignHCenter | Qt::AlignVCenter, name);
        // The focus frame is drawn only while the view itself has keyboard focus.
        if (option.state & QStyle::State_HasFocus && view_->hasFocus()) {
            painter->setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
            painter->drawRect(cell.adjusted(1, 1, -2, -2));
        }
        painter->restore();
    }

private:
    // A picture that could not be read: a framed card with a red cross.
    static void paintBroken(QPainter* painter, const QRect& square, const QPalette& pal) {
        // The card is inset by a fifth of the square on each side, and the cross by a quarter of
        // the card. The pen is card width / 20, but at least 2 px.
        const int inset = square.width() / 5;
        const QRect card = square.adjusted(inset, inset, -inset, -inset);
        painter->fillRect(card, pal.color(QPalette::Base).darker(108));
        painter->setPen(QPen(pal.color(QPalette::Dark), 1));
        painter->drawRect(card.adjusted(0, 0, -1, -1));
        painter->setRenderHint(QPainter::Antialiasing);
        const int m = card.width() / 4;
        painter->setPen(
            QPen(QColor(200, 30, 30), std::max(2, card.width() / 20), Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(card.topLeft() + QPoint(m, m), card.bottomRight() - QPoint(m, m));
        painter->drawLine(card.topRight() + QPoint(-m, m), card.bottomLeft() + QPoint(m, -m));
    }

    const ThumbnailView* view_;
};

// A directory text the view accepts as its new root.
bool isExistingDirectory(const QString& dir) {
    // isNoDirectory is checked first, so texts it rejects never reach the file system query.
    return !isNoDirectory(dir) && QFileInfo(dir).isDir();
}

} // namespace

// The model and loader are both owned by this view, so they live exactly as long as it does.
ThumbnailView::ThumbnailView(const QString& objectName, QWidget* parent)
    : QListView(parent), model_(this), loader_(new ThumbnailLoader(this)) {
    setObjectName(objectName);
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setWrapping(true);
    // Every cell has the same size, so the view can size all cells from one.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new ThumbnailDelegate(this));
    setModel(&model_);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The user's standard cache is used until setThumbnailCache replaces it.
    loader_->setCache(ThumbnailCache::standard());
    // Sets the icon and grid size for the default edge before anything is listed.
    applyCellSize();

    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit pictureClicked();
    });
    // A double-click opens the file with the desktop's default application.
    connect(this, &QListView::doubleClicked, this, &ThumbnailView::openPicture);
    connect(this, &QWidget::customContextMenuRequested, this, &ThumbnailView::showPopup);
    connect(loader_, &ThumbnailLoader::thumbnailReady, this, &ThumbnailView::onThumbnail);
    connect(loader_, &ThumbnailLoader::finished, this, &ThumbnailView::thumbnailsFinished);
    // rangeChanged comes after a new layout, valueChanged with every scroll or jump.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &ThumbnailView::updateVisibleRows);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &ThumbnailView::updateVisibleRows);

    // F5 lists the folder again; the key works only while the view is shown.
    auto* refreshKey = new QAction(this);
    refreshKey->setShortcut(QKeySequence(Qt::Key_F5));
    refreshKey->setShortcutContext(Qt::WindowShortcut);
    connect(refreshKey, &QAction::triggered, this, &ThumbnailView::refresh);
    addAction(refreshKey);
}

ThumbnailView::~ThumbnailView() = default;

void ThumbnailView::setPicturesDraggable(bool draggable) {
    // Set after setMovement(Static), which turns dragging off; nothing is
    // ever dropped into the view.
    setDragDropMode(draggable ? QAbstractItemView::DragOnly : QAbstractItemView::NoDragDrop);
    // Drags offer a copy, matching the model's supportedDragActions.
    setDefaultDropAction(Qt::CopyAction);
}

void ThumbnailView::setThumbnailCache(const ThumbnailCache& cache) { loader_->setCache(cache); }

void ThumbnailView::setThumbnailMaker(ThumbnailLoader::MakeFunction make) {
    loader_->setMakeFunction(std::move(make));
}

bool ThumbnailView::fill(const QString& dir) {
    // Jobs of the previous list are cancelled before the list changes.
    loader_->cancel();
    const bool taken = isExistingDirectory(dir);
    const QString previous = root_;
    // A rejected dir leaves root_ unchanged, so the previous folder, or none, is listed again.
    if (taken)
        root_ = QDir(dir).absolutePath() + QLatin1Char('/');
    active_ = true;
    // Listing the same folder again keeps the thumbnails of unchanged
    // pictures, so a refill does not flash placeholders.
    const bool sameFolder =
        !root_.isEmpty() && root_ == previous && model_.madeForEdge() == devicePixelEdge();
    model_.setFolder(root_);
    model_.reset(root_.isEmpty() ? QFileInfoList() : listPictureEntries(root_, listing_),
                 sameFolder);
    unnamed_ = root_.isEmpty() ? 0 : countUnnamedPictures(root_, listing_);
    // Nothing of the new list has been made at this edge yet.
    made_.assign(static_cast<std::size_t>(model_.rowCount()), false);
    // Until updateVisibleRows runs, nearScreen treats every row as near.
    rowsKnown_ = false;
    // When keeping thumbnails, only rows still pending are requested.
    requestThumbnails(sameFolder);
    updateVisibleRows();
    updateWatchedPaths();
    emit refilled();
    return taken;
}

void ThumbnailView::refresh() {
    if (!active_ || root_.isEmpty())
        return;
    // Names rather than rows are remembered, because rows shift when files are added or removed.
    QSet<QString> selected;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        selected.insert(model_.nameAt(index.row()));
    const QString current =
        currentIndex().isValid() ? model_.nameAt(currentIndex().row()) : QString();
    const int scroll = verticalScrollBar()->value();

    fill(root_);

    QItemSelection selection;
    for (int row = 0; row < model_.rowCount(); ++row) {
        const QString& name = model_.names().at(row);
        if (name == current)
            selectionModel()->setCurrentIndex(model_.index(row), QItemSelectionModel::NoUpdate);
        if (selected.contains(name))
            selection.select(model_.index(row), model_.index(row));
    }
    // Replaces the selection the model reset left; names no longer listed simply drop out.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    // The new list is laid out at once so the old scroll position can be taken up.
    executeDelayedItemsLayout();
    verticalScrollBar()->setValue(scroll);
}

void ThumbnailView::setWatchesFolder(bool watch) {
    if (watch == watchesFolder())
        return;
    // Watcher and timer are always deleted and created together, so watchesFolder() reflects both.
    if (!watch) {
        delete watcher_;
        watcher_ = nullptr;
        delete refreshDelay_;
        refreshDelay_ = nullptr;
        return;
    }
    watcher_ = new QFileSystemWatcher(this);
    refreshDelay_ = new QTimer(this);
    refreshDelay_->setSingleShot(true);
    refreshDelay_->setInterval(kWatchPauseMs);
    connect(refreshDelay_, &QTimer::timeout, this, &ThumbnailView::refresh);
    // Each report restarts the single-shot timer, so refresh() runs once, 400 ms after the last
    // report.
    const auto changed = [this] { refreshDelay_->start(); };
    connect(watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    updateWatchedPaths();
}

void ThumbnailView::updateWatchedPaths() {
    if (!watcher_)
        return;
    // Paths both wanted and watched stay, watched paths no longer wanted are removed, and wanted
    // paths not yet watched are added.
    QSet<QString> wanted;
    if (!root_.isEmpty())
        wanted.insert(QDir(root_).absolutePath());
    for (int row = 0; row < model_.rowCount(); ++row)
        if (model_.state(row) == ThumbnailState::Failed)
            wanted.insert(root_ + model_.nameAt(row));
    const QStringList watched = watcher_->directories() + watcher_->files();
    QStringList gone;
    for (const QString& path : watched)
        if (!wanted.remove(path))
            gone << path;
    if (!gone.isEmpty())
        watcher_->removePaths(gone);
    if (!wanted.isEmpty())
        watcher_->addPaths(QStringList(wanted.cbegin(), wanted.cend()));
}

int ThumbnailView::pictureCount() const { return model_.rowCount(); }

void ThumbnailView::selectFirstPicture() {
    clearSelection();
    if (pictureCount() == 0)
        return;
    const QModelIndex first = model_.index(0);
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
    scrollTo(first);
}

QString ThumbnailView::selectedFileName() const {
    int first = -1;
    // The lowest selected row wins, not the row selected first.
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        if (first < 0 || index.row() < first)
            first = index.row();
    return first < 0 ? QString() : model_.nameAt(first);
}

QString ThumbnailView::filePath(const QString& name) const { return root_ + name; }

QString ThumbnailView::selectedFilePath() const {
    const QString name = selectedFileName();
    return name.isEmpty() ? QString() : filePath(name);
}

void ThumbnailView::setThumbnailEdge(int edge) {
    if (edge == edge_)
        return;
    edge_ = edge;
    applyCellSize();
    // Sharper thumbnails for larger cells; the list itself stays as it is.
    if (active_ && devicePixelEdge() > model_.madeForEdge()) {
        made_.assign(static_cast<std::size_t>(model_.rowCount()), false);
        requestThumbnails(false);
        updateVisibleRows();
    }
}

int ThumbnailView::thumbnailsPending() const { return loader_->pending(); }

int ThumbnailView::devicePixelEdge() const {
    // Rounded up; for example, edge 150 at ratio 1.25 gives 187.5, which becomes 188.
    return static_cast<int>(std::ceil(edge_ * devicePixelRatioF()));
}

void ThumbnailView::applyCellSize() {
    const int text = fontMetrics().height();
    setIconSize(QSize(edge_, edge_));
    // The grid is 8 px larger than the delegate's sizeHint each way, which spaces the cells apart.
    setGridSize(QSize(edge_ + 2 * kPad + 8, edge_ + 3 * kPad + text + 8));
    doItemsLayout();
    viewport()->update();
}

void ThumbnailView::requestThumbnails(bool missingOnly) {
    QStringList paths;
    // The loader's job indices are positions in paths; requestedRows_ maps them back to rows and
    // is rebuilt for each request.
    requestedRows_.clear();
    outstanding_.assign(static_cast<std::size_t>(model_.rowCount()), false);
    for (int row = 0; row < model_.rowCount(); ++row) {
        // A dropped thumbnail far off screen is made again only when it comes near.
        if (missingOnly && (model_.state(row) != ThumbnailState::Pending ||
                            (made_[static_cast<std::size_t>(row)] && !nearScreen(row))))
            continue;
        paths << root_ + model_.nameAt(row);
        requestedRows_ << row;
        outstanding_[static_cast<std::size_t>(row)] = true;
    }
    // Recorded even when nothing is requested, so a later refill compares against this edge.
    model_.setMadeForEdge(devicePixelEdge());
    loader_->request(paths, devicePixelEdge(), requestedRows_);
    // Before the first visible-row pass there are no rows to favour.
    if (rowsKnown_)
        loader_->prioritise(firstVisible_, lastVisible_, 0);
    // With nothing requested, finished is signalled here directly.
    if (paths.isEmpty())
        emit thumbnailsFinished();
}

void ThumbnailView::onThumbnail(int index, const QImage& image, const QString& failure) {
    // Indices outside the current request map to -1 and are ignored.
    const int row = requestedRows_.value(index, -1);
    if (row < 0)
        return;
    outstanding_[static_cast<std::size_t>(row)] = false;
    made_[static_cast<std::size_t>(row)] = true;
    // A null image means the picture could not be made; failure holds the reason.
    if (image.isNull()) {
        model_.setFailed(row, failure);
        // Perhaps still being copied: its next change lists the folder again.
        const QString path = root_ + model_.nameAt(row);
        if (watcher_ && !watcher_->files().contains(path))
            watcher_->addPath(path);
    } else if (nearScreen(row)) {
        QPixmap pixmap = QPixmap::fromImage(image);
        // Tells the delegate's deviceIndependentSize the logical size the pixmap covers.
        pixmap.setDevicePixelRatio(devicePixelRatioF());
        model_.setThumbnail(row, pixmap);
    }
    // Emitted for every mapped reply, including discarded ones.
    emit thumbnailArrived(row);
}

bool ThumbnailView::nearScreen(int row) const {
    if (!rowsKnown_)
        return true;
    const int span = std::max(1, lastVisible_ - firstVisible_ + 1);
    // For example, with rows 10..19 visible the span is 10, so rows -10..39 count as near.
    return row >= firstVisible_ - 2 * span && row <= lastVisible_ + 2 * span;
}

void ThumbnailView::updateVisibleRows() {
    const int count = model_.rowCount();
    // Hidden (another page is shown): keep what was on screen last.
    if (!isVisible() || count == 0)
        return;
    // Cells stand in row order, left to right and top to bottom.
    const auto rows = std::views::iota(0, count);
    const int height = viewport()->height();
    // Binary searches that rely on cells standing in row order. first is the first row not wholly
    // above the viewport, and end is the first row starting below it.
    const int first = *std::ranges::partition_point(
        rows, [&](int row) { return visualRect(model_.index(row)).bottom() < 0; });
    const int end = *std::ranges::partition_point(
        rows, [&](int row) { return visualRect(model_.index(row)).top() < height; });
    const int scroll = verticalScrollBar()->value();
    // +1 when scrolled down, -1 when scrolled up, 0 when unchanged.
    const int direction = (scroll > lastScrollValue_) - (scroll < lastScrollValue_);
    lastScrollValue_ = scroll;
    firstVisible_ = first;
    // If no row is visible, end is not above first, so lastVisible_ becomes first - 1.
    lastVisible_ = std::max(first, end) - 1;
    rowsKnown_ = true;
    if (lastVisible_ < firstVisible_)
        return;

    const int span = lastVisible_ - firstVisible_ + 1;
    model_.dropThumbnailsOutside(firstVisible_ - 2 * span, lastVisible_ + 2 * span);
    bool missingNear = false;
    // The near range is clamped to the list before looking for gaps.
    for (int row = std::max(0, firstVisible_ - 2 * span);
         row < std::min(count, lastVisible_ + 2 * span + 1); ++row)
        if (model_.state(row) == ThumbnailState::Pending &&
            !outstanding_[static_cast<std::size_t>(row)])
            missingNear = true;
    // Asks again only when a near pending row has no job due, so ordinary scrolling does not
    // resubmit.
    if (missingNear)
        requestThumbnails(true);
    // The direction lets the loader favour rows in the direction of scrolling.
    loader_->prioritise(firstVisible_, lastVisible_, direction);
}

void ThumbnailView::keyPressEvent(QKeyEvent* event) {
    // Kept as a persistent index, so it can be compared with the current index after the base
    // handler moves it.
    const QPersistentModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    // A picture reached with the arrow keys, Home, End or the page keys is
    // the selected one as much as a clicked one.
    if (currentIndex().isValid() && currentIndex() != before)
        emit pictureClicked();
}

void ThumbnailView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    updateVisibleRows();
}

void ThumbnailView::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    updateVisibleRows();
}

void ThumbnailView::openPicture(const QModelIndex& index) {
    if (!index.isValid())
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(filePath(model_.nameAt(index.row()))));
}

void ThumbnailView::showPopup(const QPoint& pos) {
    // Without a menu, a right-click does nothing.
    if (popup_)
        popup_->popup(viewport()->mapToGlobal(pos));
}

bool ThumbnailView::viewportEvent(QEvent* event) {
    // Items without a tooltip of their own show the view's hint.
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        // Returning true marks the tooltip event handled, so the view's own hint, or none, is all
        // that shows.
        if (!index.isValid() || index.data(Qt::ToolTipRole).toString().isEmpty()) {
            if (toolTip().isEmpty())
                QToolTip::hideText();
            else
                QToolTip::showText(help->globalPos(), toolTip(), viewport());
            return true;
        }
    }
    return QListView::viewportEvent(event);
}

} // namespace triptona::browse
