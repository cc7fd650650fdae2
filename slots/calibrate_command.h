#pragma once
// triptona-cli calibrate FILE --px-per-mm X | --remove
// Writes a view's calibration (how many of its pixels make a millimetre) into
// the picture's metadata, or removes it, as "Maßstab festlegen" and
// "Maßstab entfernen" do for a slot. The picture itself stays as it is.

#include "core/cli.h"

#include <QStringList>
#include <QTextStream>

namespace triptona::subimages {

extern const CliSyntax kCalibrateSyntax;

int runCalibrateCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace triptona::subimages
