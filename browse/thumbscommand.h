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

// The PNG file name of each picture, in the same order: its name without the
// last extension, then ".png". Names equal but for letter case ("b.jpg",
// "B.JPG"; equal on Windows and macOS too) keep it for the first of them; each
// later one gets " (2)", " (3)" ... before ".png", the first number whose
// name no other picture gives or was given.
QStringList thumbnailFileNames(const QStringList& pictureNames);

// args: the words after "thumbs". Needs a QCoreApplication. Returns 0 when
// every picture gave a thumbnail, 1 when DIR is no directory or some picture
// could not be read or written (each named on err), 2 for wrong arguments
// (the table in core/cli.h).
int runThumbsCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace triptona::browse
