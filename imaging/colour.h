#pragma once
// Colour profiles of photos: an embedded ICC profile is read, recognised as
// sRGB or not, and the pixels of a picture that carries another one are
// converted to sRGB with Little CMS, so that everything after the decoder
// sees sRGB. Rendering intent: relative colorimetric with black point
// compensation: colours inside sRGB keep their values exactly (a specimen's
// colour as photographed), colours beyond it are clipped to the nearest
// sRGB colour, and the darkest tones of a profile with another black point
// stay distinct. The matrix profiles phones and cameras embed (Display P3,
// Adobe RGB) carry no perceptual tables, so a perceptual intent would give
// the same result.

#include "core/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <map>

namespace triptona::imaging {

// The most an embedded profile may hold; a larger one is ignored.
inline constexpr qsizetype kMaxIccBytes = 4 * 1024 * 1024;

// What a profile is.
struct ProfileInfo {
    bool parsed = false; // Little CMS could read it
    bool srgb = false;   // its primaries, white point and tone curves are sRGB's
    QString description; // its own description (empty when none)
};
ProfileInfo describeProfile(QByteArrayView icc);

// Converts image (RGB32 or ARGB32) in place from profile icc to sRGB. Nothing
// is done for an sRGB profile or one that cannot be read (the picture is
// taken as sRGB). True when the pixels were converted.
bool convertToSrgb(QImage& image, QByteArrayView icc);

// The ICC_PROFILE chunks of a JPEG's APP2 markers, reassembled in the order
// their numbers give, with bounds on their count and total size.
class IccChunks {
public:
    // One APP2 marker's content after the "ICC_PROFILE\0" signature: its
    // number (1-based), the count it announces and its data.
    void add(int number, int count, QByteArray data);
    // The whole profile; empty when chunks are missing, disagree or exceed the bounds.
    QByteArray profile() const;

private:
    std::map<int, QByteArray> chunks_;
    int count_ = 0;
    qsizetype bytes_ = 0;
    bool broken_ = false;
};

} // namespace triptona::imaging
