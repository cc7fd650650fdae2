#include "pictureview.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace triptona::ui {

namespace {
// Above this many pixels the scaled picture is not kept as a copy; the
// visible part is scaled while painting instead (only reachable through a
// large explicit scale, never through a fit).
constexpr qint64 kMaxDisplayPixels = qint64(64) << 20;
} // namespace

QString sizeToggleCaption(bool offersFit, bool accessMark) {
    QString caption = offersFit ? kFitCaption : kFullSizeCaption;
    return accessMark ? caption : caption.remove(QLatin1Char('&'));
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

} // namespace triptona::ui
