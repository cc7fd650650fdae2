#pragma once
// Opening files for reading without ever blocking. Only regular files are
// opened: a FIFO, a device or a socket under a picture's name would block the
// open or the first read until a writer came, so it is refused with a message
// naming it, and a folder is refused as the platform refuses it.

#include "core/result.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace triptona {

// Opens file (a closed QFile) on path in mode, which must be a reading mode,
// when path names a regular file (a link to one counts). The open itself never
// waits: on POSIX systems the file is opened non-blocking and its type is
// checked on the open handle, so a name swapped for a FIFO meanwhile is
// refused too. On failure file stays closed and the message names the file:
// "Datei "x.jpg" kann nicht geöffnet werden. <reason>" for a missing file, a
// folder or a file without permission; notRegularFileMessage for the rest.
Status openRegularFile(QFile& file, const QString& path,
                       QIODevice::OpenMode mode = QIODevice::ReadOnly);

// The whole content of a regular file, opened as openRegularFile opens it.
Result<QByteArray> readRegularFile(const QString& path);

// ""x.jpg" ist keine gewöhnliche Datei." (the path in native separators).
QString notRegularFileMessage(const QString& path);

} // namespace triptona
