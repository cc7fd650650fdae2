#pragma once
// triptona-cli thumbs DIR --size N [--out DIR2]
// Lists DIR as the directory views do, makes every thumbnail (N x N pixels at
// most) with the views' own thumbnailer on the same worker pool, without the
// thumbnail cache, writes them as PNG files named after the pictures into DIR2
// when given, and prints the number of thumbnails made.

#include "core/cli.h"

#include <QStringList>
#include <QTextStream>

namespace triptona::browse {

// What thumbs accepts; its usage in the command list.
extern const CliSyntax kThumbsSyntax;

// args: the words after "thumbs". Needs a QCoreApplication. Returns 0 when
// every picture gave a thumbnail, 1 when DIR is no directory or some picture
// could not be read or written (each named on err), 2 for wrong arguments
// (the table in core/cli.h).
int runThumbsCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace triptona::browse
