#include "imaging/colour.h"

#include <lcms2.h>

#include <cmath>
#include <memory>

namespace triptona::imaging {

namespace {

struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

Profile open(QByteArrayView icc) {
    if (icc.isEmpty() || icc.size() > kMaxIccBytes)
        return nullptr;
    return Profile(cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size())));
}

bool near(const cmsCIEXYZ* a, const cmsCIEXYZ* b) {
    constexpr double kTolerance = 0.0025;
    return a && b && std::abs(a->X - b->X) < kTolerance && std::abs(a->Y - b->Y) < kTolerance &&
           std::abs(a->Z - b->Z) < kTolerance;
}

bool sameCurve(const cmsToneCurve* a, const cmsToneCurve* b) {
    if (!a || !b)
        return false;
    for (int i = 0; i <= 32; ++i) {
        const float x = float(i) / 32.0f;
        if (std::abs(cmsEvalToneCurveFloat(a, x) - cmsEvalToneCurveFloat(b, x)) > 0.004f)
            return false;
    }
    return true;
}

// Primaries, white point and tone curves of a matrix profile against sRGB's.
bool isSrgb(void* profile) {
    if (cmsGetColorSpace(profile) != cmsSigRgbData)
        return false;
    const Profile srgb(cmsCreate_sRGBProfile());
    const cmsTagSignature colorants[] = {cmsSigRedColorantTag, cmsSigGreenColorantTag,
                                         cmsSigBlueColorantTag};
    const cmsTagSignature curves[] = {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag};
    for (int i = 0; i < 3; ++i) {
        if (!near(static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, colorants[i])),
                  static_cast<const cmsCIEXYZ*>(cmsReadTag(srgb.get(), colorants[i]))))
            return false;
        if (!sameCurve(static_cast<const cmsToneCurve*>(cmsReadTag(profile, curves[i])),
                       static_cast<const cmsToneCurve*>(cmsReadTag(srgb.get(), curves[i]))))
            return false;
    }
    const auto* white =
        static_cast<const cmsCIEXYZ*>(cmsReadTag(profile, cmsSigMediaWhitePointTag));
    // A profile without a white point tag is taken as D50-adapted, as ICC v4 says.
    return !white || near(white, cmsD50_XYZ());
}

QString descriptionOf(void* profile) {
    const cmsUInt32Number size =
        cmsGetProfileInfo(profile, cmsInfoDescription, "de", "DE", nullptr, 0);
    if (size == 0)
        return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    cmsGetProfileInfo(profile, cmsInfoDescription, "de", "DE", text.data(), size);
    return QString::fromWCharArray(text.c_str()).trimmed();
}

} // namespace

ProfileInfo describeProfile(QByteArrayView icc) {
    const Profile profile = open(icc);
    if (!profile)
        return {};
    return {true, isSrgb(profile.get()), descriptionOf(profile.get())};
}

bool convertToSrgb(QImage& image, QByteArrayView icc) {
    const Profile source = open(icc);
    if (!source || image.isNull() || isSrgb(source.get()))
        return false;
    if (cmsGetColorSpace(source.get()) != cmsSigRgbData)
        return false; // grey and CMYK profiles are not applied to RGB pixels
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        return false;
    const Profile srgb(cmsCreate_sRGBProfile());
    // RGB32 is B, G, R, A in memory on little-endian machines, A, R, G, B on big-endian ones.
    const cmsUInt32Number format =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TYPE_BGRA_8 : TYPE_ARGB_8;
    cmsHTRANSFORM transform =
        cmsCreateTransform(source.get(), format, srgb.get(), format, INTENT_RELATIVE_COLORIMETRIC,
                           cmsFLAGS_BLACKPOINTCOMPENSATION | cmsFLAGS_COPY_ALPHA);
    if (!transform)
        return false;
    const int width = image.width();
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        cmsDoTransform(transform, row, row, cmsUInt32Number(width));
    }
    cmsDeleteTransform(transform);
    return true;
}

void IccChunks::add(int number, int count, QByteArray data) {
    if (broken_)
        return;
    if (number < 1 || count < 1 || number > count || (count_ != 0 && count != count_) ||
        chunks_.count(number) || bytes_ + data.size() > kMaxIccBytes) {
        broken_ = true;
        chunks_.clear();
        return;
    }
    count_ = count;
    bytes_ += data.size();
    chunks_.emplace(number, std::move(data));
}

QByteArray IccChunks::profile() const {
    if (broken_ || count_ == 0 || int(chunks_.size()) != count_)
        return {};
    QByteArray whole;
    whole.reserve(bytes_);
    for (const auto& [number, data] : chunks_)
        whole += data;
    return whole;
}

} // namespace triptona::imaging
