/*
 * Test helpers that use exiv2 on JPEG bytes held in memory. One helper reads every EXIF and XMP
 * entry back as text; the others write chosen XMP or camera EXIF into the picture and return the
 * rewritten bytes. Every helper opens the bytes through openJpeg, which readies the XMP parser and
 * loads the metadata first. The writers finish with bytesOf, which copies the rewritten file out
 * of the image's IO after writeMetadata. Any exiv2 exception fails the calling test, and the
 * helper then returns an empty result.
 */
#include "metadata.h"

#include "imaging/exiv2_headers.h"

#include <gtest/gtest.h>

namespace triptona::test {

namespace {

auto openJpeg(QByteArrayView jpeg) {
    // Readies XMP parsing before readMetadata, so the XMP already in the file can be parsed.
    Exiv2::XmpParser::initialize();
    auto image = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(jpeg.data()),
                                           static_cast<long>(jpeg.size()));
    // Fills exifData and xmpData from the file, so writers add to what it already holds.
    image->readMetadata();
    return image;
}

QByteArray bytesOf(Exiv2::Image& image) {
    Exiv2::BasicIo& io = image.io();
    const long size = static_cast<long>(io.size());
    // Size is taken first. The IO must be opened to read the rewritten file and closed again
    // afterwards.
    io.open();
    Exiv2::DataBuf buf = io.read(size);
    io.close();
    return QByteArray(reinterpret_cast<const char*>(buf.pData_), buf.size_);
}

} // namespace

std::map<std::string, std::string> metadataOf(QByteArrayView jpeg) {
    std::map<std::string, std::string> entries;
    try {
        auto image = openJpeg(jpeg);
        // EXIF keys start with "Exif." and XMP keys with "Xmp.", so the second loop never
        // overwrites entries from the first.
        for (const Exiv2::Exifdatum& d : image->exifData())
            entries[d.key()] = d.toString();
        for (const Exiv2::Xmpdatum& d : image->xmpData())
            entries[d.key()] = d.toString();
    } catch (const std::exception& e) {
        // Entries read before the exception stay in the returned map.
        ADD_FAILURE() << "exiv2 cannot read the file: " << e.what();
    }
    return entries;
}

QByteArray withRawScaleEntries(QByteArrayView jpeg, const std::vector<std::string>& entries) {
    try {
        auto image = openJpeg(jpeg);
        // The prefix must be registered before an XmpKey using it can be made.
        Exiv2::XmpProperties::registerNs("https://petrovia.org/ns/triptona/1.0/", "triptona");
        Exiv2::XmpArrayValue value(Exiv2::xmpSeq);
        for (const std::string& entry : entries)
            value.read(entry);
        // The strings are read verbatim into one ordered XMP array, so each entry appears exactly
        // as passed.
        image->xmpData().add(Exiv2::XmpKey("Xmp.triptona.Parts"), &value);
        image->writeMetadata();
        return bytesOf(*image);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "exiv2 cannot write the file: " << e.what();
        return {};
    }
}

QByteArray withXmpPacket(QByteArrayView jpeg, const std::string& packet) {
    try {
        auto image = openJpeg(jpeg);
        image->setXmpPacket(packet);
        // true makes writeMetadata take the XMP from the packet set just before, not from xmpData.
        image->writeXmpFromPacket(true);
        image->writeMetadata();
        return bytesOf(*image);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "exiv2 cannot write the file: " << e.what();
        return {};
    }
}

QByteArray withCameraMetadata(QByteArrayView jpeg) {
    try {
        auto image = openJpeg(jpeg);
        Exiv2::ExifData& exif = image->exifData();
        exif["Exif.Image.Make"] = std::string("Phonemaker");
        exif["Exif.Image.Model"] = std::string("Phone 12");
        exif["Exif.Photo.BodySerialNumber"] = std::string("SN-4711-0815");
        exif["Exif.GPSInfo.GPSVersionID"] = std::string("2 2 0 0");
        exif["Exif.GPSInfo.GPSLatitudeRef"] = std::string("N");
        exif["Exif.GPSInfo.GPSLatitude"] = std::string("48/1 38/1 2345/100");
        exif["Exif.GPSInfo.GPSLongitudeRef"] = std::string("E");
        exif["Exif.GPSInfo.GPSLongitude"] = std::string("9/1 32/1 1234/100");
        Exiv2::DataValue notes(Exiv2::undefined);
        notes.read("65 112 112 108 101 32 105 79 83 0 1 2 3 4");
        exif.add(Exiv2::ExifKey("Exif.Photo.MakerNote"), &notes);
        image->xmpData()["Xmp.exif.GPSLatitude"] = std::string("48,38.39N");
        image->xmpData()["Xmp.photoshop.City"] = std::string("Holzmaden");
        image->writeMetadata();
        return bytesOf(*image);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "exiv2 cannot write the file: " << e.what();
        return {};
    }
}

} // namespace triptona::test
