/*
 * Reads embedded ICC profiles with Little CMS and works out what becomes of them: unreadable, the
 * wrong colour model for the pixels, matching sRGB, or to be converted. reportProfile and
 * profileText turn that verdict into a report and its wording. SrgbTransform is built once per
 * picture and picks one converter: Qt's colour transform for RGB matrix profiles, a 256-entry
 * table for grey, or a Little CMS transform for everything else. BandConverter runs convertRows on
 * a worker thread for the row bands the decoder hands it. IccChunks collects a JPEG's APP2 chunks
 * and hands the reassembled profile to reportProfile.
 */
#include "imaging/colour.h"

#include <QColorSpace>
#include <QCoreApplication>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// Gives this file a tr() in the "Pictures" translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Pictures)
};

} // namespace

namespace triptona::imaging {

namespace {

// Lets Profile close the Little CMS handle on every return path; unique_ptr never calls it for
// nullptr, so a failed open needs no special case.
struct ProfileCloser {
    void operator()(void* p) const { cmsCloseProfile(p); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// A null Profile covers three cases: no bytes, more than kMaxIccBytes (Little CMS is never
// called), or bytes Little CMS rejects. The size bound also means the cast to cmsUInt32Number
// cannot truncate.
Profile open(QByteArrayView icc) {
    if (icc.isEmpty() || icc.size() > kMaxIccBytes)
        return nullptr;
    return Profile(cmsOpenProfileFromMem(icc.data(), cmsUInt32Number(icc.size())));
}

// A missing tag on either side counts as different, so a profile lacking a colorant fails the sRGB
// test.
bool near(const cmsCIEXYZ* a, const cmsCIEXYZ* b) {
    constexpr double kTolerance = 0.0025;
    return a && b && std::abs(a->X - b->X) < kTolerance && std::abs(a->Y - b->Y) < kTolerance &&
           std::abs(a->Z - b->Z) < kTolerance;
}

bool sameCurve(const cmsToneCurve* a, const cmsToneCurve* b) {
    if (!a || !b)
        return false;
    // Samples 33 points, 0, 1/32, ..., 1. A gap above 0.004, about one 8-bit step (1/255), at any
    // of them means a different curve.
    for (int i = 0; i <= 32; ++i) {
        const float x = float(i) / 32.0f;
        if (std::abs(cmsEvalToneCurveFloat(a, x) - cmsEvalToneCurveFloat(b, x)) > 0.004f)
            return false;
    }
    return true;
}

// Primaries, white point and tone curves of a matrix profile against sRGB's,
// whatever the profile calls itself.
bool isSrgb(void* profile) {
    // The colour space check comes first, so grey and CMYK profiles are never read for RGB tags.
    if (cmsGetColorSpace(profile) != cmsSigRgbData)
        return false;
    // A fresh sRGB profile to compare against, closed when the function returns.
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

// The first call, with no buffer, returns the size in bytes; the string gets size /
// sizeof(wchar_t) characters. fromWCharArray stops at the terminator, and trimmed() drops padding.
QString descriptionOf(void* profile) {
    const cmsUInt32Number size =
        cmsGetProfileInfo(profile, cmsInfoDescription, "de", "DE", nullptr, 0);
    if (size == 0)
        return {};
    std::wstring text(size / sizeof(wchar_t), L'\0');
    cmsGetProfileInfo(profile, cmsInfoDescription, "de", "DE", text.data(), size);
    return QString::fromWCharArray(text.c_str()).trimmed();
}

// Grey32 pixels are stored as RGB32 but need a grey profile; both CMYK layouts need a CMYK
// profile.
bool fits(void* profile, PixelLayout layout) {
    const cmsColorSpaceSignature space = layout == PixelLayout::Rgb32    ? cmsSigRgbData
                                         : layout == PixelLayout::Grey32 ? cmsSigGrayData
                                                                         : cmsSigCmykData;
    return cmsGetColorSpace(profile) == space;
}

// Checks run in this order: null, then colour model, then sRGB. Only Rgb32 can be recognised as
// sRGB, so a fitting grey profile is always Converted.
ProfileUse useOf(void* profile, PixelLayout layout) {
    if (!profile)
        return ProfileUse::Unreadable;
    if (!fits(profile, layout))
        return ProfileUse::Unsuitable;
    if (layout == PixelLayout::Rgb32 && isSrgb(profile))
        return ProfileUse::Srgb;
    return ProfileUse::Converted;
}

// Rgb32 breaks out of the switch to the byte-order choice below.
cmsUInt32Number inputFormat(PixelLayout layout) {
    switch (layout) {
    case PixelLayout::Rgb32: break;
    case PixelLayout::Grey32: return TYPE_GRAY_8;
    case PixelLayout::Cmyk: return TYPE_CMYK_8;
    case PixelLayout::CmykInverted: return TYPE_CMYK_8_REV;
    }
    // RGB32 is B, G, R, A in memory on little-endian machines, A, R, G, B on big-endian ones.
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TYPE_BGRA_8 : TYPE_ARGB_8;
}

// The transform to sRGB; nullptr when Little CMS cannot build one (a
// profile whose tags are damaged or cut off).
cmsHTRANSFORM transformOf(void* profile, PixelLayout layout, cmsUInt32Number flags = 0) {
    // Black point compensation applies to every transform, including the trial one in buildable().
    flags |= cmsFLAGS_BLACKPOINTCOMPENSATION;
    // CMYK comes without alpha: the alpha byte of the output is left alone by
    // the transform and set afterwards.
    if (layout == PixelLayout::Rgb32)
        flags |= cmsFLAGS_COPY_ALPHA;
    // A profile of its own for each transform: handles are not shared between threads.
    const Profile srgb(cmsCreate_sRGBProfile());
    // Grey goes through a table of its 256 values: RGB out, no alpha.
    const cmsUInt32Number output =
        layout == PixelLayout::Grey32 ? TYPE_RGB_8 : inputFormat(PixelLayout::Rgb32);
    return cmsCreateTransform(profile, inputFormat(layout), srgb.get(), output,
                              INTENT_RELATIVE_COLORIMETRIC, flags);
}

// Whether a transform can be built from the profile, tried without the
// optimisation that a real conversion pays for once.
bool buildable(void* profile, PixelLayout layout) {
    // Building the transform without optimisation or cache is enough to show that the profile's
    // tags can be read, at a lower cost.
    cmsHTRANSFORM transform = transformOf(profile, layout, cmsFLAGS_NOOPTIMIZE | cmsFLAGS_NOCACHE);
    if (!transform)
        return false;
    cmsDeleteTransform(transform);
    return true;
}

} // namespace

// Example: a readable CMYK profile given for Rgb32 pixels gives Unsuitable, with its description.
// A Converted profile whose transform cannot be built is reported as Unreadable, matching the
// empty SrgbTransform a decode would get.
ProfileReport reportProfile(QByteArrayView icc, PixelLayout layout) {
    if (icc.isEmpty())
        return {};
    if (icc.size() > kMaxIccBytes)
        return tooLargeProfile();
    const Profile profile = open(icc);
    ProfileUse use = useOf(profile.get(), layout);
    if (use == ProfileUse::Converted && !buildable(profile.get(), layout))
        use = ProfileUse::Unreadable;
    return {use, profile ? descriptionOf(profile.get()) : QString()};
}

// Unreadable and TooLarge do not use the name. For TooLarge the figure is 4 * 1024 * 1024 / (1024
// * 1024) = 4.
QString profileText(const ProfileReport& report) {
    const QString named = report.description.isEmpty()
                              ? Text::tr("Farbprofil")
                              : Text::tr("Farbprofil \"%1\"").arg(report.description);
    switch (report.use) {
    case ProfileUse::None: return {};
    case ProfileUse::Srgb: return Text::tr("%1: sRGB, die Farben bleiben, wie sie sind").arg(named);
    case ProfileUse::Converted: return Text::tr("%1: in sRGB umgerechnet").arg(named);
    case ProfileUse::Unreadable:
        return Text::tr("Farbprofil nicht lesbar: nicht beachtet, das Bild gilt als sRGB");
    case ProfileUse::Unsuitable:
        return Text::tr("%1: passt nicht zu den Farben des Bildes, nicht beachtet").arg(named);
    case ProfileUse::NotApplied:
        return Text::tr("%1: bei Bildern dieser Art nicht angewandt, die Farben werden ohne "
                        "Profil umgerechnet")
            .arg(named);
    case ProfileUse::TooLarge:
        return Text::tr("Farbprofil: größer als %1 MB, nicht beachtet, das Bild gilt als sRGB")
            .arg(kMaxIccBytes / (1024 * 1024));
    }
    // Reached only for a value outside the enumerators.
    return {};
}

// Leaves the object empty unless useOf gives Converted. An RGB matrix profile that Qt rejects
// falls through to Little CMS. If no transform can be built, all three members stay null.
SrgbTransform::SrgbTransform(QByteArrayView icc, PixelLayout layout) {
    const Profile source = open(icc);
    if (useOf(source.get(), layout) != ProfileUse::Converted)
        return;
    if (layout == PixelLayout::Rgb32 && cmsIsMatrixShaper(source.get())) {
        // Qt reads matrix profiles only; the others are left to Little CMS.
        const QColorSpace space = QColorSpace::fromIccProfile(icc.toByteArray());
        if (space.isValid()) {
            qt_ = std::make_unique<QColorTransform>(
                space.transformationToColorSpace(QColorSpace::SRgb));
            return;
        }
    }
    if (layout == PixelLayout::Grey32) {
        cmsHTRANSFORM transform = transformOf(source.get(), layout);
        if (!transform)
            return;
        // All 256 grey values go through the transform in one call. The output is packed RGB, so
        // value v lands in rgb[3v..3v+2]; for v = 128 that is rgb[384..386].
        uchar values[256];
        uchar rgb[256 * 3];
        for (int v = 0; v < 256; ++v)
            values[v] = uchar(v);
        cmsDoTransform(transform, values, rgb, 256);
        cmsDeleteTransform(transform);
        grey_ = std::make_unique<std::array<QRgb, 256>>();
        for (int v = 0; v < 256; ++v)
            (*grey_)[size_t(v)] = qRgb(rgb[3 * v], rgb[3 * v + 1], rgb[3 * v + 2]);
        return;
    }
    lcms_ = transformOf(source.get(), layout);
}

// Only the Little CMS handle is freed by hand; qt_ and grey_ free themselves.
SrgbTransform::~SrgbTransform() {
    if (lcms_)
        cmsDeleteTransform(lcms_);
}

// The source is left with all three members null, so it tests false.
SrgbTransform::SrgbTransform(SrgbTransform&& other) noexcept
    : lcms_(std::exchange(other.lcms_, nullptr)), qt_(std::move(other.qt_)),
      grey_(std::move(other.grey_)) {}

// The self-assignment check keeps lcms_ from being deleted and then taken back.
SrgbTransform& SrgbTransform::operator=(SrgbTransform&& other) noexcept {
    if (this != &other) {
        if (lcms_)
            cmsDeleteTransform(lcms_);
        lcms_ = std::exchange(other.lcms_, nullptr);
        qt_ = std::move(other.qt_);
        grey_ = std::move(other.grey_);
    }
    return *this;
}

// The constructor sets at most one of the three, and they are tested in that order. format is used
// only by the Qt branch.
void SrgbTransform::convertRows(uchar* rows, int width, int count, qsizetype stride,
                                QImage::Format format) const {
    if (width <= 0 || count <= 0)
        return;
    if (grey_) {
        // Any channel holds the grey value; alpha stays.
        for (int y = 0; y < count; ++y) {
            // The green byte indexes the table, and the original alpha is put back.
            auto* row = reinterpret_cast<QRgb*>(rows + y * stride);
            for (int x = 0; x < width; ++x)
                row[x] = ((*grey_)[size_t(qGreen(row[x]))] & 0x00ffffffu) | (row[x] & 0xff000000u);
        }
    } else if (qt_) {
        // Views of the rows, converted in place. Qt hands a view of more
        // than 2 x 65536 pixels to its thread pool in parts and waits for
        // them; the conversion runs beside the decoding already, so each
        // view stays below that and is converted on the calling thread.
        const int perView = std::max(1, (2 * 65536 - 1) / width);
        // Example: width 4000 gives perView = 131071 / 4000 = 32 rows, or 128000 pixels per view.
        // The last view is cut to the rows that remain.
        for (int y = 0; y < count; y += perView) {
            // A QImage built on existing memory writes the conversion straight into rows.
            QImage view(rows + y * stride, width, std::min(perView, count - y), stride, format);
            view.applyColorTransform(*qt_);
        }
    } else if (lcms_) {
        for (int y = 0; y < count; ++y) {
            uchar* row = rows + y * stride;
            // Input and output share the RGB32 format, and cmsFLAGS_COPY_ALPHA carries alpha
            // across, so the conversion can run in place.
            cmsDoTransform(lcms_, row, row, cmsUInt32Number(width));
        }
    }
}

// out must hold count 4-byte pixels. The transform does not write the alpha byte, so the loop
// makes each pixel opaque.
void SrgbTransform::convertCmyk(const uchar* in, uchar* out, int count) const {
    if (!lcms_ || count <= 0)
        return;
    cmsDoTransform(lcms_, in, out, cmsUInt32Number(count));
    auto* pixels = reinterpret_cast<QRgb*>(out);
    for (int x = 0; x < count; ++x)
        pixels[x] |= 0xff000000u;
}

// thread_ is the last member, so every member run() reads is initialised before the thread starts.
BandConverter::BandConverter(const SrgbTransform& transform, uchar* bits, int width,
                             qsizetype stride)
    : transform_(transform), bits_(bits), width_(width), stride_(stride),
      thread_([this] { run(); }) {}

// Joins the thread before bits_ and the queue go away.
BandConverter::~BandConverter() { finish(); }

// The band is queued under the lock; notify_one comes after the lock is released, so the woken
// thread does not block on it.
void BandConverter::add(int first, int count) {
    {
        const std::lock_guard lock(mutex_);
        bands_.emplace_back(first, count);
    }
    wake_.notify_one();
}

// The joinable check makes a second call a no-op, so an explicit finish() followed by the
// destructor joins once. Because run() leaves only on an empty queue, every band added earlier is
// converted before join returns.
void BandConverter::finish() {
    if (!thread_.joinable())
        return;
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// Adjacent bands are merged. Queued (0,16), (16,16), (48,16) become one call for rows 0..31; row
// 48 starts the next pass.
void BandConverter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return done_ || !bands_.empty(); });
        if (bands_.empty())
            return; // done, and nothing left
        // Everything decoded so far, in one go.
        const int first = bands_.front().first;
        int count = 0;
        while (!bands_.empty() && bands_.front().first == first + count) {
            count += bands_.front().second;
            bands_.pop_front();
        }
        // The lock is released during conversion so add() can queue new bands meanwhile.
        lock.unlock();
        transform_.convertRows(bits_ + first * stride_, width_, count, stride_);
        lock.lock();
    }
}

// Returns false without touching image for a null image, no profile, or a profile that gives no
// transform.
bool convertToSrgb(QImage& image, QByteArrayView icc, PixelLayout layout) {
    if (image.isNull() || icc.isEmpty())
        return false;
    const SrgbTransform transform(icc, layout);
    if (!transform)
        return false;
    // The transform works on 32-bit pixels; other formats are brought there
    // only once it is known that something is to be converted.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) {
        const QImage wide = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                          : QImage::Format_RGB32);
        if (wide.isNull())
            return false;
        image = wide;
    }
    transform.convertRows(image.bits(), image.width(), image.height(), image.bytesPerLine(),
                          image.format());
    return true;
}

