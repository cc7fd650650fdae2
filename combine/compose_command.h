#pragma once
// triptona-cli compose: runs the program's own presence check, preflight and
// composition on files given on the command line.
//
//   compose [--left F] [--middle F] [--right F] [--arrangement row|stacked|single]
//           [--adapt yes|no] [--max-edge N] [--yes] [--out FILE]
//
// The files are copied into a scratch workspace as slot files (in single-image
// mode the middle one becomes the combined file, as the saved middle crop
// does). The scratch folder lies in the system's temporary folder and is
// removed at the end, or by a later run when this one is killed. Every
// question is answered Yes with --yes and No without it; messages and
// questions are printed to err, naming the files as given, never their
// scratch copies. Prints "WIDTHxHEIGHT LEFTPARTWIDTH" of the
// combined file to out and copies it to --out when given.
//
// Exit codes: 0 composed; 1 a failure (unreadable file, write error; the
// message on err); 2 wrong arguments; 3 the program refused (nothing to
// combine, too narrow, or No to the height question; its message on err).

#include "core/cli.h"

#include <QStringList>
#include <QTextStream>

namespace triptona::combine {

// What compose accepts; its usage in the command list.
extern const CliSyntax kComposeSyntax;

// args are the arguments after "compose".
int runComposeCommand(const QStringList& args, QTextStream& out, QTextStream& err);

} // namespace triptona::combine
