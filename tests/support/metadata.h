#pragma once
// Reading back what a JPEG carries in EXIF and XMP (with exiv2, as photo
// managers read it), and camera metadata written into test photos.

#include <QByteArray>
#include <QByteArrayView>

#include <map>
#include <string>
#include <vector>

namespace triptona::test {

// Every EXIF and XMP entry of the file: key ("Exif.Image.Copyright",
// "Xmp.dc.rights" ...) to its value as exiv2 prints it (UTF-8); an XMP
// language alternative prints as 'lang="x-default" text'. Fails the calling
// test when the bytes cannot be read.
std::map<std::string, std::string> metadataOf(QByteArrayView jpeg);

// The JPEG with the program's scale property holding these entries verbatim
// (for entries the program would never write).
QByteArray withRawScaleEntries(QByteArrayView jpeg, const std::vector<std::string>& entries);

// The JPEG with this XMP packet in place of any it had (for namespaces the
// program would never write).
QByteArray withXmpPacket(QByteArrayView jpeg, const std::string& packet);

// The JPEG with what a phone puts into a photo: GPS position, the camera's
// make, model and serial number, maker notes and an XMP location.
QByteArray withCameraMetadata(QByteArrayView jpeg);

} // namespace triptona::test
