#pragma once
// Colour profiles of photos: an embedded ICC profile is read, recognised as
// sRGB or not, and the pixels of a picture that carries another one are
// converted to sRGB with Little CMS as they are decoded, so that everything
// after the decoder sees sRGB.
//
// Rendering intent: relative colorimetric with black point compensation.
// Colours inside sRGB keep their values (a specimen's colour as it was
// photographed), colours beyond it are clipped to the nearest sRGB colour,
// and the darkest tones of a profile with another black point stay distinct.
// The matrix profiles phones and cameras embed (Display P3, Adobe RGB) carry
// no perceptual tables, so a perceptual intent would give the same result
// for them; for the printing profiles of CMYK files it would compress the
// whole gamut and pale colours that sRGB can show.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <map>

namespace triptona::imaging {

// The most an embedded profile may hold; a larger one is ignored.
inline constexpr qsizetype kMaxIccBytes = 4 * 1024 * 1024;

// The pixels a profile is applied to.
enum class PixelLayout {
    Rgb32,        // QImage::Format_RGB32 / ARGB32 (alpha kept)
    Cmyk,         // 4 bytes, 0 = no ink
    CmykInverted, // 4 bytes, 255 = no ink (Adobe's JPEGs)
};

// What becomes of a picture's profile.
enum class ProfileUse {
    None,       // no profile: the picture is taken as sRGB
    Srgb,       // an sRGB profile: nothing to do
    Converted,  // the pixels are converted from it to sRGB
    Unreadable, // Little CMS cannot read it (or it is too large): ignored
    Unsuitable, // a readable profile of another colour model than the pixels': ignored
    NotRead,    // present, but the probe did not read it (too large for its budget)
};

struct ProfileReport {
    ProfileUse use = ProfileUse::None;
    QString description; // the profile's own description (empty when none)
};

ProfileReport reportProfile(QByteArrayView icc, PixelLayout layout = PixelLayout::Rgb32);

// "Farbprofil "Display P3": in sRGB umgerechnet" and the like; empty for None.
QString profileText(const ProfileReport& report);

// A conversion from a picture's profile to sRGB, made once per picture and
// applied row by row. Empty (false) when there is nothing to convert: no
// profile, an sRGB one, one that cannot be read or does not fit the pixels.
class SrgbTransform {
public:
    SrgbTransform() = default;
    SrgbTransform(QByteArrayView icc, PixelLayout layout);
    ~SrgbTransform();
    SrgbTransform(SrgbTransform&& other) noexcept;
    SrgbTransform& operator=(SrgbTransform&& other) noexcept;
    SrgbTransform(const SrgbTransform&) = delete;
    SrgbTransform& operator=(const SrgbTransform&) = delete;

    explicit operator bool() const { return handle_ != nullptr; }
    // Converts count pixels from in (in the layout given) to out, RGB32 (an
    // opaque pixel for CMYK input). For Rgb32, in and out may be the same.
    void apply(const uchar* in, uchar* out, int count) const;

private:
    void* handle_ = nullptr;
    bool opaque_ = false; // output alpha is set to 255 (CMYK input has none)
};

// Converts image (RGB32 or ARGB32) in place from profile icc to sRGB. True
// when the pixels were converted.
bool convertToSrgb(QImage& image, QByteArrayView icc);

// The ICC_PROFILE chunks of a JPEG's APP2 markers, reassembled in the order
// their numbers give, with bounds on their count and total size.
class IccChunks {
public:
    // Room for one APP2 marker's data after the "ICC_PROFILE\0" signature,
    // its number (1-based) and the count it announces; nullptr when the chunk
    // breaks the bounds or disagrees with the others (the profile is then
    // given up). The caller fills all of it.
    char* add(int number, int count, qsizetype bytes);
    // A chunk that was passed over unread: the profile is not available.
    void skipped() { seen_ = notRead_ = true; }
    // The whole profile; empty when chunks are missing, disagree or exceed the bounds.
    QByteArray profile() const;
    // Whether any ICC_PROFILE chunk was seen.
    bool present() const { return seen_; }
    // What becomes of the profile for pixels of the layout given.
    ProfileReport report(PixelLayout layout) const;

private:
    std::map<int, QByteArray> chunks_;
    int count_ = 0;
    qsizetype bytes_ = 0;
    bool broken_ = false;
    bool seen_ = false;
    bool notRead_ = false;
};

} // namespace triptona::imaging
