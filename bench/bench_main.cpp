// triptona-bench: runs one imaging operation the way the program runs it, so
// that bench/rows/*.sh can time it against a peer tool doing the same work.
//
//   triptona-bench decode FILE   decode to a picture in memory, nothing written
//   triptona-bench probe FILE    read the size from the header
//   triptona-bench profile p3|adobe-rgb FILE
//                                write a Display P3 or Adobe RGB (1998) ICC
//                                profile, made from the spaces' primaries, for
//                                tagged copies of the photos

#include "imaging/imaging.h"

#include <lcms2.h>

#include <cstdio>
#include <cstring>

using namespace triptona::imaging;

namespace {

// The matrix profile of an RGB space with D65 white: Display P3 (P3 primaries,
// the sRGB tone curve) or Adobe RGB (1998) (gamma 563/256).
int writeProfile(const char* space, const char* path) {
    const bool p3 = std::strcmp(space, "p3") == 0;
    if (!p3 && std::strcmp(space, "adobe-rgb") != 0) {
        std::fprintf(stderr, "unknown colour space %s\n", space);
        return 2;
    }
    const cmsCIExyY d65{0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries =
        p3 ? cmsCIExyYTRIPLE{{0.680, 0.320, 1}, {0.265, 0.690, 1}, {0.150, 0.060, 1}}
           : cmsCIExyYTRIPLE{{0.64, 0.33, 1}, {0.21, 0.71, 1}, {0.15, 0.06, 1}};
    const double srgbCurve[] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    cmsToneCurve* curve = p3 ? cmsBuildParametricToneCurve(nullptr, 4, srgbCurve)
                             : cmsBuildGamma(nullptr, 563.0 / 256);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(&d65, &primaries, curves);
    cmsFreeToneCurve(curve);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", p3 ? "Display P3" : "Adobe RGB (1998)");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    const bool saved = cmsSaveProfileToFile(profile, path);
    cmsCloseProfile(profile);
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "profile") == 0)
        return writeProfile(argv[2], argv[3]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: triptona-bench decode|probe FILE\n"
                             "       triptona-bench profile p3|adobe-rgb FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "decode") == 0) {
        const auto picture = decode(path);
        if (!picture.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(picture.message()));
            return 1;
        }
        std::printf("%dx%d\n", picture->width(), picture->height());
        return 0;
    }
    if (std::strcmp(argv[1], "probe") == 0) {
        const auto info = probe(path);
        if (!info.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(info.message()));
            return 1;
        }
        std::printf("%dx%d %lld\n", info->width, info->height, static_cast<long long>(info->bytes));
        return 0;
    }
    std::fprintf(stderr, "unknown operation %s\n", argv[1]);
    return 2;
}
