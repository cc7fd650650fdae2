#pragma once
// A slot file read for a restore: read into memory once, then probed and
// decoded from those bytes, so that the size the status bar tells and the
// picture the slot shows come from the same content, however the file
// changes meanwhile, and the file is opened once.

#include "core/result.h"
#include "imaging/imaging.h"

#include <QByteArray>
#include <QString>

namespace triptona::subimages {

struct SlotFile {
    QString path;
    QByteArray bytes;
    imaging::ProbeInfo info; // probed from bytes
};

// Reads the file at path whole (only a regular file, never waiting) and
// probes its bytes. Failures are worded as imaging::probe(path) words them.
Result<SlotFile> readSlotFile(const QString& path);

// The picture of a slot file read: decoded from its bytes, failures worded as
// imaging::decode(path) words them.
Result<imaging::Picture> decodeSlotFile(const SlotFile& file);

} // namespace triptona::subimages
