// triptona-cli: the program's operations on the command line, without a
// window, for scripts and benchmarks. Every subcommand is a function in the
// subsystem that owns the logic; this file only dispatches.
//
// Every subcommand reads its arguments with parseCli and ends with a code
// from the ExitCode table (core/cli.h). To add one: include its header, add
// one line to kCommands, and link its library to triptona-cli in
// app/CMakeLists.txt.

#include "browse/thumbscommand.h"
#include "combine/compose_command.h"
#include "core/cli.h"
#include "imaging/commands.h"
#include "output/commands.h"
#include "slots/crop_command.h"

#include <QGuiApplication>
#include <QStringList>
#include <QTextStream>
#include <QtGlobal>

#include <cstdio>
#include <iterator>

namespace {

using CommandFn = int (*)(const QStringList& args, QTextStream& out, QTextStream& err);

struct Command {
    const char* name;
    const triptona::CliSyntax* syntax; // its usage in the list
    CommandFn run;
    bool needsGui; // draws text (fonts need a QGuiApplication)
};

const Command kCommands[] = {
    {"probe", &triptona::imaging::kProbeSyntax, triptona::imaging::runProbeCommand, false},
    {"decode", &triptona::imaging::kDecodeSyntax, triptona::imaging::runDecodeCommand, false},
    {"thumbs", &triptona::browse::kThumbsSyntax, triptona::browse::runThumbsCommand, false},
    {"compose", &triptona::combine::kComposeSyntax, triptona::combine::runComposeCommand, false},
    {"crop", &triptona::subimages::kCropSyntax, triptona::subimages::runCropCommand, false},
    {"export", &triptona::output::kExportSyntax, triptona::output::runExportCommand, true},
    {"save", &triptona::output::kSaveSyntax, triptona::output::runSaveCommand, true},
};

// Every subcommand with a line on what it does, and the exit codes.
void printOverview(QTextStream& stream) {
    stream << "Aufruf: triptona-cli BEFEHL [ARGUMENTE...]\n\nBefehle:\n";
    for (const Command& c : kCommands)
        stream << "  " << QString::fromLatin1(c.name).leftJustified(10) << c.syntax->summary
               << '\n';
    stream << "\n\"triptona-cli BEFEHL --help\" erklärt den Aufruf und die Optionen eines "
              "Befehls.\n"
              "Rückgabewert: 0 erledigt, 1 fehlgeschlagen (Datei fehlt oder ist unlesbar,\n"
              "Schreiben misslungen), 2 falscher Aufruf, 3 von den Regeln des Programms "
              "abgelehnt.\n";
    stream.flush();
}

bool asksForHelp(const QStringList& arguments) {
    return arguments.size() == 2 &&
           (arguments[1] == QLatin1String("--help") || arguments[1] == QLatin1String("-h"));
}

const Command* findCommand(int argc, char** argv) {
    if (argc < 2)
        return nullptr;
    for (const Command& c : kCommands) {
        if (qstrcmp(argv[1], c.name) == 0)
            return &c;
    }
    return nullptr;
}

int run(const Command* command, const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!command) {
        if (asksForHelp(arguments)) {
            printOverview(out);
            return triptona::exitStatus(triptona::ExitCode::Done);
        }
        if (arguments.size() > 1)
            err << "Unbekannter Befehl: " << arguments[1] << "\n\n";
        printOverview(err);
        return triptona::exitStatus(triptona::ExitCode::Usage);
    }
    return command->run(arguments.mid(2), out, err);
}

QtMessageHandler qtHandler = nullptr;

// Qt's own notes for developers (such as "XDG_RUNTIME_DIR not set" when Qt's
// GUI part starts without a session) are no results of a subcommand: the
// output holds only those and the German messages. Errors still go out.
void keepQtNotesOut(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    qtHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    qtHandler = qInstallMessageHandler(keepQtNotesOut);
    const Command* command = findCommand(argc, argv);
    if (command && command->needsGui) {
        // Without a display the offscreen platform serves.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return run(command, app.arguments());
    }
    QCoreApplication app(argc, argv);
    return run(command, app.arguments());
}
