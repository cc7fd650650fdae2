#pragma once
// The output subcommands of triptona-cli. Each takes the arguments after the
// subcommand's name, writes its result to out and its complaints to err, and
// returns the process exit code (0 success, 1 usage, 2 failure).

#include <QStringList>
#include <QTextStream>

namespace triptona::output {

// export FILE --edge E --limit L [--copyright TEXT] [--anchor X0] --out OUT.jpg
// The export of the program applied to FILE (read as the combined picture):
// prints "WIDTHxHEIGHT QUALITY BYTES" of the file written to OUT.jpg.
int runExportCommand(const QStringList& args, QTextStream& out, QTextStream& err);

// save FILE --outdir DIR --alias A --genus G [--species S] [--locality L]
//      [--size Z] --edge E --limit L [--copyright TEXT] [--anchor X0]
// Exports FILE (FILE itself stays untouched) and stores the result in DIR under
// the first free name; prints the stored path.
int runSaveCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace triptona::output
