#pragma once
// Tiny JPEG files made in code, for every test that needs a photo on disk.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace triptona::test {

// The colour of a picture when a test does not care which.
inline const QColor kPlainColour{90, 140, 200};

// The bytes of a JPEG of width x height in one colour, made by the program's
// own encoder (quality 1..100; below 100 with 4:2:0 chroma, as photos are).
QByteArray jpegOf(int width, int height, QColor colour = kPlainColour, int quality = 90);

// Writes image to path as a JPEG, the folders created. The bytes go straight
// to the file, not through the program's writer, so a write fault armed for
// the program leaves fixtures alone. Fails the calling test when it cannot.
void writeJpeg(const QString& path, const QImage& image, int quality = 90);
// Writes a JPEG of width x height in one colour to path, as above.
void writeJpeg(const QString& path, int width, int height, QColor colour = kPlainColour,
               int quality = 90);

} // namespace triptona::test
