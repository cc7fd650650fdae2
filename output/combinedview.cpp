#include "combinedview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace triptona::output {

CombinedView::CombinedView(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("PMultiImage4"));
    setToolTip(QStringLiteral("rechte Maustaste für Optionen"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
    setFitMode(true);
}

void CombinedView::setPicture(const imaging::Picture& picture) {
    picture_ = picture;
    pictureChanged();
}

Status CombinedView::loadFile(const QString& path) {
    Result<imaging::Picture> decoded = imaging::decode(path);
    if (!decoded)
        return decoded.error();
    setPicture(*decoded);
    return {};
}

void CombinedView::clear() {
    picture_ = {};
    pictureChanged();
}

void CombinedView::setFitMode(bool fit) {
    fit_ = fit;
    // Fitted, the whole picture is in view: no scroll bars ever.
    const Qt::ScrollBarPolicy policy = fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    displayCopy_ = {};
    updateScrollBars();
    viewport()->update();
}

void CombinedView::pictureChanged() {
    displayCopy_ = {};
    updateScrollBars();
    viewport()->update();
}

QSize CombinedView::fittedSize() const {
    const QSize view = viewport()->size();
    if (picture_.isEmpty() || view.isEmpty())
        return {};
    const double scale = displayScale();
    return {std::max(1, static_cast<int>(std::lround(picture_.width() * scale))),
            std::max(1, static_cast<int>(std::lround(picture_.height() * scale)))};
}

double CombinedView::displayScale() const {
    if (!fit_ || picture_.isEmpty())
        return 1.0;
    const QSize view = viewport()->size();
    return std::min(double(view.width()) / picture_.width(),
                    double(view.height()) / picture_.height());
}

QRect CombinedView::pictureRect() const {
    if (picture_.isEmpty())
        return {};
    const QSize view = viewport()->size();
    const QSize size = fit_ ? fittedSize() : QSize(picture_.width(), picture_.height());
    // Centred where it is smaller than the view, scrolled where it is larger.
    const int x = size.width() <= view.width() ? (view.width() - size.width()) / 2
                                               : -horizontalScrollBar()->value();
    const int y = size.height() <= view.height() ? (view.height() - size.height()) / 2
                                                 : -verticalScrollBar()->value();
    return {QPoint(x, y), size};
}

void CombinedView::updateScrollBars() {
    const QSize view = viewport()->size();
    const int extraWidth = fit_ || picture_.isEmpty() ? 0 : picture_.width() - view.width();
    const int extraHeight = fit_ || picture_.isEmpty() ? 0 : picture_.height() - view.height();
    horizontalScrollBar()->setRange(0, std::max(0, extraWidth));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, extraHeight));
    verticalScrollBar()->setPageStep(view.height());
}

void CombinedView::paintEvent(QPaintEvent* event) {
    if (picture_.isEmpty())
        return;
    QPainter painter(viewport());
    const QRect target = pictureRect();
    if (fit_) {
        if (displayCopy_.size() != target.size()) {
            displayCopy_ = target.size() == picture_.image().size()
                               ? picture_.image()
                               : picture_.image().scaled(target.size(), Qt::IgnoreAspectRatio,
                                                         Qt::SmoothTransformation);
        }
        painter.drawImage(target.topLeft(), displayCopy_);
        return;
    }
    // Own size: draw only the exposed part, straight from the picture.
    const QRect exposed = event->rect() & target;
    if (!exposed.isEmpty())
        painter.drawImage(exposed, picture_.image(), exposed.translated(-target.topLeft()));
}

void CombinedView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void CombinedView::scrollContentsBy(int, int) {
    viewport()->update();
}

} // namespace triptona::output
