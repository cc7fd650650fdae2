#pragma once
// Pictures made in code for the slot tests.

#include "imaging/imaging.h"

#include <QImage>

namespace triptona::test {

// A picture whose pixels tell their own position: red = x mod 256,
// green = y mod 256, blue = the high bits of both.
inline QRgb positionColour(int x, int y) {
    return qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | ((y >> 8) & 0x0f));
}
inline imaging::Picture positionPicture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = positionColour(x, y);
    }
    return imaging::Picture::fromImage(image);
}

} // namespace triptona::test
