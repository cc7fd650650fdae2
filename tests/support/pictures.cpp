/*
 * Makes JPEG files for tests with the program's own imaging encoder, either from a given image or
 * from a one-colour RGB32 image. The anonymous helpers do the work: encoded turns an image into
 * bytes and filled makes the plain picture. jpegOf and both writeJpeg overloads only combine them.
 * The writers save the bytes with QFile directly, and gtest assertions end the calling test at the
 * first step that fails.
 */
#include "pictures.h"

#include "imaging/imaging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace triptona::test {

namespace {

QByteArray encoded(const QImage& image, int quality) {
    Result<QByteArray> bytes =
        imaging::encode(imaging::Picture::fromImage(image), {.quality = quality});
    // An encoder failure is a non-fatal test failure carrying the encoder's message; the function
    // still returns, with an empty array.
    EXPECT_TRUE(bytes.ok()) << bytes.message().toStdString();
    return bytes.ok() ? *bytes : QByteArray();
}

QImage filled(int width, int height, QColor colour) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

QByteArray jpegOf(int width, int height, QColor colour, int quality) {
    return encoded(filled(width, height, colour), quality);
}

void writeJpeg(const QString& path, const QImage& image, int quality) {
    const QByteArray bytes = encoded(image, quality);
    // ASSERT_* in a void function returns from it at once, so an empty encoding creates no folder
    // or file.
    ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // A short write also fails the test; the file is closed when it goes out of scope.
    ASSERT_EQ(file.write(bytes), bytes.size()) << path.toStdString();
}

void writeJpeg(const QString& path, int width, int height, QColor colour, int quality) {
    writeJpeg(path, filled(width, height, colour), quality);
}

} // namespace triptona::test
