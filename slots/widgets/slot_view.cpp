/*
 * Implements the slot view: it follows its document's picture through one signal connection and
 * keeps the scale, the control mode and the state of a left-button drag itself. A press starts a
 * band, a measuring line or a pan according to the mode; moves stretch the band or scroll; the
 * release ends the drag and reports it as a selection or a line. Each scale change goes through
 * clampScalePercent and contentChanged. After a quarter or angle turn the picture is fitted again
 * only when the old picture was fitted. Painting fills white, draws the picture shifted by the
 * scroll offset, then the band or line on top.
 */
#include "slot_view.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// Gives tr() under the context "Views" for the view's tooltip.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Views)
};

} // namespace

namespace triptona::subimages {

SlotView::SlotView(QWidget* parent) : ui::PictureView(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setSingleStep(20);
    // Without tracking, moves with no button held would not reach mouseMoveEvent, and mouseMoved
    // would stay silent between drags.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // paintEvent fills the whole viewport white itself, so Qt need not clear it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    updateCursor();
}

SlotView::~SlotView() = default;

void SlotView::setDocument(SlotDocument* document) {
    // Drops the old document's connection so its picture changes no longer reach this view; with a
    // null document none is made and picture() yields the empty picture.
    disconnect(documentConnection_);
    document_ = document;
    if (document)
        documentConnection_ = connect(document, &SlotDocument::pictureChanged, this,
                                      [this](PictureChange change) { showChange(change); });
    // Kept so that showChange can judge the old picture's fit after the document has changed it.
    shownSize_ = pictureSize();
    contentChanged();
}

const imaging::Picture& SlotView::picture() const {
    // A static empty picture keeps the returned reference valid when there is no document.
    static const imaging::Picture none;
    return document_ ? document_->picture() : none;
}

void SlotView::showChange(PictureChange change) {
    // Turned by an angle the picture grows; a quarter turn swaps its sides:
    // either way a fitted picture would no longer fit.
    const bool wasFitted = !shownSize_.isEmpty() &&
                           scalePercent_ == fitScalePercent(maximumViewportSize(), shownSize_);
    shownSize_ = pictureSize();
    contentChanged();
    if (change == PictureChange::Turned && wasFitted && hasPicture()) {
        fitToView();
        emit zoomed();
    }
}

void SlotView::fitToView() {
    if (!hasPicture())
        return;
    scalePercent_ = fitScalePercent(maximumViewportSize(), pictureSize());
    contentChanged();
}

void SlotView::setScale(float percent) {
    scalePercent_ = clampScalePercent(percent);
    contentChanged();
}

void SlotView::setScaleAround(float percent, QPoint anchor) {
    const double before = double(scalePercent_) / 100.0;
    // The anchor's picture point, at the old scale: viewport x 300 with no scroll at 150 percent
    // gives picture x 200; at 300 percent keepUnder scrolls so view x 600 sits under the anchor.
    const QPointF point = QPointF(toViewPosition(anchor)) / before;
    scalePercent_ = clampScalePercent(percent);
    contentChanged();
    // Runs after contentChanged so that the scroll ranges already match the new scaled size.
    keepUnder(point, double(scalePercent_) / 100.0, anchor);
}

bool SlotView::isFitted() const {
    return hasPicture() && scalePercent_ == fitScalePercent(maximumViewportSize(), pictureSize());
}

void SlotView::zoomAt(int steps, QPoint anchor) {
    // A drag in progress keeps the scale its press point was taken at.
    if (!hasPicture() || bandActive_ || panning_)
        return;
    const float fitted = fitScalePercent(maximumViewportSize(), pictureSize());
    const double scale =
        ui::zoomedScale(double(scalePercent_) / 100.0, double(fitted) / 100.0, steps);
    // The fitted stop is the fit itself, exactly.
    const float percent = scale == double(fitted) / 100.0 ? fitted : float(scale * 100.0);
    // At a limit of the steps the scale stays, so there is neither a repaint nor a zoomed signal.
    if (percent == scalePercent_)
        return;
    setScaleAround(percent, anchor);
    emit zoomed();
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
    // A pan ends on any mode change; it draws nothing, so no repaint is needed.
    panning_ = false;
    updateCursor();
}

QSize SlotView::scaledSize() const {
    if (!hasPicture())
        return {};
    return ui::scaledPictureSize(pictureSize(), double(scalePercent_) / 100.0);
}

const QImage& SlotView::ensureDisplayCopy() { return displayCopy(picture().image(), scaledSize()); }

QPoint SlotView::toViewPosition(QPoint viewportPos) const { return viewportPos + scrollOffset(); }

std::optional<QRect> SlotView::rubberBand() const {
    // The band is shown while dragged, or while bandReported_ holds it after the release; in
    // cmMeasure the same points form the line instead.
    if ((!bandActive_ && !bandReported_) || mode_ == ControlMode::cmMeasure)
        return std::nullopt;
    // Normalized, so a drag up and to the left still gives a positive width and height.
    return QRect(bandStart_, bandEnd_).normalized();
}

std::optional<QLine> SlotView::measuringLine() const {
    if ((!bandActive_ && !bandReported_) || mode_ != ControlMode::cmMeasure)
        return std::nullopt;
    return QLine(bandStart_, bandEnd_);
}

void SlotView::updateCursor() {
    switch (mode_) {
    case ControlMode::cmNone: viewport()->setCursor(Qt::ArrowCursor); break;
    case ControlMode::cmPanning:
        viewport()->setCursor(panning_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        break;
    case ControlMode::cmRubberBand:
    case ControlMode::cmMeasure: viewport()->setCursor(Qt::CrossCursor); break;
    }
}

void SlotView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    if (hasPicture())
        drawPicture(painter, -scrollOffset(), picture().image(), scaledSize(),
                    double(scalePercent_) / 100.0);
    if (const auto shown = rubberBand()) {
        const QRect band = shown->translated(-scrollOffset());
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(band);
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.drawRect(band);
    }
    if (const auto line = measuringLine()) {
        // Readable on light and dark photos alike.
        const QLine shown = line->translated(-scrollOffset());
        painter.setPen(QPen(Qt::white, 3));
        painter.drawLine(shown);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawLine(shown);
    }
}

void SlotView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = toViewPosition(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        if (mode_ == ControlMode::cmRubberBand || mode_ == ControlMode::cmMeasure) {
            bandActive_ = true;
            bandStart_ = bandEnd_ = pos;
            viewport()->update();
        } else if (mode_ == ControlMode::cmPanning) {
            panning_ = true;
            panLast_ = event->globalPosition().toPoint();
            updateCursor();
        }
    }
    // Every button's press is reported, after the drag state is set.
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
    // Reported on every move, dragging or not.
    emit mouseMoved(toViewPosition(event->position().toPoint()));
}

void SlotView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint pos = toViewPosition(event->position().toPoint());
    // The release is reported for every button before the drag state is cleared.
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
        // bandReported_ keeps the band or line drawn while the handlers of the report run, for
        // example while they ask a question; it is cleared and repainted once they return.
        bandReported_ = true;
        viewport()->update();
        // The mode is read at release time; a mode change during the drag already ended it, since
        // setControlMode clears bandActive_.
        if (mode_ == ControlMode::cmMeasure)
            emit lineCompleted(bandStart_, pos);
        else
            emit selectionCompleted(bandStart_, pos);
        bandReported_ = false;
        viewport()->update();
    }
}

void SlotView::contextMenuEvent(QContextMenuEvent* event) {
    if (menu_)
        menu_->popup(event->globalPos());
}

SlotView* createSlotView(SlotDocument& document, QWidget* parent) {
    auto* view = new SlotView(parent);
    view->setDocument(&document);
    view->setObjectName(QLatin1String(slotInfo(document.slot()).view));
    view->setToolTip(Text::tr("rechte Maustaste für Optionen"));
    view->resize(1010, 683);
    return view;
}

} // namespace triptona::subimages
