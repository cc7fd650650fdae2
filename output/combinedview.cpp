/*
 * Shows one picture held in memory, either fitted into the viewport at the scale from ui::fitScale
 * or at its own size with scroll bars. The flag fit_ steers the geometry: displayScale,
 * pictureRect and scrolledSize all read it, and setFitMode switches the scroll bar policy to
 * match. Each change of picture or mode ends in contentChanged(), and a change of picture also
 * emits pictureChanged. Painting takes its target from pictureRect and either hands the whole
 * picture to drawPicture at the fitted scale or copies only the exposed part unscaled.
 */
#include "combinedview.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace triptona::output {

// The constructor ends in setFitMode(true), so the view starts fitted with both scroll bars off.
// The viewport fills its own background, which is all an empty view shows because paintEvent then
// draws nothing.
CombinedView::CombinedView(QWidget* parent) : ui::PictureView(parent) {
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
    // An empty picture sends pictureRect, displayScale and scrolledSize to their empty cases.
    picture_ = {};
    contentChanged();
    emit pictureChanged();
}

void CombinedView::setFitMode(bool fit) {
    fit_ = fit;
    // Fitted, the whole picture is in view: no scroll bars ever.
    const Qt::ScrollBarPolicy policy = fit ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded;
    setHorizontalScrollBarPolicy(policy);
    setVerticalScrollBarPolicy(policy);
    // This runs after a mode change as well, because pictureRect and scrolledSize both depend on
    // fit_.
    contentChanged();
}

// The result is empty when there is no picture or the viewport has no area; otherwise it is the
// picture size passed through scaledPictureSize at the fit scale.
QSize CombinedView::fittedSize() const {
    const QSize view = viewport()->size();
    if (picture_.isEmpty() || view.isEmpty())
        return {};
    return ui::scaledPictureSize(QSize(picture_.width(), picture_.height()), displayScale());
}

// Only fit mode scales; own size and an empty picture draw at 1.0.
double CombinedView::displayScale() const {
    if (!fit_ || picture_.isEmpty())
        return 1.0;
    return ui::fitScale(viewport()->size(), QSize(picture_.width(), picture_.height()));
}

QRect CombinedView::pictureRect() const {
    if (picture_.isEmpty())
        return {};
    const QSize view = viewport()->size();
    // For example, a 400 wide picture in a 640 wide view gets x = (640 - 400) / 2 = 120, while an
    // 800 wide one with the scroll bar at 100 gets x = -100.
    const QSize size = fit_ ? fittedSize() : QSize(picture_.width(), picture_.height());
    // Centred where it is smaller than the view, scrolled where it is larger.
    const int x = size.width() <= view.width() ? (view.width() - size.width()) / 2
                                               : -horizontalScrollBar()->value();
    const int y = size.height() <= view.height() ? (view.height() - size.height()) / 2
                                                 : -verticalScrollBar()->value();
    return {QPoint(x, y), size};
}

QSize CombinedView::scrolledSize() const {
    if (fit_ || picture_.isEmpty())
        return {};
    return QSize(picture_.width(), picture_.height());
}

void CombinedView::paintEvent(QPaintEvent* event) {
    if (picture_.isEmpty())
        return;
    QPainter painter(viewport());
    const QRect target = pictureRect();
    if (fit_) {
        drawPicture(painter, target.topLeft(), picture_.image(), target.size(), displayScale());
        return;
    }
    // Own size: draw only the exposed part, straight from the picture.
    const QRect exposed = event->rect() & target;
    if (!exposed.isEmpty())
        painter.drawImage(exposed, picture_.image(), exposed.translated(-target.topLeft()));
}

} // namespace triptona::output
