#pragma once
// The two small pictures beside the arrangement buttons of the settings page,
// drawn in code: numbered panels 1 (left), 2 (middle) and 3 (right sub-image).

#include <QPixmap>

namespace triptona::ui {

// 37 x 24: panels 1, 2 and 3 side by side, the middle one widest.
QPixmap arrangementPicture1(qreal devicePixelRatio = 1.0);
// 30 x 24: a narrow left column with 1 above 3, a large 2 beside it.
QPixmap arrangementPicture2(qreal devicePixelRatio = 1.0);

} // namespace triptona::ui
