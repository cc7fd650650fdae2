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

#include <QColorTransform>

#include <array>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace triptona::imaging {

// The most an embedded profile may hold; a larger one is ignored.
inline constexpr qsizetype kMaxIccBytes = 4 * 1024 * 1024;

// The pixels a profile is applied to.
enum class PixelLayout {
    Rgb32,        // QImage::Format_RGB32 / ARGB32 (alpha kept)
    Grey32,       // grey pixels as RGB32 / ARGB32 (red = green = blue; alpha kept)
    Cmyk,         // 4 bytes, 0 = no ink
    CmykInverted, // 4 bytes, 255 = no ink (Adobe's JPEGs)
};

// What becomes of a picture's profile.
enum class ProfileUse {
    None,       // no profile: the picture is taken as sRGB
    Srgb,       // an sRGB profile: nothing to do
    Converted,  // the pixels are converted from it to sRGB
    Unreadable, // Little CMS cannot read it: ignored
    Unsuitable, // a readable profile of another colour model than the pixels': ignored
    TooLarge,   // larger than kMaxIccBytes: not read, ignored
    NotApplied, // fits the pixels, but their reader converts them to sRGB without it
};

struct ProfileReport {
    ProfileUse use = ProfileUse::None;
    QString description; // the profile's own description (empty when none)
};

// What becomes of the profile icc for pixels of the layout given: the same
// answer for every reader, by the probe and the decode alike. A profile of
// more than kMaxIccBytes is TooLarge; readers that do not keep such a profile
// report it with tooLargeProfile().
ProfileReport reportProfile(QByteArrayView icc, PixelLayout layout = PixelLayout::Rgb32);
inline ProfileReport tooLargeProfile() { return {ProfileUse::TooLarge, {}}; }

// "Farbprofil "Display P3": in sRGB umgerechnet" and the like; empty for None.
QString profileText(const ProfileReport& report);

// A conversion from a picture's profile to sRGB, made once per picture and
// applied row by row. Empty (false) when there is nothing to convert: no
// profile, an sRGB one, one that cannot be read or does not fit the pixels.
// The matrix profiles of phones and cameras are applied with Qt's colour
// transform, which converts a 20-megapixel photo in about a quarter of
// Little CMS's time; Little CMS reads every profile, decides what it is,
// and applies the others (table-based RGB profiles, CMYK).
class SrgbTransform {
public:
    SrgbTransform() = default;
    SrgbTransform(QByteArrayView icc, PixelLayout layout);
    ~SrgbTransform();
    SrgbTransform(SrgbTransform&& other) noexcept;
    SrgbTransform& operator=(SrgbTransform&& other) noexcept;
    SrgbTransform(const SrgbTransform&) = delete;
    SrgbTransform& operator=(const SrgbTransform&) = delete;

    explicit operator bool() const { return lcms_ != nullptr || qt_ || grey_; }
    // Converts count rows of width RGB32 or ARGB32 pixels in place, the
    // first at rows, one every stride bytes (layouts Rgb32 and Grey32).
    void convertRows(uchar* rows, int width, int count, qsizetype stride,
                     QImage::Format format = QImage::Format_RGB32) const;
    // Converts count CMYK pixels from in to out, opaque RGB32 (layouts Cmyk
    // and CmykInverted only).
    void convertCmyk(const uchar* in, uchar* out, int count) const;

private:
    void* lcms_ = nullptr;
    std::unique_ptr<QColorTransform> qt_;
    // Grey32: the sRGB colour of each grey value.
    std::unique_ptr<std::array<QRgb, 256>> grey_;
};

// Converts the rows of a large picture to sRGB on a thread of its own while
// the decoder makes the next ones. The picture's memory must outlive it.
class BandConverter {
public:
    BandConverter(const SrgbTransform& transform, uchar* bits, int width, qsizetype stride);
    ~BandConverter(); // waits for the rows given so far
    BandConverter(const BandConverter&) = delete;
    BandConverter& operator=(const BandConverter&) = delete;
    // Rows first .. first + count - 1 are decoded.
    void add(int first, int count);
    // Waits until every row given is converted.
    void finish();

private:
    void run();

    const SrgbTransform& transform_;
    uchar* bits_;
    int width_;
    qsizetype stride_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<int, int>> bands_;
    bool done_ = false;
    std::thread thread_;
};

// Converts image in place from profile icc to sRGB, as RGB32 or ARGB32 (a
// picture of another format is converted to one of them first, and only when
// the profile calls for a conversion). The pixels are of the layout given:
// Rgb32, or Grey32 for a grey picture held as RGB. True when the pixels were
// converted.
bool convertToSrgb(QImage& image, QByteArrayView icc, PixelLayout layout = PixelLayout::Rgb32);

// The ICC_PROFILE chunks of a JPEG's APP2 markers, reassembled in the order
// their numbers give, with bounds on their count and total size.
class IccChunks {
public:
    // Room for one APP2 marker's data after the "ICC_PROFILE\0" signature,
    // its number (1-based) and the count it announces; nullptr when the chunk
    // breaks the bounds or disagrees with the others (the profile is then
    // given up). The caller fills all of it.
    char* add(int number, int count, qsizetype bytes);
    // The whole profile; empty when chunks are missing, disagree or exceed the bounds.
    QByteArray profile() const;
    // What becomes of the profile for pixels of the layout given.
    ProfileReport report(PixelLayout layout) const;

private:
    std::map<int, QByteArray> chunks_;
    int count_ = 0;
    qsizetype bytes_ = 0;
    bool broken_ = false;
    bool tooLarge_ = false;
    bool seen_ = false;
};

} // namespace triptona::imaging
