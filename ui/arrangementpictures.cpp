/*
 * Draws the two small arrangement pictures in code. Each is a white pixmap with numbered
 * light-blue panels, laid out in logical pixels and scaled by the device pixel ratio. Both public
 * functions pass fixed panel rectangles to one shared drawing routine.
 */
#include "arrangementpictures.h"

#include <QFont>
#include <QPainter>

#include <cmath>

namespace triptona::ui {

namespace {

struct NumberedPanel {
    QRect rect; // in logical pixels of the picture
    int number;
};

QPixmap draw(QSize size, std::initializer_list<NumberedPanel> panels, qreal dpr) {
    // The physical size is rounded up: at a ratio of 1.5, a width of 37 becomes ceil(55.5) = 56
    // pixels. After setDevicePixelRatio the painter works in logical coordinates.
    QPixmap pixmap(static_cast<int>(std::ceil(size.width() * dpr)),
                   static_cast<int>(std::ceil(size.height() * dpr)));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    QFont font;
    font.setPixelSize(9);
    font.setBold(true);
    p.setFont(font);
    for (const NumberedPanel& panel : panels) {
        p.fillRect(panel.rect, QColor(176, 196, 222)); // light steel blue
        p.setPen(QColor(40, 60, 90));
        // The rectangle shrinks by one on the right and bottom because drawRect with a one-pixel
        // pen covers one extra pixel there; this keeps the outline inside the panel.
        p.drawRect(panel.rect.adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        p.drawText(panel.rect, Qt::AlignCenter, QString::number(panel.number));
    }
    return pixmap;
}

} // namespace

QPixmap arrangementPicture1(qreal dpr) {
    // 10 + 1 + 15 + 1 + 10 = 37 pixels wide.
    return draw({37, 24},
                {{QRect(0, 0, 10, 24), 1}, {QRect(11, 0, 15, 24), 2}, {QRect(27, 0, 10, 24), 3}},
                dpr);
}

QPixmap arrangementPicture2(qreal dpr) {
    // A column 10 wide holding 1 and 3 (11 high each, 2 apart), then 2 in 19.
    return draw({30, 24},
                {{QRect(0, 0, 10, 11), 1}, {QRect(0, 13, 10, 11), 3}, {QRect(11, 0, 19, 24), 2}},
                dpr);
}

} // namespace triptona::ui
