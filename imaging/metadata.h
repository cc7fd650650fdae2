#pragma once
// The owner's data in a stored picture: EXIF and XMP written with exiv2,
// from bytes in memory (exiv2 opens files on Windows only by narrow paths).

#include "core/result.h"
#include "core/scale.h"
#include "core/settings.h"
#include "imaging/imaging.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace triptona::imaging {

// What a stored picture says about its owner and its specimen. An empty text
// is left out of the file.
struct OwnerData {
    QString copyright;   // EXIF Copyright, XMP dc:rights
    QString artist;      // the alias: EXIF Artist, XMP dc:creator
    QString description; // the specimen in one line: XMP dc:description
    bool isEmpty() const {
        return copyright.isEmpty() && artist.isEmpty() && description.isEmpty();
    }
    bool operator==(const OwnerData&) const = default;
};

// What keeps a copyright line from being stored, as a German sentence about
// "Die Copyrightangabe", or an empty text when it can be: more than
// kLongestCopyright characters, or a line break or another control character
// (Unicode Cc, Zl, Zp), which EXIF would keep and XMP turn into a blank.
QString copyrightProblem(const QString& copyright);

// The JPEG with the owner's data added, every text as UTF-8: EXIF Copyright
// and Artist, XMP dc:rights, dc:creator and dc:description (the XMP packet
// without padding, so it costs no more bytes than it holds). The picture's
// data, its comment and its other segments stay as they are. Nothing else is
// added. An error (in German) when the bytes are no JPEG exiv2 can write;
// a refusal (copyrightProblem) for a copyright line that cannot be stored.
Result<QByteArray> withOwnerData(QByteArrayView jpeg, const OwnerData& owner);

// The JPEG with the scales of its parts in its XMP (Xmp.triptona.Parts, one
// "x y w h pixelsPerMm" entry a part, in the picture's pixels), replacing
// any there were; no parts, or none calibrated, removes them. A view's file
// holds one part, the whole picture. Everything else stays as it is.
Result<QByteArray> withScales(QByteArrayView jpeg, const PartScales& parts);

// Encodes picture and writes it to path as encodeToFile does, with the
// scales of its parts (withScales) when one of them is calibrated; otherwise
// exactly what encodeToFile writes.
Status encodeToFile(const Picture& picture, const QString& path, const EncodeOptions& options,
                    const PartScales& scales);

// The scales a JPEG of width x height pixels carries (withScales), each entry
// on its own: one that is not five numbers, whose rectangle is empty or leaves
// the picture, or whose scale lies outside kStoredScaleRange is dropped, and
// the others are kept. Entries under another namespace than the program's
// own are not read. None when none of the kept parts is calibrated.
PartScales readScales(QByteArrayView jpeg, int width, int height);

// The calibration of a view's file: the scale of its one part when that
// covers the whole width x height picture; 0 otherwise.
double calibrationOf(const PartScales& parts, int width, int height);

} // namespace triptona::imaging
