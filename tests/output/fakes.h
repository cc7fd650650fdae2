#pragma once
// A stand-in for the combined view the output commands work on, and
// pictures made in code.

#include "output/widgets/outputcontroller.h"

#include "imaging/imaging.h"

#include <QImage>
#include <QRandomGenerator>

namespace triptona::test {

// The combined document the commands change, without a view (pictureSets
// counts its changes).
struct WatchedDocument {
    WatchedDocument() {
        QObject::connect(&doc, &combine::CombinedDocument::changed, [this] { ++pictureSets; });
    }
    // The picture shown.
    const imaging::Picture& picture() const { return doc.picture(); }

    combine::CombinedDocument doc;
    int pictureSets = 0;
};

// A picture with smooth colour gradients (compresses like a photo).
inline imaging::Picture gradientPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1),
                           ((x + y) * 7) & 0xff);
    }
    return imaging::Picture::fromImage(image);
}

// Random noise around mid grey; amplitude 0..127. JPEG cannot shrink it much.
inline imaging::Picture noisePicture(int width, int height, int amplitude, quint32 seed = 7) {
    QRandomGenerator rng(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            auto v = [&] { return 128 - amplitude + int(rng.bounded(2 * amplitude + 1)); };
            line[x] = qRgb(v(), v(), v());
        }
    }
    return imaging::Picture::fromImage(image);
}

} // namespace triptona::test
