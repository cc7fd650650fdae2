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
#include <string>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Pictures)
};

} // namespace

namespace triptona::imaging {

namespace {

// exiv2's XMP toolkit keeps global state: it is set up once and used by one
// thread at a time.
QMutex& exiv2Lock() {
    static QMutex lock;
    static const bool ready = [] {
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        const bool initialised = Exiv2::XmpParser::initialize();
        // The program's own properties: the scales of a picture's parts.
        Exiv2::XmpProperties::registerNs("https://petrovia.org/ns/triptona/1.0/", "triptona");
        return initialised;
    }();
    (void)ready;
    return lock;
}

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
constexpr double kLargestScale = 1e6;

using Edit = std::function<void(Exiv2::ExifData&, Exiv2::XmpData&)>;

// Opens the bytes with exiv2, lets edit change EXIF and XMP, and returns the
// file written anew: the XMP packet without padding, everything else kept.
Result<QByteArray> editMetadata(QByteArrayView jpeg, const Edit& edit) {
    QMutexLocker locked(&exiv2Lock());
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.data()),
                                               static_cast<long>(jpeg.size()));
        if (!image.get() || image->mimeType() != "image/jpeg")
            return Error{writeFailure(Text::tr("keine JPEG-Datei"))};
        image->readMetadata();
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

Result<QByteArray> withOwnerData(QByteArrayView jpeg, const OwnerData& owner) {
    if (owner.isEmpty())
        return jpeg.toByteArray();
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
        const auto old = xmp.findKey(Exiv2::XmpKey(kPartsKey));
        if (old != xmp.end())
            xmp.erase(old);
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

PartScales readScales(QByteArrayView jpeg) {
    QMutexLocker locked(&exiv2Lock());
    std::vector<std::string> entries;
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.data()),
                                               static_cast<long>(jpeg.size()));
        if (!image.get() || image->mimeType() != "image/jpeg")
            return {};
        image->readMetadata();
        const auto found = image->xmpData().findKey(Exiv2::XmpKey(kPartsKey));
        if (found == image->xmpData().end())
            return {};
        for (long i = 0; i < found->count(); ++i)
            entries.push_back(found->toString(i));
    } catch (const std::exception&) {
        return {};
    }
    PartScales parts;
    constexpr int kLargestSide = 1 << 30;
    for (const std::string& entry : entries) {
        const QStringList fields =
            QString::fromStdString(entry).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() != 5)
            return {};
        int v[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = fields[i].toInt(&ok);
            if (!ok || v[i] < 0 || v[i] > kLargestSide)
                return {};
        }
        bool ok = false;
        const double scale = fields[4].toDouble(&ok);
        if (!ok || !std::isfinite(scale) || scale < 0 || scale > kLargestScale)
            return {};
        parts.push_back({QRect(v[0], v[1], v[2], v[3]), scale});
    }
    return parts;
}

double calibrationOf(const PartScales& parts, int width, int height) {
    if (parts.size() != 1 || parts[0].rect != QRect(0, 0, width, height))
        return 0;
    return parts[0].pxPerMm;
}

} // namespace triptona::imaging