// seen_ is set before any check, so report() knows a profile was attempted even when every chunk
// is refused. The size test subtracts instead of adding, so it cannot overflow. Example: bytes_ =
// 4,000,000 and bytes = 200,000 exceeds 4,194,304 - 4,000,000 = 194,304, so the profile is too
// large. Once broken, every later chunk gets nullptr and the collected ones are dropped.
char* IccChunks::add(int number, int count, qsizetype bytes) {
    seen_ = true;
    if (broken_)
        return nullptr;
    if (bytes > kMaxIccBytes - bytes_)
        tooLarge_ = true;
    if (tooLarge_ || number < 1 || count < 1 || number > count ||
        (count_ != 0 && count != count_) || chunks_.count(number) || bytes < 0) {
        broken_ = true;
        chunks_.clear();
        return nullptr;
    }
    count_ = count;
    bytes_ += bytes;
    // The map is keyed by chunk number, so profile() joins the chunks in number order whatever
    // order the markers came in.
    QByteArray& data = chunks_[number];
    data.resize(bytes);
    return data.data();
}

QByteArray IccChunks::profile() const {
    // Numbers are distinct and between 1 and count_, so having count_ entries means every chunk is
    // present.
    if (broken_ || count_ == 0 || int(chunks_.size()) != count_)
        return {};
    QByteArray whole;
    whole.reserve(bytes_);
    for (const auto& [number, data] : chunks_)
        whole += data;
    return whole;
}

// Not seen gives None; too large gives TooLarge without parsing; a missing or conflicting chunk
// gives Unreadable with no description.
ProfileReport IccChunks::report(PixelLayout layout) const {
    if (!seen_)
        return {};
    if (tooLarge_)
        return tooLargeProfile();
    const QByteArray whole = profile();
    if (whole.isEmpty())
        return {ProfileUse::Unreadable, {}};
    return reportProfile(whole, layout);
}

} // namespace triptona::imaging
