#include "pictureview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace triptona::ui {

namespace {
// Above this many pixels the scaled picture is not kept as a copy; the
// visible part is scaled while painting instead (only reachable through a
// large explicit scale, never through a fit).
constexpr qint64 kMaxDisplayPixels = qint64(64) << 20;

// The zoom ladder up to kMaxZoom, as scales (1 = one picture pixel per screen pixel).
constexpr double kZoomLadder[] = {0.1,     0.125, 1.0 / 6, 0.25, 1.0 / 3, 0.5,
                                  2.0 / 3, 1.0,   1.5,     2.0,  3.0,     kMaxZoom};

// a is a larger scale than b, beyond rounding (a scale kept in single
// precision is the same stop as the ladder's double).
bool largerScale(double a, double b) { return a > b * (1.0 + 1e-6); }

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;
} // namespace

QString sizeToggleCaption(bool offersFit, bool accessMark) {
    QString caption = offersFit ? fitCaption() : fullSizeCaption();
    return accessMark ? caption : caption.remove(QLatin1Char('&'));
}

double zoomedScale(double current, double fitted, int steps) {
    std::vector<double> stops{fitted};
    for (double rung : kZoomLadder)
        if (largerScale(rung, fitted))
            stops.push_back(rung);
    double scale = current;
    for (; steps > 0; --steps) {
        const auto next = std::find_if(stops.begin(), stops.end(),
                                       [scale](double stop) { return largerScale(stop, scale); });
        if (next == stops.end())
            break;
        scale = *next;
    }
    for (; steps < 0; ++steps) {
        const auto next = std::find_if(stops.rbegin(), stops.rend(),
                                       [scale](double stop) { return largerScale(scale, stop); });
        if (next == stops.rend())
            break;
        scale = *next;
    }
    return scale;
}

double fitScale(QSize area, QSize picture) {
    const double fx = double(area.width()) / picture.width();
    const double fy = double(area.height()) / picture.height();
    return std::min(fx, fy);
}

QSize scaledPictureSize(QSize picture, double scale) {
    return QSize(std::max(1, int(std::lround(picture.width() * scale))),
                 std::max(1, int(std::lround(picture.height() * scale))));
}

QImage scaledForDisplay(const QImage& source, QSize size) {
    if (source.isNull() || size.isEmpty())
        return {};
    // Qt's smooth filter averages whole areas when reducing and is vectorised;
    // measured on a 20-megapixel photo it beat a hand-written block average
    // followed by a smooth rest by a factor of two.
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

PictureView::PictureView(QWidget* parent) : QAbstractScrollArea(parent) {}

QPoint PictureView::zoomAnchor() const {
    if (menuAnchor_)
        return *menuAnchor_;
    const QPoint pointer = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(pointer))
        return pointer;
    return viewport()->rect().center();
}

void PictureView::zoomAt(int, QPoint) {}

void PictureView::keepUnder(QPointF picturePoint, double scale, QPoint anchor) {
    // Scroll bars shown or hidden by the new size change the viewport; they
    // are laid out before the ranges below are taken, so that these are the
    // ranges of the viewport the picture is seen in.
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &layout);
    updateScrollBars();
    horizontalScrollBar()->setValue(int(std::lround(picturePoint.x() * scale - anchor.x())));
    verticalScrollBar()->setValue(int(std::lround(picturePoint.y() * scale - anchor.y())));
}

void PictureView::contentChanged() {
    copyValid_ = false;
    copy_ = QImage();
    updateScrollBars();
    viewport()->update();
}

void PictureView::updateScrollBars() {
    const QSize content = scrolledSize();
    const QSize port = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - port.width()));
    horizontalScrollBar()->setPageStep(port.width());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - port.height()));
    verticalScrollBar()->setPageStep(port.height());
}

QPoint PictureView::scrollOffset() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

const QImage& PictureView::displayCopy(const QImage& source, QSize size) {
    if (copyValid_ && size == copySize_)
        return copy_;
    copyValid_ = true;
    copySize_ = size;
    paintDirect_ = false;
    copy_ = QImage();
    if (source.isNull() || size.isEmpty())
        return copy_;
    if (size == source.size())
        copy_ = source; // shares the pixels
    else if (qint64(size.width()) * size.height() > kMaxDisplayPixels)
        paintDirect_ = true;
    else
        copy_ = scaledForDisplay(source, size);
    return copy_;
}

void PictureView::drawPicture(QPainter& painter, QPoint origin, const QImage& source, QSize size,
                              double scale) {
    displayCopy(source, size);
    if (!paintDirect_) {
        painter.drawImage(origin, copy_);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(origin);
    painter.scale(scale, scale);
    painter.drawImage(0, 0, source);
    painter.restore();
}

void PictureView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PictureView::scrollContentsBy(int, int) { viewport()->update(); }

void PictureView::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        wheelRest_ = 0;
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    event->accept();
    const QPoint delta = event->angleDelta();
    wheelRest_ += delta.y() != 0 ? delta.y() : delta.x();
    const int steps = wheelRest_ / kWheelNotch;
    wheelRest_ -= steps * kWheelNotch;
    if (steps != 0)
        zoomAt(steps, event->position().toPoint());
}

bool PictureView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ContextMenu)
        return QAbstractScrollArea::viewportEvent(event);
    const auto* request = static_cast<QContextMenuEvent*>(event);
    if (request->reason() == QContextMenuEvent::Mouse)
        menuAnchor_ = request->pos();
    else
        menuAnchor_.reset();
    const bool handled = QAbstractScrollArea::viewportEvent(event);
    // The point counts while the menu it opened is shown and the entry
    // chosen from it runs; a menu closed without a choice forgets it too.
    if (anchorMenu_)
        anchorMenu_->removeEventFilter(this);
    anchorMenu_ = QApplication::activePopupWidget();
    if (anchorMenu_)
        anchorMenu_->installEventFilter(this);
    else
        menuAnchor_.reset();
    return handled;
}

bool PictureView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == anchorMenu_ && event->type() == QEvent::Hide) {
        anchorMenu_->removeEventFilter(this);
        anchorMenu_ = nullptr;
        // The entry chosen runs right after the menu hides, in the same turn
        // of the event loop.
        QTimer::singleShot(0, this, [this] {
            if (!anchorMenu_)
                menuAnchor_.reset();
        });
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool PictureView::event(QEvent* event) {
    // A menu opened by key on the view itself keeps the pointer or the centre.
    if (event->type() == QEvent::ContextMenu)
        menuAnchor_.reset();
    return QAbstractScrollArea::event(event);
}

} // namespace triptona::ui
