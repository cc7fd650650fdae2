/*
 * Reads a slot file's bytes once and probes them, then decodes those same bytes later, so the
 * probed size and the picture shown match.
 */
#include "slot_file.h"

#include "core/readfile.h"

namespace triptona::subimages {

Result<SlotFile> readSlotFile(const QString& path) {
    Result<QByteArray> bytes = readRegularFile(path);
    if (!bytes.ok())
        return bytes.error();
    // A file that reads but fails the probe yields no SlotFile.
    Result<imaging::ProbeInfo> info = imaging::probeFileBytes(*bytes, path);
    if (!info.ok())
        return info.error();
    return SlotFile{path, std::move(bytes).value(), std::move(info).value()};
}

Result<imaging::Picture> decodeSlotFile(const SlotFile& file) {
    return imaging::decodeFileBytes(file.bytes, file.path);
}

} // namespace triptona::subimages
