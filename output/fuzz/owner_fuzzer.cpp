// Feeds arbitrary owner's data (copyright, alias and the specimen's genus,
// species, locality and size) to the checks and the file: what the checks
// take must be stored and read back as it was given, in EXIF and XMP, under
// a name that stays one plain file name; what they refuse must not be
// written at all. Any crash, sanitizer report, or a text that comes back
// otherwise is a finding.
//
// The input is six fields separated by NUL bytes, as UTF-8.

#include "imaging/exiv2_headers.h"
#include "imaging/imaging.h"
#include "imaging/metadata.h"
#include "output/naming.h"

#include <QGuiApplication>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace triptona;

namespace {

const QByteArray& plainJpeg() {
    static const QByteArray jpeg = [] {
        auto bytes =
            imaging::encode(imaging::Picture::filled(32, 24, qRgb(90, 80, 70)), {.quality = 80});
        if (!bytes.ok())
            std::abort();
        return *bytes;
    }();
    return jpeg;
}

// The language alternative's text as exiv2 prints it: 'lang="x-default" text'.
std::string defaultText(const std::string& printed) {
    const std::string prefix = "lang=\"x-default\" ";
    return printed.rfind(prefix, 0) == 0 ? printed.substr(prefix.size()) : printed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    (void)plainJpeg();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192)
        return 0;
    QStringList fields =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(QChar(0));
    while (fields.size() < 6)
        fields.append(QString());
    const QString copyright = fields[0];
    const QString alias = fields[1];
    const output::SpecimenData specimen{fields[2], fields[3], fields[4], fields[5]};

    // The name: either refused, or one plain file name.
    if (output::checkSaveName(alias, specimen).ok()) {
        const QString name = output::storedFileName(alias, output::nameMiddle(specimen), 0);
        if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
            name == QLatin1String(".") || name == QLatin1String("..") ||
            !name.endsWith(QLatin1String(".jpg")))
            __builtin_trap();
    }

    const imaging::OwnerData owner{copyright, alias, output::specimenLine(specimen)};
    const bool acceptable = imaging::copyrightProblem(copyright).isEmpty();
    const auto written = imaging::withOwnerData(plainJpeg(), owner);
    if (!acceptable) {
        // Refused by the rule, never written.
        if (written.ok() || written.error().kind != ErrorKind::Refused)
            __builtin_trap();
        return 0;
    }
    if (!written.ok())
        return 0; // exiv2 could not write it: said to the user, nothing stored
    // Read back as a photo manager reads it.
    try {
        auto image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte*>(written->data()), long(written->size()));
        image->readMetadata();
        const auto exif = [&](const char* key) {
            const auto found = image->exifData().findKey(Exiv2::ExifKey(key));
            return found == image->exifData().end() ? std::string() : found->toString();
        };
        const auto xmp = [&](const char* key) {
            const auto found = image->xmpData().findKey(Exiv2::XmpKey(key));
            return found == image->xmpData().end() ? std::string() : found->toString();
        };
        if (!copyright.isEmpty() && (exif("Exif.Image.Copyright") != copyright.toStdString() ||
                                     defaultText(xmp("Xmp.dc.rights")) != copyright.toStdString()))
            __builtin_trap();
        if (!alias.isEmpty() && exif("Exif.Image.Artist") != alias.toStdString())
            __builtin_trap();
    } catch (const std::exception&) {
        __builtin_trap(); // what the program wrote, exiv2 must read
    }
    // The picture itself is untouched.
    if (!imaging::decodeMemory(*written).ok())
        __builtin_trap();
    return 0;
}
