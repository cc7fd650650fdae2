// Photos with an embedded colour profile are decoded to sRGB; an sRGB profile,
// a broken one or none leaves the pixels as they are.

#include "imaging/colour.h"
#include "imaging/commands.h"
#include "imaging/imaging.h"
#include "jpeg_fixtures.h"
#include "tests/support/photo_fixtures.h"
#include "tests/support/temp_dir.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageWriter>
#include <QTextStream>

#include <lcms2.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace triptona::imaging {
namespace {

using Vec = std::array<double, 3>;
using Matrix = std::array<Vec, 3>;

QByteArray saved(cmsHPROFILE profile, const char* description) {
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetWide(text, "en", "US", QString::fromUtf8(description).toStdWString().c_str());
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    QByteArray bytes(qsizetype(size), '\0');
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

struct RgbSpace {
    const char* name;
    cmsCIExyYTRIPLE primaries;
    double gamma; // 0: the sRGB tone curve
};

const cmsCIExyY kD65{0.3127, 0.3290, 1.0};
// Display P3 as phones embed it: P3 primaries, D65, the sRGB tone curve.
const RgbSpace kDisplayP3{
    "Display P3", {{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}, 0};
// Adobe RGB (1998): wider greens, a pure gamma of 563/256.
const RgbSpace kAdobeRgb{
    "Adobe RGB (1998)", {{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}}, 563.0 / 256};
const RgbSpace kSrgb{"sRGB-ähnlich", {{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}}, 0};

// A matrix profile of the space, made by Little CMS from its primaries.
QByteArray profileOf(const RgbSpace& space, const char* description = nullptr) {
    const double srgbCurve[] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = space.gamma > 0 ? cmsBuildGamma(nullptr, space.gamma)
                                          : cmsBuildParametricToneCurve(nullptr, 4, srgbCurve);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&kD65, &space.primaries, curves);
    cmsFreeToneCurve(curve);
    return saved(profile, description ? description : space.name);
}

// --- The expected colours, computed here from the spaces' definitions ---

double toLinear(double v, double gamma) {
    if (gamma > 0)
        return std::pow(v, gamma);
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double fromLinearSrgb(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

Matrix inverse(const Matrix& m) {
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                       m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                       m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int a = (j + 1) % 3, b = (j + 2) % 3, c = (i + 1) % 3, d = (i + 2) % 3;
            r[i][j] = (m[a][c] * m[b][d] - m[a][d] * m[b][c]) / det;
        }
    return r;
}

Vec times(const Matrix& m, const Vec& v) {
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

// Linear RGB to XYZ for primaries and white point given as xy.
Matrix rgbToXyz(const cmsCIExyYTRIPLE& p) {
    const cmsCIExyY xy[3] = {p.Red, p.Green, p.Blue};
    Matrix m{};
    for (int c = 0; c < 3; ++c) {
        m[0][c] = xy[c].x / xy[c].y;
        m[1][c] = 1;
        m[2][c] = (1 - xy[c].x - xy[c].y) / xy[c].y;
    }
    const Vec white{kD65.x / kD65.y, 1, (1 - kD65.x - kD65.y) / kD65.y};
    const Vec s = times(inverse(m), white);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] *= s[c];
    return m;
}

// The sRGB colour of an 8-bit colour of the space (both share D65).
QRgb expectedSrgb(QRgb in, const RgbSpace& space) {
    const Vec linear{toLinear(qRed(in) / 255.0, space.gamma),
                     toLinear(qGreen(in) / 255.0, space.gamma),
                     toLinear(qBlue(in) / 255.0, space.gamma)};
    const Vec srgb =
        times(inverse(rgbToXyz(kSrgb.primaries)), times(rgbToXyz(space.primaries), linear));
    auto channel = [](double v) { return int(std::lround(fromLinearSrgb(v) * 255)); };
    return qRgb(channel(srgb[0]), channel(srgb[1]), channel(srgb[2]));
}

// CIE76 colour difference of two sRGB colours.
double deltaE(QRgb a, QRgb b) {
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM t =
        cmsCreateTransform(srgb, TYPE_RGB_8, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
    const uchar in[6] = {uchar(qRed(a)), uchar(qGreen(a)), uchar(qBlue(a)),
                         uchar(qRed(b)), uchar(qGreen(b)), uchar(qBlue(b))};
    cmsCIELab out[2];
    cmsDoTransform(t, in, out, 2);
    cmsDeleteTransform(t);
    cmsCloseProfile(lab);
    cmsCloseProfile(srgb);
    return cmsDeltaE(&out[0], &out[1]);
}

// --- Fixtures ---

// APP2 ICC_PROFILE markers holding the profile in count chunks, in the order
// given by numbers (1-based).
QByteArray app2(const QByteArray& profile, int count, std::vector<int> numbers = {}) {
    if (numbers.empty())
        for (int n = 1; n <= count; ++n)
            numbers.push_back(n);
    const qsizetype part = (profile.size() + count - 1) / count;
    QByteArray markers;
    for (int number : numbers) {
        const QByteArray chunk = number >= 1 ? profile.mid((number - 1) * part, part) : profile;
        const QByteArray body = QByteArray("ICC_PROFILE", 12) + char(number) + char(count) + chunk;
        const int length = int(body.size()) + 2;
        markers += QByteArray("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF) + body;
    }
    return markers;
}

QByteArray withMarkers(const QByteArray& jpeg, const QByteArray& markers) {
    return jpeg.left(2) + markers + jpeg.mid(2);
}

// A JPEG of flat patches, 16 x 16 pixels each, side by side.
QByteArray patchesJpeg(const std::vector<QRgb>& colours) {
    QImage image(int(colours.size()) * 16, 16, QImage::Format_RGB32);
    for (size_t i = 0; i < colours.size(); ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                image.setPixel(int(i) * 16 + x, y, colours[i]);
    return encode(Picture::fromImage(image), {.quality = 100}).value();
}

QRgb patch(const QImage& image, size_t i) { return image.pixel(int(i) * 16 + 8, 8); }

QImage decoded(const QByteArray& bytes) { return decodeMemory(bytes).value().image(); }

const std::vector<QRgb> kPatches = {
    qRgb(210, 40, 30),   // a trilobite's red
    qRgb(40, 160, 70),   // green, beyond sRGB in both spaces
    qRgb(60, 80, 200),   // blue
    qRgb(230, 200, 150), // matrix sand
    qRgb(128, 128, 128), // grey stays grey
    qRgb(20, 15, 10),    // near black
    qRgb(255, 255, 255), // white
};

TEST(Colour, TaggedPhotosComeOutAsTheirColoursInSrgb) {
    const QByteArray plain = patchesJpeg(kPatches);
    const QImage untagged = decoded(plain); // the numbers in the file
    for (const RgbSpace* space : {&kDisplayP3, &kAdobeRgb}) {
        SCOPED_TRACE(space->name);
        const QByteArray icc = profileOf(*space);
        const QImage converted = decoded(withMarkers(plain, app2(icc, 1)));
        double worst = 0;
        for (size_t i = 0; i < kPatches.size(); ++i) {
            const QRgb expected = expectedSrgb(patch(untagged, i), *space);
            worst = std::max(worst, deltaE(patch(converted, i), expected));
            EXPECT_LT(deltaE(patch(converted, i), expected), 1.0) << "patch " << i;
        }
        // The untreated numbers are visibly off: what the fault looked like.
        EXPECT_GT(deltaE(patch(untagged, 0), expectedSrgb(patch(untagged, 0), *space)), 5.0);

        // Split over chunks, in order and out of order, the profile is the same.
        EXPECT_EQ(decoded(withMarkers(plain, app2(icc, 3))), converted);
        EXPECT_EQ(decoded(withMarkers(plain, app2(icc, 3, {3, 1, 2}))), converted);

        // What is stored carries no profile: its pixels are sRGB already.
        const QByteArray stored = encode(Picture::fromImage(converted)).value();
        EXPECT_EQ(probeMemory(stored).value().profile.use, ProfileUse::None);

        const ProfileReport report = probeMemory(withMarkers(plain, app2(icc, 2))).value().profile;
        EXPECT_EQ(report.use, ProfileUse::Converted);
        EXPECT_EQ(report.description, QString::fromUtf8(space->name));
    }
}

TEST(Colour, UntaggedSrgbBrokenAndOversizedProfilesLeaveThePixels) {
    const QByteArray plain = patchesJpeg(kPatches);
    const QImage untagged = decoded(plain);
    const QByteArray p3 = profileOf(kDisplayP3);
    // A valid profile padded beyond the bound: read, it would convert.
    const QByteArray padded = p3 + QByteArray(kMaxIccBytes, '\0');
    ASSERT_EQ(reportProfile(padded.left(p3.size())).use, ProfileUse::Converted);
    struct Case {
        const char* name;
        QByteArray markers;
        ProfileUse use;
    } cases[] = {
        {"no profile", {}, ProfileUse::None},
        {"sRGB profile of Little CMS", app2(saved(cmsCreate_sRGBProfile(), "sRGB built-in"), 1),
         ProfileUse::Srgb},
        {"sRGB by its primaries, under another name", app2(profileOf(kSrgb), 1), ProfileUse::Srgb},
        {"a chunk missing", app2(p3, 2, {1}), ProfileUse::Unreadable},
        {"a chunk twice", app2(p3, 2, {1, 1, 2}), ProfileUse::Unreadable},
        {"chunks disagree on their count", app2(p3.left(100), 2, {1}) + app2(p3, 3, {2, 3}),
         ProfileUse::Unreadable},
        {"chunk number 0", app2(p3, 1, {0}), ProfileUse::Unreadable},
        {"not a profile", app2("kein Profil", 1), ProfileUse::Unreadable},
        {"truncated profile", app2(p3.left(p3.size() / 2), 1), ProfileUse::Unreadable},
        {"beyond 4 MiB", app2(padded, 80), ProfileUse::TooLarge},
    };
    for (const Case& c : cases) {
        const QByteArray jpeg = withMarkers(plain, c.markers);
        EXPECT_EQ(decoded(jpeg), untagged) << c.name;
        EXPECT_EQ(probeMemory(jpeg).value().profile.use, c.use) << c.name;
    }
}

// A CMYK printing profile made here: its inks give plain under-colour
// removal's colours, except that magenta prints lighter (green at 60 %), so
// the profile's effect can be told from the decoder's own CMYK formula.
QRgb lightMagentaModel(QRgb naive) {
    return qRgb(qRed(naive), int(std::lround(qGreen(naive) * 0.6 + 255 * 0.4)), qBlue(naive));
}

int sampleCmyk(const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab) {
    auto light = [](cmsUInt16Number ink, cmsUInt16Number black) {
        return (1.0 - ink / 65535.0) * (1.0 - black / 65535.0);
    };
    const double naiveG = light(in[1], in[3]);
    const double rgb[3] = {light(in[0], in[3]), naiveG * 0.6 + 0.4, light(in[2], in[3])};
    cmsCIELab lab;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(toLab), rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

// A table-based input profile: a CLUT from the device's channels to Lab,
// sampled from sample (cargo: a transform to Lab).
QByteArray lutProfile(cmsColorSpaceSignature space, int channels, cmsSAMPLER16 sample,
                      cmsHTRANSFORM toLab, const char* description) {
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    cmsSetProfileVersion(profile, 4.3);
    cmsSetDeviceClass(profile, space == cmsSigCmykData ? cmsSigOutputClass : cmsSigInputClass);
    cmsSetColorSpace(profile, space);
    cmsSetPCS(profile, cmsSigLabData);
    cmsPipeline* a2b = cmsPipelineAlloc(nullptr, cmsUInt32Number(channels), 3);
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, 17, cmsUInt32Number(channels), 3, nullptr);
    cmsStageSampleCLut16bit(clut, sample, toLab, 0);
    // lutAToBType: identity curves around the table.
    cmsPipelineInsertStage(a2b, cmsAT_END,
                           cmsStageAllocToneCurves(nullptr, cmsUInt32Number(channels), nullptr));
    cmsPipelineInsertStage(a2b, cmsAT_END, clut);
    cmsPipelineInsertStage(a2b, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile, cmsSigAToB0Tag, a2b);
    cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
    cmsPipelineFree(a2b);
    return saved(profile, description);
}

// A transform from the profile given to Lab, for the samplers.
cmsHTRANSFORM toLabFrom(cmsHPROFILE from, cmsUInt32Number format) {
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsHTRANSFORM t = cmsCreateTransform(from, format, lab, TYPE_Lab_DBL,
                                         INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE);
    cmsCloseProfile(lab);
    cmsCloseProfile(from);
    return t;
}

QByteArray cmykProfile() {
    cmsHTRANSFORM toLab = toLabFrom(cmsCreate_sRGBProfile(), TYPE_RGB_DBL);
    QByteArray icc =
        lutProfile(cmsSigCmykData, 4, sampleCmyk, toLab, "Druckfarben mit hellem Magenta");
    cmsDeleteTransform(toLab);
    return icc;
}

// Display P3 again, as a table instead of a matrix: Qt cannot read it, Little CMS can.
int sampleP3(const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab) {
    const double rgb[3] = {in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0};
    cmsCIELab lab;
    cmsDoTransform(static_cast<cmsHTRANSFORM>(toLab), rgb, &lab, 1);
    cmsFloat2LabEncoded(out, &lab);
    return TRUE;
}

QByteArray p3AsTable() {
    const QByteArray matrix = profileOf(kDisplayP3);
    cmsHTRANSFORM toLab = toLabFrom(
        cmsOpenProfileFromMem(matrix.constData(), cmsUInt32Number(matrix.size())), TYPE_RGB_DBL);
    QByteArray icc = lutProfile(cmsSigRgbData, 3, sampleP3, toLab, "Display P3 als Tabelle");
    cmsDeleteTransform(toLab);
    return icc;
}

TEST(Colour, TableProfilesAndLargePicturesConvertToo) {
    // A table profile goes through Little CMS to the same colours.
    const QByteArray plain = patchesJpeg(kPatches);
    const QImage untagged = decoded(plain);
    const QByteArray table = p3AsTable();
    ASSERT_FALSE(QColorSpace::fromIccProfile(table).isValid());
    const QImage converted = decoded(withMarkers(plain, app2(table, 1)));
    for (size_t i = 0; i < kPatches.size(); ++i)
        EXPECT_LT(deltaE(patch(converted, i), expectedSrgb(patch(untagged, i), kDisplayP3)), 1.0)
            << "patch " << i;

    // A picture large enough to be converted beside its decoding comes out
    // as the whole picture converted afterwards.
    QImage large(2000, 1100, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y)
        for (int x = 0; x < large.width(); ++x)
            large.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    const QByteArray big = encode(Picture::fromImage(large), {.quality = 90}).value();
    QImage expected = decoded(big);
    const QByteArray p3 = profileOf(kDisplayP3);
    ASSERT_TRUE(convertToSrgb(expected, p3));
    EXPECT_EQ(decoded(withMarkers(big, app2(p3, 1))), expected);
    EXPECT_NE(expected, decoded(big));
}

TEST(Colour, CmykPhotosConvertThroughTheirProfile) {
    const QByteArray icc = cmykProfile();
    ASSERT_GT(icc.size(), 65519); // more than one APP2 marker holds
    const int chunks = int(icc.size() / 60000) + 1;
    QImage source(int(kPatches.size()) * 16, 16, QImage::Format_RGB32);
    for (size_t i = 0; i < kPatches.size(); ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                source.setPixel(int(i) * 16 + x, y, kPatches[i]);
    for (const test::JpegKind kind : {test::JpegKind::Cmyk, test::JpegKind::InvertedCmyk}) {
        SCOPED_TRACE(kind == test::JpegKind::Cmyk ? "plain" : "inverted");
        const QByteArray plain = test::writeJpeg(source, kind);
        const QImage naive = decoded(plain);
        const QByteArray tagged = withMarkers(plain, app2(icc, chunks));
        const QImage converted = decoded(tagged);
        for (size_t i = 0; i < kPatches.size(); ++i) {
            const QRgb expected = lightMagentaModel(patch(naive, i));
            EXPECT_LT(deltaE(patch(converted, i), expected), 1.0) << "patch " << i;
            EXPECT_EQ(qAlpha(converted.pixel(int(i) * 16, 0)), 255);
        }
        EXPECT_EQ(reportProfile(icc, PixelLayout::Cmyk).use, ProfileUse::Converted);
        // An RGB profile does not fit CMYK pixels: ignored.
        EXPECT_EQ(decoded(withMarkers(plain, app2(profileOf(kDisplayP3), 1))), naive);
    }
}

TEST(Colour, ThePngProfileIsAppliedBeforeTransparencyMeetsWhite) {
    const QByteArray p3 = profileOf(kDisplayP3);
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixel(0, 0, qRgba(210, 40, 30, 255));
    image.setPixel(1, 0, qRgba(210, 40, 30, 0));
    image.setColorSpace(QColorSpace::fromIccProfile(p3));
    ASSERT_TRUE(image.colorSpace().isValid());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(image));
    ASSERT_TRUE(png.contains("iCCP"));

    const QImage out = decoded(png);
    EXPECT_LT(deltaE(out.pixel(0, 0), expectedSrgb(qRgb(210, 40, 30), kDisplayP3)), 1.0);
    EXPECT_EQ(out.pixel(1, 0), qRgb(255, 255, 255)); // transparent: white, as before
}

// A grey profile of the gamma given, as scanners and Photoshop embed them.
QByteArray greyProfile(double gamma, const char* description) {
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsHPROFILE profile = cmsCreateGrayProfile(cmsD50_xyY(), curve);
    cmsFreeToneCurve(curve);
    return saved(profile, description);
}

// A grey JPEG (one component) of four flat patches.
QByteArray greyJpeg() {
    QImage image(64, 16, QImage::Format_Grayscale8);
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 16; ++y)
            image.setPixel(x, y, qRgb(x / 16 * 80, x / 16 * 80, x / 16 * 80));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

// A profile on pixels of its own kind is applied, on pixels of another kind
// ignored, and the probe says so as the decode does it: a grey profile on a
// grey photo converts it, an RGB one on it does not, nor a grey one on colour.
// A large profile is read by the probe wherever it lies in the file.
TEST(Colour, EveryKindOfProfileIsReportedAsItIsUsed) {
    test::TempDir dir;
    const QByteArray grey = greyJpeg();
    const QByteArray colour = patchesJpeg(kPatches);
    const QByteArray linearGrey = greyProfile(1.0, "Grau linear");
    const QByteArray p3 = profileOf(kDisplayP3);
    const struct {
        const char* name;
        QByteArray jpeg;
        QByteArray icc;
        ProfileUse use;
    } cases[] = {
        {"grey on grey", grey, linearGrey, ProfileUse::Converted},
        {"RGB on grey", grey, p3, ProfileUse::Unsuitable},
        {"grey on colour", colour, linearGrey, ProfileUse::Unsuitable},
        {"91 KB", colour, p3 + QByteArray(91 * 1024, '\0'), ProfileUse::Converted},
        {"3.5 MB", colour, p3 + QByteArray(3584 * 1024, '\0'), ProfileUse::Converted},
        {"over 4 MB", colour, p3 + QByteArray(kMaxIccBytes, '\0'), ProfileUse::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray tagged = withMarkers(c.jpeg, app2(c.icc, int(c.icc.size() / 60000) + 1));
        dir.write("photo.jpg", tagged);
        const auto probed = probe(dir.file("photo.jpg"));
        ASSERT_TRUE(probed.ok()) << probed.message().toStdString();
        EXPECT_EQ(probed->profile.use, c.use);
        EXPECT_EQ(probeMemory(tagged)->profile.use, c.use);
        const QImage plain = decoded(c.jpeg);
        const QImage out = decoded(tagged);
        if (c.use == ProfileUse::Converted)
            EXPECT_NE(out, plain);
        else
            EXPECT_EQ(out, plain);
    }
    // Linear grey 80 / 255 is sRGB's 152, and grey stays grey.
    const QImage out = decoded(withMarkers(grey, app2(linearGrey, 1)));
    EXPECT_NEAR(qRed(out.pixel(20, 8)), 152, 2);
    EXPECT_EQ(qRed(out.pixel(20, 8)), qGreen(out.pixel(20, 8)));
    EXPECT_EQ(qRed(out.pixel(20, 8)), qBlue(out.pixel(20, 8)));
}

// A TIFF's profile is reported and applied as a JPEG's: grey through a grey
// profile, plain CMYK through its printing profile (and without one by plain
// under-colour removal, as before), Lab converted by libtiff whatever its
// profile says, one over 4 MB named as ignored.
TEST(Colour, TiffProfilesAreReportedAndAppliedAsJpegsAre) {
    const QByteArray cmykIcc = cmykProfile();
    const QByteArray linearGrey = greyProfile(1.0, "Grau linear");
    const QByteArray p3 = profileOf(kDisplayP3);
    const auto tiff = [](int photometric, int samples, const QByteArray& icc) {
        test::TiffLayout l;
        l.width = 16;
        l.height = 4;
        l.photometric = photometric;
        l.samples = samples;
        l.icc = icc;
        l.pixel = [](int x, int) {
            return std::array<uint32_t, 4>{uint32_t(20 + x * 10), uint32_t(150 - x * 8), 60, 30};
        };
        return test::writeTiff(l);
    };
    const struct {
        const char* name;
        int photometric, samples;
        QByteArray icc;
        ProfileUse use;
    } cases[] = {
        {"grey, grey profile", 1, 1, linearGrey, ProfileUse::Converted},
        {"grey, RGB profile", 1, 1, p3, ProfileUse::Unsuitable},
        {"RGB, grey profile", 2, 3, linearGrey, ProfileUse::Unsuitable},
        {"CMYK, CMYK profile", 5, 4, cmykIcc, ProfileUse::Converted},
        {"CMYK, RGB profile", 5, 4, p3, ProfileUse::Unsuitable},
        {"Lab, a Lab profile", 8, 3, saved(cmsCreateLab4Profile(nullptr), "Lab"),
         ProfileUse::NotApplied},
        {"RGB, over 4 MB", 2, 3, p3 + QByteArray(kMaxIccBytes, '\0'), ProfileUse::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray tagged = tiff(c.photometric, c.samples, c.icc);
        const QByteArray plain = tiff(c.photometric, c.samples, {});
        ASSERT_FALSE(tagged.isEmpty());
        const auto probed = probeMemory(tagged);
        ASSERT_TRUE(probed.ok()) << probed.message().toStdString();
        EXPECT_EQ(probed->profile.use, c.use);
        const QImage out = decoded(tagged);
        if (c.use == ProfileUse::Converted)
            EXPECT_NE(out, decoded(plain));
        else
            EXPECT_EQ(out, decoded(plain));
    }
    // Plain CMYK without a profile: libtiff's own under-colour removal;
    // through the printing profile: its lighter magenta, as in a JPEG.
    const QImage naive = decoded(tiff(5, 4, {}));
    const QRgb ink = naive.pixel(3, 1);
    EXPECT_EQ(ink, qRgb((255 - 50) * 225 / 255, (255 - 126) * 225 / 255, (255 - 60) * 225 / 255));
    const QImage converted = decoded(tiff(5, 4, cmykIcc));
    EXPECT_LT(deltaE(converted.pixel(3, 1), lightMagentaModel(ink)), 1.5);
}

// The probe command names the profile and says what the decode does with it,
// also for a profile far beyond the header's first 64 KiB; one over 4 MB is
// named as ignored, not as missing.
TEST(Colour, TheProbeCommandNamesTheProfile) {
    test::TempDir dir;
    const QByteArray plain = patchesJpeg(kPatches);
    const QByteArray cmyk = test::writeJpeg(decoded(plain), test::JpegKind::Cmyk);
    const QByteArray icc = cmykProfile();
    struct Case {
        const char* file;
        QByteArray bytes;
        QString line; // the indented line after the size; empty: none
    } cases[] = {
        {"p3.jpg", withMarkers(plain, app2(profileOf(kDisplayP3), 1)),
         "  Farbprofil \"Display P3\": in sRGB umgerechnet"},
        {"srgb.jpg", withMarkers(plain, app2(profileOf(kSrgb), 1)),
         "  Farbprofil \"sRGB-ähnlich\": sRGB, die Farben bleiben, wie sie sind"},
        {"kaputt.jpg", withMarkers(plain, app2("kein Profil", 1)),
         "  Farbprofil nicht lesbar: nicht beachtet, das Bild gilt als sRGB"},
        {"ohne.jpg", plain, {}},
        {"cmyk.jpg", withMarkers(cmyk, app2(icc, int(icc.size() / 60000) + 1)),
         "  Farbprofil \"Druckfarben mit hellem Magenta\": in sRGB umgerechnet"},
        {"riesig.jpg",
         withMarkers(plain, app2(profileOf(kDisplayP3) + QByteArray(kMaxIccBytes, '\0'), 80)),
         "  Farbprofil: größer als 4 MB, nicht beachtet, das Bild gilt als sRGB"},
    };
    for (const Case& c : cases) {
        QFile file(dir.file(c.file));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        EXPECT_EQ(runProbeCommand({file.fileName()}, out, err), 0) << c.file;
        out.flush();
        const QStringList lines = outText.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), c.line.isEmpty() ? 1 : 2) << c.file;
        EXPECT_TRUE(lines[0].endsWith(file.fileName())) << c.file;
        if (!c.line.isEmpty()) {
            EXPECT_EQ(lines[1], c.line) << c.file;
        }
    }
}

} // namespace
} // namespace triptona::imaging
