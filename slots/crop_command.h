#pragma once
// triptona-cli crop FILE --rect L,T,R,B --out OUT.jpg
// Cuts a rectangle (picture pixels, right and bottom exclusive) out of a
// picture at full resolution and writes it the way a slot is saved (JPEG
// quality 100, smoothing 0). The rectangle is ordered and clipped to the
// picture as a selection in the slot view is.

#include "core/cli.h"

#include <QStringList>
#include <QTextStream>

namespace triptona::subimages {

// What crop accepts; its usage in the command list.
extern const CliSyntax kCropSyntax;

// The subcommand; args are the words after "crop". Exit code from the table
// in core/cli.h; a rectangle that leaves nothing of the picture is refused.
int runCropCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace triptona::subimages
