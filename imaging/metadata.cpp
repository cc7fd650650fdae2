#include "metadata.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

#include "exiv2_headers.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Pictures)
};

} // namespace

namespace triptona::imaging {

namespace {

constexpr char kOwnNamespace[] = "https://petrovia.org/ns/triptona/1.0/";
constexpr char kOwnPrefix[] = "triptona";

// exiv2's XMP toolkit keeps global state: it is set up once and used by one
// thread at a time.
QMutex& exiv2Lock() {
    static QMutex lock;
    static const bool ready = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        return Exiv2::XmpParser::initialize();
    }();
    (void)ready;
    return lock;
}

// The program's own properties (the scales of a picture's parts) under their
// prefix. exiv2 keeps one table of prefixes for the process, and a file read
// that declares the prefix for another namespace takes it over: so it is set
// again before every read and write, under exiv2Lock.
void registerOwnNamespace() { Exiv2::XmpProperties::registerNs(kOwnNamespace, kOwnPrefix); }

bool prefixIsOurs() { return Exiv2::XmpProperties::ns(kOwnPrefix) == kOwnNamespace; }

std::string utf8(const QString& text) { return text.toStdString(); }

// A language alternative holding text verbatim: the explicit language keeps
// exiv2 from reading a text that begins with "lang=" as one.
void setDefaultLanguageText(Exiv2::XmpData& xmp, const char* key, const QString& text) {
    Exiv2::LangAltValue value;
    value.read("lang=x-default " + utf8(text));
    xmp[key].setValue(&value);
}

QString writeFailure(const QString& why) {
    return Text::tr("Copyright, Alias und Angaben zum Fundstück konnten nicht in das "
                    "Bild geschrieben werden (%1).")
        .arg(why);
}

constexpr char kPartsKey[] = "Xmp.triptona.Parts";

void eraseKey(Exiv2::XmpData& xmp, const char* key) {
    const auto found = xmp.findKey(Exiv2::XmpKey(key));
    if (found != xmp.end())
        xmp.erase(found);
}

using Edit = std::function<void(Exiv2::ExifData&, Exiv2::XmpData&)>;

// Opens the bytes with exiv2, lets edit change EXIF and XMP, and returns the
// file written anew: the XMP packet without padding, everything else kept.
Result<QByteArray> editMetadata(QByteArrayView jpeg, const Edit& edit) {
    QMutexLocker locked(&exiv2Lock());
    try {
        registerOwnNamespace();
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.data()),
                                               static_cast<long>(jpeg.size()));
        if (!image.get() || image->mimeType() != "image/jpeg")
            return Error{writeFailure(Text::tr("keine JPEG-Datei"))};
        image->readMetadata();
        // Properties of another namespace that took over the prefix are not
        // ours: they go, and ours are written under our namespace.
        if (!prefixIsOurs()) {
            eraseKey(image->xmpData(), kPartsKey);
            registerOwnNamespace();
        }
        edit(image->exifData(), image->xmpData());
        // The toolkit pads a packet it serialises by 2 kB unless told a
        // padding; 1 byte is the least it takes.
        std::string packet;
        if (!image->xmpData().empty() &&
            Exiv2::XmpParser::encode(
                packet, image->xmpData(),
                Exiv2::XmpParser::useCompactFormat | Exiv2::XmpParser::omitAllFormatting, 1) != 0)
            return Error{writeFailure(QStringLiteral("XMP"))};
        image->setXmpPacket(packet);
        image->writeXmpFromPacket(true);
        image->writeMetadata();

        Exiv2::BasicIo& io = image->io();
        const long size = static_cast<long>(io.size());
        if (io.open() != 0)
            return Error{writeFailure(Text::tr("Speicher"))};
        Exiv2::DataBuf written = io.read(size);
        io.close();
        if (written.size_ != size)
            return Error{writeFailure(Text::tr("Speicher"))};
        return QByteArray(reinterpret_cast<const char*>(written.pData_), written.size_);
    } catch (const std::bad_alloc&) {
        return Error{writeFailure(noMemoryText())};
    } catch (const std::exception& e) {
        return Error{writeFailure(QString::fromLocal8Bit(e.what()))};
    }
}

} // namespace

QString copyrightProblem(const QString& copyright) {
    if (copyright.size() > kLongestCopyright)
        return Text::tr("Die Copyrightangabe ist %1 Zeichen lang; höchstens %2 Zeichen sind "
                        "möglich.")
            .arg(copyright.size())
            .arg(kLongestCopyright);
    for (const char32_t c : copyright.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph)
            return Text::tr("Die Copyrightangabe enthält ein Steuerzeichen (Code %1).").arg(c);
    }
    return {};
}

