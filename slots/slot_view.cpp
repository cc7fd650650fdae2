/*
 * Shows one slot's picture in a scroll area, scaled by a percentage, and turns left-button drags
 * into panning or a rubber-band rectangle depending on the control mode. Picture changes and scale
 * changes both invalidate a cached scaled copy and reset the scroll bar ranges. Painting rebuilds
 * that copy on demand or, when it would be too large, scales the picture in the painter instead.
 * Every mouse position handed out through signals is in scaled-content coordinates, that is, the
 * viewport position plus the scroll offset.
 */
#include "slot_view.h"

#include "crop.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace triptona::subimages {

namespace {
// Above this many pixels the scaled picture is not kept as a copy; the
// visible part is scaled while painting instead (only reachable through a
// large explicit scale, never through the fit).
constexpr qint64 kMaxDisplayPixels = qint64(64) << 20;
} // namespace

// Returns a null image for a null source or an empty target size, so callers get nothing to draw.
// The aspect ratio is not kept because the size already comes from one scale factor applied to
// both axes.
QImage scaledForDisplay(const QImage& source, QSize size) {
    if (source.isNull() || size.isEmpty())
        return {};
    // Qt's smooth filter averages whole areas when reducing and is vectorised;
    // measured on a 20-megapixel photo it beat a hand-written block average
    // followed by a smooth rest by a factor of two.
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

SlotView::SlotView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Mouse tracking makes moves arrive without a pressed button, so mouseMoved is emitted on
    // every hover as well as during drags.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // The paint event fills the whole viewport with white before drawing, so Qt need not clear it
    // first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    updateCursor();
}

SlotView::~SlotView() = default;

Status SlotView::loadFile(const QString& path) {
    auto decoded = imaging::decode(path);
    // The viewport is repainted whether the decode succeeded or not; on a failure or an empty
    // picture the shown picture stays unchanged.
    viewport()->update();
    if (!decoded.ok())
        return decoded.error();
    if (decoded->isEmpty())
        return Error{imaging::kEmptyImageMessage};
    replacePicture(std::move(decoded).value());
    return {};
}

void SlotView::fitToView() {
    if (!hasPicture())
        return;
    scalePercent_ = fitScalePercent(maximumViewportSize(), pictureSize());
    scaleChanged();
}

void SlotView::setScale(float percent) {
    scalePercent_ = clampScalePercent(percent);
    scaleChanged();
}

void SlotView::setControlMode(ControlMode mode) {
    if (mode == mode_)
        return;
    mode_ = mode;
    // A mode change ends a drag that the old mode had begun.
    if (bandActive_) {
        bandActive_ = false;
        viewport()->update();
    }
    panning_ = false;
    updateCursor();
}

void SlotView::clearPicture() {
    picture_ = imaging::Picture();
    pictureChanged();
}

void SlotView::replacePicture(imaging::Picture picture) {
    picture_ = std::move(picture);
    pictureChanged();
}

Status SlotView::rotate(double degrees) {
    if (!hasPicture())
        return Error{imaging::kEmptyImageMessage};
    auto turned = imaging::rotate(picture_, degrees);
    if (!turned.ok())
        return turned.error();
    replacePicture(std::move(turned).value());
    return {};
}

Result<imaging::Picture> SlotView::copyRect(int width, int height, int left, int top, int right,
                                            int bottom) const {
    if (!hasPicture())
        return Error{imaging::kEmptyImageMessage};
    return imaging::copyRect(picture_, width, height, left, top, right, bottom);
}

Status SlotView::writeJpeg(const QString& path) const {
    return writeSlotJpeg(picture_, path);
}

QSize SlotView::scaledSize() const {
    if (!hasPicture())
        return {};
    // Each side is rounded and kept at least one pixel: 4000×3000 at 25 % gives 1000×750, while a
    // 3-pixel side at 10 % rounds to 0 and becomes 1.
    const double s = double(scalePercent_) / 100.0;
    return QSize(std::max(1, int(std::lround(picture_.width() * s))),
                 std::max(1, int(std::lround(picture_.height() * s))));
}

// The copy is rebuilt only after pictureChanged or scaleChanged cleared displayValid_.
// paintDirect_ is set here and read by paintEvent, so this must run before each paint uses it.
const QImage& SlotView::ensureDisplayCopy() {
    if (displayValid_)
        return display_;
    displayValid_ = true;
    paintDirect_ = false;
    display_ = QImage();
    if (!hasPicture())
        return display_;
    const QSize s = scaledSize();
    // At 100 % the picture is used as is. Above kMaxDisplayPixels (67,108,864) no copy is made:
    // for example, 8000×6000 at 200 % gives 192,000,000 pixels and switches to direct painting.
    if (s == picture_.image().size())
        display_ = picture_.image(); // shares the pixels
    else if (qint64(s.width()) * s.height() > kMaxDisplayPixels)
        paintDirect_ = true;
    else
        display_ = scaledForDisplay(picture_.image(), s);
    return display_;
}

QPoint SlotView::scrollOffset() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

