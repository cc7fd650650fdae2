/*
 * Shows one picture in two display states, fitted (fit_) or at a fixed scale (zoom_). Every change
 * of state goes through setFitMode or showAt, which set the scroll bar policy, call contentChanged
 * and emit displayChanged. pictureRect and displayScale derive the drawing geometry from that
 * state. paintEvent draws the scaled copy through drawPicture, except at own size, where only the
 * exposed region is copied. follow links a CombinedDocument in both directions.
 */
#include "combinedview.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Output)
};

} // namespace

namespace triptona::output {

CombinedView::CombinedView(QWidget* parent) : ui::PictureView(parent) {
    setObjectName(QStringLiteral("PMultiImage4"));
    setToolTip(Text::tr("rechte Maustaste für Optionen"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    viewport()->setBackgroundRole(QPalette::Button);
    viewport()->setAutoFillBackground(true);
    setFitMode(true);
}

void CombinedView::follow(combine::CombinedDocument& document) {
    // Qt drops each connection when either its sender or its context object is destroyed, which
    // covers the captured references.
    connect(&document, &combine::CombinedDocument::changed, this,
            [this, &document] { setPicture(document.picture()); });
    connect(&document, &combine::CombinedDocument::fitModeRequested, this,
            &CombinedView::setFitMode);
    connect(&document, &combine::CombinedDocument::repaintRequested, this,
            [this] { viewport()->update(); });
    connect(this, &CombinedView::displayChanged, &document,
            [this, &document] { document.noteDisplay(fitMode(), atOwnSize()); });
    // Reports the starting state once, since displayChanged fires only on later changes.
    document.noteDisplay(fitMode(), atOwnSize());
}

void CombinedView::setPicture(const imaging::Picture& picture) {
    picture_ = picture;
    contentChanged();
    emit pictureChanged();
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
    contentChanged();
    emit pictureChanged();
}

void CombinedView::setFitMode(bool fit) {
    // Leaving fit mode always means own size (scale 1), even from a zoomed state.
    if (!fit) {
        showAt(1.0, zoomAnchor());
        return;
    }
    fit_ = true;
    zoom_ = 1.0;
    // Fitted, the whole picture is in view: no scroll bars ever.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contentChanged();
    emit displayChanged();
}

void CombinedView::showAt(double scale, QPoint anchor) {
    // The picture point under anchor as the picture is drawn now.
    QPointF point;
    // Computed before fit_ and zoom_ change, because pictureRect and displayScale still describe
    // the old state. Anchor (200,150), picture drawn at (100,50), scale 0.5 gives picture point
    // (200,200). The point is clamped to the picture, so an anchor beside it maps to the nearest
    // edge.
    if (!picture_.isEmpty()) {
        const QRect drawn = pictureRect();
        point = QPointF(anchor - drawn.topLeft()) / displayScale();
        point.setX(std::clamp(point.x(), 0.0, double(picture_.width())));
        point.setY(std::clamp(point.y(), 0.0, double(picture_.height())));
    }
    fit_ = false;
    zoom_ = scale;
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    contentChanged();
    // Only after contentChanged, so that the scroll ranges already match the new size.
    if (!picture_.isEmpty())
        keepUnder(point, zoom_, anchor);
    emit displayChanged();
}

void CombinedView::zoomAt(int steps, QPoint anchor) {
    if (picture_.isEmpty())
        return;
    const double fitted = fittedScale();
    const double scale = ui::zoomedScale(displayScale(), fitted, steps);
    // An unchanged scale causes no state change and no displayChanged.
    if (scale == displayScale())
        return;
    // Reaching the fitted scale switches to fit mode rather than a fixed zoom, so the picture
    // keeps fitting when the view is resized.
    if (scale == fitted)
        setFitMode(true);
    else
        showAt(scale, anchor);
}

double CombinedView::fittedScale() const {
    // maximumViewportSize is the viewport without scroll bars, so a fitted picture never needs
    // any.
    return ui::fitScale(maximumViewportSize(), QSize(picture_.width(), picture_.height()));
}

double CombinedView::displayScale() const {
    if (picture_.isEmpty())
        return 1.0;
    return fit_ ? fittedScale() : zoom_;
}

QRect CombinedView::pictureRect() const {
    // Fit mode with no usable viewport has no meaningful scale, so nothing is drawn.
    if (picture_.isEmpty() || (fit_ && maximumViewportSize().isEmpty()))
        return {};
    const QSize view = viewport()->size();
    const QSize size =
        ui::scaledPictureSize(QSize(picture_.width(), picture_.height()), displayScale());
    // Centred where it is smaller than the view, scrolled where it is larger.
    const int x = size.width() <= view.width() ? (view.width() - size.width()) / 2
                                               : -horizontalScrollBar()->value();
    const int y = size.height() <= view.height() ? (view.height() - size.height()) / 2
                                                 : -verticalScrollBar()->value();
    return {QPoint(x, y), size};
}

QSize CombinedView::scrolledSize() const {
    // An empty size gives the scroll bars no range, both when fitted and when there is no picture.
    if (fit_ || picture_.isEmpty())
        return {};
    return ui::scaledPictureSize(QSize(picture_.width(), picture_.height()), zoom_);
}

void CombinedView::paintEvent(QPaintEvent* event) {
    if (picture_.isEmpty())
        return;
    QPainter painter(viewport());
    const QRect target = pictureRect();
    if (!atOwnSize()) {
        drawPicture(painter, target.topLeft(), picture_.image(), target.size(), displayScale());
        return;
    }
    // Own size: draw only the exposed part, straight from the picture.
    const QRect exposed = event->rect() & target;
    if (!exposed.isEmpty())
        painter.drawImage(exposed, picture_.image(), exposed.translated(-target.topLeft()));
}

} // namespace triptona::output
