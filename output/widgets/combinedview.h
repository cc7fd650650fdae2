#pragma once
// The combined view "PMultiImage4" on the page "kombiniertes Bild ": holds the
// combined picture in memory and shows it fitted into the view (scaled by
// min(view width / picture width, view height / picture height), which keeps
// the proportions and may enlarge a small picture) or at its own size with
// scroll bars where it is larger than the view. A picture smaller than the
// view sits in its centre. Ctrl and the mouse wheel zoom around the pointer,
// in steps from the fitted size up to 400 percent; the wheel alone scrolls.

#include "combine/combined_document.h"
#include "core/result.h"
#include "imaging/imaging.h"
#include "ui/pictureview.h"

namespace triptona::output {

class CombinedView : public ui::PictureView {
    Q_OBJECT
public:
    explicit CombinedView(QWidget* parent = nullptr);

    // Shows the document's picture from now on, carries out its display
    // requests and reports back to it how it shows the picture.
    void follow(combine::CombinedDocument& document);

    // Takes the picture (shared pixels, no copy) and repaints.
    void setPicture(const imaging::Picture& picture);
    // Decodes the file and shows it; on failure the view keeps its picture.
    Status loadFile(const QString& path);
    const imaging::Picture& picture() const { return picture_; }
    // Drops the picture; the view shows only its background.
    void clear();

    // Fit mode on (the view starts in it), or off: the picture at its own
    // size, the picture point under zoomAnchor() staying where it is.
    void setFitMode(bool fit);
    bool fitMode() const { return fit_; }
    // At its own size: one picture pixel per screen pixel, neither fitted
    // nor zoomed.
    bool atOwnSize() const { return !fit_ && zoom_ == 1.0; }

    // Where the picture is drawn in viewport coordinates and at which scale.
    QRect pictureRect() const;
    double displayScale() const;
    // Cache key of the scaled display copy (0 when none); stays the same
    // while neither the picture nor the drawn size change.
    qint64 displayCopyKey() const { return currentDisplayCopy().cacheKey(); }

    QSize sizeHint() const override { return {640, 480}; }

signals:
    // The picture was replaced or dropped.
    void pictureChanged();
    // Fit mode or the scale changed.
    void displayChanged();

protected:
    // Fitted, the whole picture is in view: nothing to scroll.
    QSize scrolledSize() const override;
    void paintEvent(QPaintEvent* event) override;
    // One zoom step per wheel notch; down to the fitted size, which is fit mode.
    void zoomAt(int steps, QPoint anchor) override;

private:
    // The scale of fit mode: the picture fitted into the viewport without scroll bars.
    double fittedScale() const;
    // Not fitted, at scale; the picture point under anchor stays where it is.
    void showAt(double scale, QPoint anchor);

    imaging::Picture picture_;
    bool fit_ = true;
    double zoom_ = 1.0; // the scale when not fitted
};

} // namespace triptona::output