QPoint SlotView::toViewPosition(QPoint viewportPos) const { return viewportPos + scrollOffset(); }

std::optional<QRect> SlotView::rubberBand() const {
    if (!bandActive_ && !bandReported_)
        return std::nullopt;
    // bandReported_ keeps the rectangle visible while selectionCompleted is being emitted, after
    // the drag itself has ended.
    return QRect(bandStart_, bandEnd_).normalized();
}

void SlotView::pictureChanged() {
    displayValid_ = false;
    updateScrollBars();
    viewport()->update();
}

void SlotView::scaleChanged() {
    displayValid_ = false;
    updateScrollBars();
    viewport()->update();
}

// Ranges follow the scaled size minus the viewport: content 1000 wide in an 800-wide viewport
// scrolls 0 to 200, and content narrower than the viewport gives 0 to 0. Without a picture
// scaledSize is empty and both ranges collapse to zero.
void SlotView::updateScrollBars() {
    const QSize content = scaledSize();
    const QSize port = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - port.width()));
    horizontalScrollBar()->setPageStep(port.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, content.height() - port.height()));
    verticalScrollBar()->setPageStep(port.height());
    verticalScrollBar()->setSingleStep(20);
}

void SlotView::updateCursor() {
    switch (mode_) {
    case ControlMode::cmNone: viewport()->setCursor(Qt::ArrowCursor); break;
    case ControlMode::cmPanning:
        viewport()->setCursor(panning_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        break;
    case ControlMode::cmRubberBand: viewport()->setCursor(Qt::CrossCursor); break;
    }
}

void SlotView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (hasPicture()) {
        ensureDisplayCopy();
        // Content is drawn shifted by the scroll values, which is why scrollContentsBy only needs
        // to repaint.
        const QPoint origin = -scrollOffset();
        if (!paintDirect_) {
            painter.drawImage(origin, display_);
        } else {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.translate(origin);
            painter.scale(double(scalePercent_) / 100.0, double(scalePercent_) / 100.0);
            painter.drawImage(0, 0, picture_.image());
            // The transform is reset so that the rubber band below is drawn in viewport
            // coordinates, not scaled.
            painter.resetTransform();
        }
    }
    if (const auto shown = rubberBand()) {
        const QRect band = shown->translated(-scrollOffset());
        painter.setBrush(Qt::NoBrush);
        // A solid white line under a dashed black one keeps the band visible on both dark and
        // light pixels.
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(band);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(band);
    }
}

void SlotView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The scroll ranges depend on the viewport size, so they are recomputed after every resize.
    updateScrollBars();
}

void SlotView::scrollContentsBy(int, int) { viewport()->update(); }

void SlotView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = toViewPosition(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        if (mode_ == ControlMode::cmRubberBand) {
            bandActive_ = true;
            // Both ends start at the press point, so the band is an empty rectangle until the
            // pointer moves.
            bandStart_ = bandEnd_ = pos;
            viewport()->update();
        } else if (mode_ == ControlMode::cmPanning) {
            panning_ = true;
            panLast_ = event->globalPosition().toPoint();
            updateCursor();
        }
    }
    emit mousePressed(event->button(), pos);
}

void SlotView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = toViewPosition(event->position().toPoint());
    if (bandActive_) {
        bandEnd_ = pos;
        viewport()->update();
    } else if (panning_) {
        const QPoint global = event->globalPosition().toPoint();
        const QPoint delta = global - panLast_;
        panLast_ = global;
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - delta.x());
        verticalScrollBar()->setValue(verticalScrollBar()->value() - delta.y());
    }
    // The position is taken again after panning has moved the scroll bars, so the emitted point
    // uses the new offset.
    emit mouseMoved(toViewPosition(event->position().toPoint()));
}

void SlotView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = toViewPosition(event->position().toPoint());
    // Listeners hear of every release before the view ends its own drag; only the left button ends
    // panning or the band.
    emit mouseReleased(event->button(), pos);
    if (event->button() != Qt::LeftButton)
        return;
    if (panning_) {
        panning_ = false;
        updateCursor();
    }
    if (bandActive_) {
        bandActive_ = false;
        bandEnd_ = pos;
        // During the signal the band is still drawn through bandReported_; it is cleared and
        // repainted once the receivers return.
        bandReported_ = true;
        viewport()->update();
        emit selectionCompleted(bandStart_, pos);
        bandReported_ = false;
        viewport()->update();
    }
}

void SlotView::contextMenuEvent(QContextMenuEvent* event) {
    if (menu_)
        menu_->popup(event->globalPos());
}

// Builds a view named after the slot, with a tooltip and an initial size; the parent widget owns
// it when one is given.
SlotView* createSlotView(Slot slot, QWidget* parent) {
    auto* view = new SlotView(parent);
    view->setObjectName(QLatin1String(slotInfo(slot).view));
    view->setToolTip(QStringLiteral("rechte Maustaste für Optionen"));
    view->resize(1010, 683);
    return view;
}

} // namespace triptona::subimages