Result<QByteArray> withOwnerData(QByteArrayView jpeg, const OwnerData& owner) {
    if (owner.isEmpty())
        return jpeg.toByteArray();
    if (const QString problem = copyrightProblem(owner.copyright); !problem.isEmpty())
        return refusal(problem);
    return editMetadata(jpeg, [&owner](Exiv2::ExifData& exif, Exiv2::XmpData& xmp) {
        if (!owner.copyright.isEmpty())
            exif["Exif.Image.Copyright"] = utf8(owner.copyright);
        if (!owner.artist.isEmpty())
            exif["Exif.Image.Artist"] = utf8(owner.artist);
        if (!owner.copyright.isEmpty())
            setDefaultLanguageText(xmp, "Xmp.dc.rights", owner.copyright);
        if (!owner.artist.isEmpty()) {
            Exiv2::XmpArrayValue creator(Exiv2::xmpSeq);
            creator.read(utf8(owner.artist));
            xmp["Xmp.dc.creator"].setValue(&creator);
        }
        if (!owner.description.isEmpty())
            setDefaultLanguageText(xmp, "Xmp.dc.description", owner.description);
    });
}

Result<QByteArray> withScales(QByteArrayView jpeg, const PartScales& parts) {
    const bool any =
        std::any_of(parts.begin(), parts.end(), [](const PartScale& p) { return p.calibrated(); });
    return editMetadata(jpeg, [&](Exiv2::ExifData&, Exiv2::XmpData& xmp) {
        eraseKey(xmp, kPartsKey);
        if (!any)
            return;
        Exiv2::XmpArrayValue entries(Exiv2::xmpSeq);
        for (const PartScale& p : parts)
            entries.read(QStringLiteral("%1 %2 %3 %4 %5")
                             .arg(p.rect.x())
                             .arg(p.rect.y())
                             .arg(p.rect.width())
                             .arg(p.rect.height())
                             .arg(p.pxPerMm, 0, 'g', 17)
                             .toStdString());
        xmp.add(Exiv2::XmpKey(kPartsKey), &entries);
    });
}

Status encodeToFile(const Picture& picture, const QString& path, const EncodeOptions& options,
                    const PartScales& scales) {
    if (std::none_of(scales.begin(), scales.end(),
                     [](const PartScale& p) { return p.calibrated(); }))
        return encodeToFile(picture, path, options);
    auto bytes = encode(picture, options);
    if (!bytes.ok())
        return bytes.error();
    auto tagged = withScales(*bytes, scales);
    if (!tagged.ok())
        return tagged.error();
    return writeFileAtomically(path, *tagged);
}

namespace {

// One "x y w h pixelsPerMm" entry of a width x height picture, or nothing
// when it is not five numbers, its rectangle is empty or leaves the picture,
// or its scale lies outside kStoredScaleRange (0 stands for a part without one).
std::optional<PartScale> scaleEntry(const std::string& entry, int width, int height) {
    const QStringList fields =
        QString::fromStdString(entry).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (fields.size() != 5)
        return std::nullopt;
    qint64 v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = fields[i].toLongLong(&ok);
        if (!ok || v[i] < 0)
            return std::nullopt;
    }
    // Each value is below 2^63 and the sides are ints: the sums cannot overflow.
    if (v[2] == 0 || v[3] == 0 || v[0] >= width || v[1] >= height || v[2] > width - v[0] ||
        v[3] > height - v[1])
        return std::nullopt;
    bool ok = false;
    const double scale = fields[4].toDouble(&ok);
    if (!ok || (scale != 0 && !kStoredScaleRange.contains(scale)))
        return std::nullopt;
    return PartScale{QRect(int(v[0]), int(v[1]), int(v[2]), int(v[3])), scale};
}

} // namespace

PartScales readScales(QByteArrayView jpeg, int width, int height) {
    QMutexLocker locked(&exiv2Lock());
    std::vector<std::string> entries;
    try {
        registerOwnNamespace();
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.data()),
                                               static_cast<long>(jpeg.size()));
        if (!image.get() || image->mimeType() != "image/jpeg")
            return {};
        image->readMetadata();
        const bool ours = prefixIsOurs();
        registerOwnNamespace();
        if (!ours)
            return {};
        const auto found = image->xmpData().findKey(Exiv2::XmpKey(kPartsKey));
        if (found == image->xmpData().end())
            return {};
        for (long i = 0; i < found->count(); ++i)
            entries.push_back(found->toString(i));
    } catch (const std::exception&) {
        registerOwnNamespace();
        return {};
    }
    PartScales parts;
    for (const std::string& entry : entries)
        if (const std::optional<PartScale> part = scaleEntry(entry, width, height))
            parts.push_back(*part);
    if (std::none_of(parts.begin(), parts.end(), [](const PartScale& p) { return p.calibrated(); }))
        return {};
    return parts;
}

double calibrationOf(const PartScales& parts, int width, int height) {
    if (parts.size() != 1 || parts[0].rect != QRect(0, 0, width, height))
        return 0;
    return parts[0].pxPerMm;
}

} // namespace triptona::imaging
