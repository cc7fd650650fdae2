#include "metadata.h"

#include <QMutex>
#include <QMutexLocker>

#include "exiv2_headers.h"

#include <exception>
#include <string>

namespace triptona::imaging {

namespace {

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

std::string utf8(const QString& text) { return text.toStdString(); }

// A language alternative holding text verbatim: the explicit language keeps
// exiv2 from reading a text that begins with "lang=" as one.
void setDefaultLanguageText(Exiv2::XmpData& xmp, const char* key, const QString& text) {
    Exiv2::LangAltValue value;
    value.read("lang=x-default " + utf8(text));
    xmp[key].setValue(&value);
}

QString writeFailure(const QString& why) {
    return QStringLiteral("Copyright, Alias und Angaben zum Fundstück konnten nicht in das "
                          "Bild geschrieben werden (%1).")
        .arg(why);
}

} // namespace

Result<QByteArray> withOwnerData(QByteArrayView jpeg, const OwnerData& owner) {
    if (owner.isEmpty())
        return jpeg.toByteArray();
    QMutexLocker locked(&exiv2Lock());
    try {
        auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.data()),
                                               static_cast<long>(jpeg.size()));
        if (!image.get() || image->mimeType() != "image/jpeg")
            return Error{writeFailure(QStringLiteral("keine JPEG-Datei"))};
        image->readMetadata();

        Exiv2::ExifData& exif = image->exifData();
        if (!owner.copyright.isEmpty())
            exif["Exif.Image.Copyright"] = utf8(owner.copyright);
        if (!owner.artist.isEmpty())
            exif["Exif.Image.Artist"] = utf8(owner.artist);

        Exiv2::XmpData& xmp = image->xmpData();
        if (!owner.copyright.isEmpty())
            setDefaultLanguageText(xmp, "Xmp.dc.rights", owner.copyright);
        if (!owner.artist.isEmpty()) {
            Exiv2::XmpArrayValue creator(Exiv2::xmpSeq);
            creator.read(utf8(owner.artist));
            xmp["Xmp.dc.creator"].setValue(&creator);
        }
        if (!owner.description.isEmpty())
            setDefaultLanguageText(xmp, "Xmp.dc.description", owner.description);
        // The toolkit pads a packet it serialises by 2 kB unless told a
        // padding; 1 byte is the least it takes.
        std::string packet;
        if (Exiv2::XmpParser::encode(
                packet, xmp,
                Exiv2::XmpParser::useCompactFormat | Exiv2::XmpParser::omitAllFormatting, 1) != 0)
            return Error{writeFailure(QStringLiteral("XMP"))};
        image->setXmpPacket(packet);
        image->writeXmpFromPacket(true);
        image->writeMetadata();

        Exiv2::BasicIo& io = image->io();
        const long size = static_cast<long>(io.size());
        if (io.open() != 0)
            return Error{writeFailure(QStringLiteral("Speicher"))};
        Exiv2::DataBuf written = io.read(size);
        io.close();
        if (written.size_ != size)
            return Error{writeFailure(QStringLiteral("Speicher"))};
        return QByteArray(reinterpret_cast<const char*>(written.pData_), written.size_);
    } catch (const std::bad_alloc&) {
        return Error{writeFailure(noMemoryText())};
    } catch (const std::exception& e) {
        return Error{writeFailure(QString::fromLocal8Bit(e.what()))};
    }
}

} // namespace triptona::imaging
