#pragma once
// The common ground of the picture views (the slot views and the combined
// view): a scroll area that shows one picture at some scale, with the fit
// rule, scroll bars over the picture as drawn, and a display copy of the
// picture at the drawn size that is made once per picture or size, not on
// every paint. What a view draws around the picture, where it places it and
// how its mouse works stays with the view.
//
// Zoom: Ctrl and the mouse wheel step the scale along a ladder like a photo
// program's, from the fitted scale up to 400 percent, keeping the picture
// point under the pointer where it is.

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>

#include <optional>

class QPainter;
class QWheelEvent;

namespace triptona::ui {

// The scale that fits a picture into an area keeping its proportions:
// min(area width / picture width, area height / picture height). Pictures
// smaller than the area are enlarged. Needs a non-empty picture.
double fitScale(QSize area, QSize picture);

// Size of a picture drawn at scale: each side rounded, at least 1.
QSize scaledPictureSize(QSize picture, double scale);

// Scales a picture for display to exactly size with a smooth filter that
// averages whole areas when reducing. Nothing for an empty source or size.
QImage scaledForDisplay(const QImage& source, QSize size);

// The size toggle of a picture view's menu is captioned with what choosing it
// does: fit the picture to the view, or show it at its own size ("&" marks the
// access key).
inline QString fitCaption() { return QCoreApplication::translate("Window", "&Größe anpassen"); }
inline QString fullSizeCaption() { return QCoreApplication::translate("Window", "&Originalgröße"); }
// fitCaption() when the toggle offers the fit, else fullSizeCaption(); without
// the "&" when accessMark is false.
QString sizeToggleCaption(bool offersFit, bool accessMark = true);

// The largest zoom scale (400 percent).
inline constexpr double kMaxZoom = 4.0;
// The scale steps zoom steps away from current (in when positive, out when
// negative). The stops are the fitted scale and the ladder's scales above it
// (10, 12.5, 16.7, 25, 33.3, 50, 66.7, 100, 150, 200, 300, 400 percent): the
// fitted scale is the smallest, 400 percent the largest (a picture fitted
// above 400 percent has no other stop). A scale below the fitted one zooms
// in to it and no further out. current when there is no stop that way.
double zoomedScale(double current, double fitted, int steps);

class PictureView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

    // The viewport position a size change from the menu keeps in place:
    // where the menu was opened with the mouse, else the pointer when it is
    // over the viewport, else the viewport's centre.
    QPoint zoomAnchor() const;

protected:
    // A zoom by steps (Ctrl and the wheel) around a viewport position; the
    // views that zoom override it. Nothing here.
    virtual void zoomAt(int steps, QPoint anchor);
    // Scrolls so that picturePoint (in picture pixels) of the picture drawn
    // at scale lies under the viewport position anchor, as far as the scroll
    // bars reach; the scroll bars are laid out for the new size first.
    void keepUnder(QPointF picturePoint, double scale, QPoint anchor);

    // Size of what the scroll bars scroll over, in viewport pixels (empty:
    // nothing to scroll).
    virtual QSize scrolledSize() const = 0;

    // After a change of picture or scale: drops the display copy, sets the
    // scroll bars and repaints.
    void contentChanged();
    // Ranges and page steps of both scroll bars from scrolledSize() and the viewport.
    void updateScrollBars();
    // The scroll bars' positions.
    QPoint scrollOffset() const;

    // source at size: the copy made for this size since the last
    // contentChanged(), else a new one. Shares the source's pixels at its own
    // size; empty for an empty source or size, and when the scaled picture
    // would be too large to keep (see paintsDirectly()).
    const QImage& displayCopy(const QImage& source, QSize size);
    // The display copy last made (empty after contentChanged() until the next one).
    const QImage& currentDisplayCopy() const { return copy_; }
    // The last displayCopy() found the scaled picture too large to keep; the
    // visible part is scaled while painting instead.
    bool paintsDirectly() const { return paintDirect_; }
    // Draws source at size (scale = size / source size) with its top-left
    // corner at origin: from the display copy, or scaled while painting
    // where no copy is kept.
    void drawPicture(QPainter& painter, QPoint origin, const QImage& source, QSize size,
                     double scale);

    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Ctrl and the wheel zoom (zoomAt); the wheel alone scrolls.
    void wheelEvent(QWheelEvent* event) override;
    // Notes where a context menu was opened with the mouse (zoomAnchor()).
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Where the menu was opened with the mouse, while it is open and while
    // the entry chosen from it runs.
    std::optional<QPoint> menuAnchor_;
    QPointer<QWidget> anchorMenu_;
    // Wheel turns not yet a whole step (fine-grained wheels and touch pads).
    int wheelRest_ = 0;
    QImage copy_;
    QSize copySize_;
    bool copyValid_ = false;
    bool paintDirect_ = false;
};

} // namespace triptona::ui
