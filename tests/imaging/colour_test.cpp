// Photos with an embedded colour profile are decoded to sRGB; an sRGB profile,
// a broken one or none leaves the pixels as they are.

#include "imaging/colour.h"
#include "imaging/imaging.h"

#include <lcms2.h>

#include <gtest/gtest.h>

namespace triptona::imaging {
namespace {

// Display P3 as phones embed it: P3 primaries, D65, the sRGB tone curve.
QByteArray displayP3() {
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries{{0.680, 0.320, 1.0}, {0.265, 0.690, 1.0}, {0.150, 0.060, 1.0}};
    const double srgbCurve[] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE p3 = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(p3, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(p3, bytes.data(), &size);
    cmsCloseProfile(p3);
    cmsFreeToneCurve(curve);
    return bytes;
}

QByteArray srgbProfile() {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(srgb, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(srgb, bytes.data(), &size);
    cmsCloseProfile(srgb);
    return bytes;
}

// One APP2 ICC_PROFILE marker holding a chunk.
QByteArray app2(const QByteArray& chunk, int number, int count) {
    QByteArray body = QByteArray("ICC_PROFILE", 12) + char(number) + char(count) + chunk;
    const int length = int(body.size()) + 2;
    return QByteArray("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF) + body;
}

// A flat JPEG of colour with the given markers right after SOI.
QByteArray taggedJpeg(QRgb colour, const QByteArray& markers) {
    const QByteArray plain = encode(Picture::filled(32, 16, colour), {.quality = 100}).value();
    return plain.left(2) + markers + plain.mid(2);
}

QRgb centre(const QByteArray& jpeg) {
    const Picture picture = decodeMemory(jpeg).value();
    return picture.image().pixel(16, 8);
}

int distance(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

TEST(Colour, ADisplayP3PhotoIsDecodedToSrgb) {
    const QRgb vivid = qRgb(210, 40, 30);
    const QByteArray p3 = displayP3();
    ASSERT_FALSE(describeProfile(p3).srgb);
    ASSERT_TRUE(describeProfile(p3).parsed);

    // What the profile's colour is in sRGB, converted directly.
    QImage expected(1, 1, QImage::Format_RGB32);
    expected.setPixel(0, 0, centre(taggedJpeg(vivid, {})));
    ASSERT_TRUE(convertToSrgb(expected, p3));

    const QRgb untagged = centre(taggedJpeg(vivid, {}));
    const QRgb converted = centre(taggedJpeg(vivid, app2(p3, 1, 1)));
    EXPECT_EQ(converted, expected.pixel(0, 0));
    EXPECT_GT(distance(converted, untagged), 10); // P3 red lies beyond sRGB: visibly redder
    EXPECT_GT(qRed(converted), qRed(untagged));

    // The profile split into chunks stored out of order is put together by number.
    const qsizetype half = p3.size() / 2;
    EXPECT_EQ(centre(taggedJpeg(vivid, app2(p3.mid(half), 2, 2) + app2(p3.left(half), 1, 2))),
              converted);
}

TEST(Colour, NoProfileAnSrgbOneAndABrokenOneLeaveThePixels) {
    const QRgb vivid = qRgb(210, 40, 30);
    const QRgb untagged = centre(taggedJpeg(vivid, {}));
    const QByteArray p3 = displayP3();
    ASSERT_TRUE(describeProfile(srgbProfile()).srgb);
    struct Case {
        const char* name;
        QByteArray markers;
    } cases[] = {
        {"sRGB profile", app2(srgbProfile(), 1, 1)},
        {"a chunk missing", app2(p3.left(100), 1, 2)},
        {"chunks disagree on their count", app2(p3.left(100), 1, 2) + app2(p3.mid(100), 2, 3)},
        {"chunk number 0", app2(p3, 0, 1)},
        {"not a profile", app2("kein Profil", 1, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centre(taggedJpeg(vivid, c.markers)), untagged) << c.name;
}

} // namespace
} // namespace triptona::imaging
