#pragma once
// The output subcommands of triptona-cli. Each takes the arguments after the
// subcommand's name, writes its result to out and its complaints to err, and
// returns the process exit code from the table in core/cli.h.

#include "core/cli.h"

#include <QStringList>
#include <QTextStream>

namespace triptona::output {

// What export and save accept; their usage in the command list.
extern const CliSyntax kExportSyntax;
extern const CliSyntax kSaveSyntax;

// export FILE --edge E --limit L [--copyright TEXT] [--anchor X0] [--full-decode] --out OUT.jpg
// The export of the program applied to FILE (read as the combined picture):
// prints "WIDTHxHEIGHT QUALITY BYTES" of the file written to OUT.jpg.
// A picture that is to be reduced is decoded with libjpeg's DCT scaling to the
// smallest size that covers the reduced size (the program starts from the full
// picture in memory instead); --full-decode decodes it at full size, giving
// exactly the program's result.
int runExportCommand(const QStringList& args, QTextStream& out, QTextStream& err);

// save FILE --outdir DIR --alias A --genus G [--species S] [--locality L]
//      [--size Z] --edge E --limit L [--copyright TEXT] [--anchor X0] [--full-decode]
// Exports FILE (FILE itself stays untouched) and stores the result in DIR under
// the first free name; prints the stored path.
int runSaveCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace triptona::output
