#pragma once
// A picture file read once: its bytes in memory, probed, and decoded from the
// same bytes, so that the size told and the picture shown come from the same
// content however the file changes meanwhile, and the file is opened once.

#include "core/result.h"
#include "imaging/imaging.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace triptona::imaging {

struct PictureFile {
    QString path;
    QByteArray bytes;
    ProbeInfo info; // probed from bytes
};

// Reads the file at path whole (only a regular file, never waiting) and
// probes its bytes. Failures are worded as probe(path) words them.
Result<PictureFile> readPictureFile(const QString& path);

// The picture of a file read: decoded from its bytes, failures worded as
// decode(path) words them.
Result<Picture> decodePictureFile(const PictureFile& file, const DecodeOptions& options = {});

// The same straight into target, as decodeInto(path) does.
Status decodePictureFileInto(const PictureFile& file, QImage& target,
                             const DecodeOptions& options = {});

} // namespace triptona::imaging
