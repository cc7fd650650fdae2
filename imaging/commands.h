#pragma once
// Subcommands of triptona-cli that run the imaging layer without a window.
// Each takes the arguments after the subcommand's name and writes its output
// and its messages to the given streams; the result is the exit status
// from the table in core/cli.h.

#include "core/cli.h"

#include <QStringList>
#include <QTextStream>

namespace triptona::imaging {

// What probe and decode accept; their usage in the command list.
extern const CliSyntax kProbeSyntax;
extern const CliSyntax kDecodeSyntax;

// probe FILE...: one line "WIDTHxHEIGHT BYTES PATH" per file; a file that
// fails gives its message on err, the others are still probed; 1 if any failed.
int runProbeCommand(const QStringList& args, QTextStream& out, QTextStream& err);

// decode FILE --out OUT.jpg [--quality Q]: decodes FILE (upright, by content)
// and writes it as a baseline JPEG of quality Q (default 100); prints the
// written file's line as probe does.
int runDecodeCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace triptona::imaging
