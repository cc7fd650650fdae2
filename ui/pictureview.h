#pragma once
// The common ground of the picture views (the slot views and the combined
// view): a scroll area that shows one picture at some scale, with the fit
// rule, scroll bars over the picture as drawn, and a display copy of the
// picture at the drawn size that is made once per picture or size, not on
// every paint. What a view draws around the picture, where it places it and
// how its mouse works stays with the view.

#include <QAbstractScrollArea>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;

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
inline const QString kFitCaption = QStringLiteral("&Größe anpassen");
inline const QString kFullSizeCaption = QStringLiteral("&Originalgröße");
// kFitCaption when the toggle offers the fit, else kFullSizeCaption; without
// the "&" when accessMark is false.
QString sizeToggleCaption(bool offersFit, bool accessMark = true);

class PictureView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr);

protected:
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

private:
    QImage copy_;
    QSize copySize_;
    bool copyValid_ = false;
    bool paintDirect_ = false;
};

} // namespace triptona::ui
