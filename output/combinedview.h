#pragma once
// The combined view "PMultiImage4" on the page "kombiniertes Bild ": holds the
// combined picture in memory and shows it fitted into the view (scaled by
// min(view width / picture width, view height / picture height), which keeps
// the proportions and may enlarge a small picture) or at its own size with
// scroll bars where it is larger than the view. A picture smaller than the
// view sits in its centre.

#include "core/result.h"
#include "imaging/imaging.h"
#include "ui/pictureview.h"

namespace triptona::output {

class CombinedView : public ui::PictureView {
    Q_OBJECT
public:
    explicit CombinedView(QWidget* parent = nullptr);

    // Takes the picture (shared pixels, no copy) and repaints.
    void setPicture(const imaging::Picture& picture);
    // Decodes the file and shows it; on failure the view keeps its picture.
    Status loadFile(const QString& path);
    const imaging::Picture& picture() const { return picture_; }
    // Drops the picture; the view shows only its background.
    void clear();

    // Fit mode on (the view starts in it) or own size.
    void setFitMode(bool fit);
    bool fitMode() const { return fit_; }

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

protected:
    // Fitted, the whole picture is in view: nothing to scroll.
    QSize scrolledSize() const override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSize fittedSize() const;

    imaging::Picture picture_;
    bool fit_ = true;
};

} // namespace triptona::output
