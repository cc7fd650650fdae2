#pragma once
// The slot view: one sub-image slot's picture at full resolution, shown at an
// adjustable scale, with the three control modes of a left-button drag
// (nothing, scrolling, rubber band) and every mouse event reported.
//
// The picture is its document's (slots/slot_document.h): the view observes
// the document and repaints on every change of its picture; it keeps only
// what it shows the picture with (scale, mode, rubber band, display copy).
//
// View coordinates are screen pixels measured from the top-left corner of the
// scaled picture, whatever the scroll position; picture pixel = view * 100 /
// ScalePercent. The picture is drawn at the top-left corner on white.
//
// Ctrl and the mouse wheel zoom around the pointer, in steps from the fitted
// scale up to 400 percent; the wheel alone scrolls.
//
// Display: a copy of the picture at the current scale is made once after a
// change of picture or scale (on the next paint or by ensureDisplayCopy());
// painting only blits it. At 100 percent the picture itself is drawn.

#include "slots/slot_document.h"
#include "slots/slot_geometry.h"
#include "ui/pictureview.h"

#include <QImage>
#include <QMenu>
#include <QPoint>
#include <QPointer>

namespace triptona::subimages {

// cmMeasure: the left button drags a straight line (a known length to
// calibrate the picture's scale on).
enum class ControlMode { cmNone, cmPanning, cmRubberBand, cmMeasure };

class SlotView : public ui::PictureView {
    Q_OBJECT

public:
    explicit SlotView(QWidget* parent = nullptr);
    ~SlotView() override;

    // The document whose picture the view shows (not owned; none: nothing is
    // shown). On a change of its picture the view repaints; a turned picture
    // in a fitted view is fitted again (said by zoomed()); otherwise scale
    // and mode stay.
    void setDocument(SlotDocument* document);
    SlotDocument* document() const { return document_; }
    // The document's picture: whether there is one, and its size.
    bool hasPicture() const { return !picture().isEmpty(); }
    QSize pictureSize() const { return QSize(picture().width(), picture().height()); }

    // ScalePercent := the fit rule on the size of the view's viewport without
    // scroll bars (4-pixel margin, small pictures enlarged), the size the
    // view really has, whether its page is shown or not. Nothing without a picture.
    void fitToView();
    // ScalePercent := percent (below 1: 1).
    void setScale(float percent);
    // The same, keeping the picture point under the viewport position anchor
    // where it is (as far as the scroll bars reach).
    void setScaleAround(float percent, QPoint anchor);
    float scalePercent() const { return scalePercent_; }
    // ScalePercent is what fitToView() would set now (exactly).
    bool isFitted() const;
    // Cursor and drag behaviour; setting the mode it already has changes nothing.
    void setControlMode(ControlMode mode);
    ControlMode controlMode() const { return mode_; }

    // The menu the right mouse button opens (not owned).
    void setPopupMenu(QMenu* menu) { menu_ = menu; }
    QMenu* popupMenu() const { return menu_; }

    // Size of the picture as drawn at the current scale (empty without picture).
    QSize scaledSize() const;
    // Builds the display copy now when it is out of date (normally done by
    // the next paint). The copy itself, for tests and measurements.
    const QImage& ensureDisplayCopy();
    // View coordinates of a position inside the viewport.
    QPoint toViewPosition(QPoint viewportPos) const;
    // The rubber band being drawn, in view coordinates (nothing when none).
    // A finished band stays drawn while the selection's handlers run, so it
    // is still seen while they ask a question about it.
    std::optional<QRect> rubberBand() const;
    // The measuring line being drawn (cmMeasure), in view coordinates.
    std::optional<QLine> measuringLine() const;

signals:
    // Every button press, pointer move and release over the view, in view coordinates.
    void mousePressed(Qt::MouseButton button, QPoint viewPos);
    void mouseMoved(QPoint viewPos);
    void mouseReleased(Qt::MouseButton button, QPoint viewPos);
    // cmRubberBand: the left button was released after a press; press and
    // release points in view coordinates, reported once per drag.
    void selectionCompleted(QPoint press, QPoint release);
    // cmMeasure: the left button was released after a press; the line's ends
    // in view coordinates, reported once per drag.
    void lineCompleted(QPoint press, QPoint release);
    // The view changed its scale of its own accord: a zoom with Ctrl and the
    // wheel, or the fit after a turn of a fitted picture.
    void zoomed();

protected:
    QSize scrolledSize() const override { return scaledSize(); }
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // One zoom step per wheel notch around the pointer; none while a drag
    // with the left button goes on.
    void zoomAt(int steps, QPoint anchor) override;

private:
    const imaging::Picture& picture() const;
    void showChange(PictureChange change);
    void updateCursor();

    QPointer<SlotDocument> document_;
    QMetaObject::Connection documentConnection_;
    QSize shownSize_; // of the picture shown until a change: was it fitted?
    float scalePercent_ = 100.0f;
    ControlMode mode_ = ControlMode::cmNone;

    // Left-button drag state.
    bool bandActive_ = false;
    bool bandReported_ = false; // released, shown until the report's handlers return
    QPoint bandStart_;
    QPoint bandEnd_;
    bool panning_ = false;
    QPoint panLast_;

    QPointer<QMenu> menu_;
};

// The display scaling the slot views share with the combined view.
using ui::scaledForDisplay;

// A slot view of document with the slot's design name as objectName
// ("ILDocumentImage2" for the left slot, ...), its hint and the size
// 1010 x 683 of the design.
SlotView* createSlotView(SlotDocument& document, QWidget* parent = nullptr);

} // namespace triptona::subimages
