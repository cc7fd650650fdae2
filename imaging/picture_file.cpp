/*
 * Reads a picture file whole into memory once and probes those bytes; the decodes then run on the
 * same bytes, with the path used only to word failures. The probed size and the decoded picture
 * therefore always describe the same content.
 */
#include "imaging/picture_file.h"

#include "core/readfile.h"

namespace triptona::imaging {

Result<PictureFile> readPictureFile(const QString& path) {
    Result<QByteArray> bytes = readRegularFile(path);
    if (!bytes.ok())
        return bytes.error();
    Result<ProbeInfo> info = probeFileBytes(*bytes, path);
    if (!info.ok())
        return info.error();
    return PictureFile{path, std::move(bytes).value(), std::move(info).value()};
}

Result<Picture> decodePictureFile(const PictureFile& file, const DecodeOptions& options) {
    return decodeFileBytes(file.bytes, file.path, options);
}

Status decodePictureFileInto(const PictureFile& file, QImage& target,
                             const DecodeOptions& options) {
    return decodeFileBytesInto(file.bytes, file.path, target, options);
}

} // namespace triptona::imaging
