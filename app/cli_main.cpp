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
#include <cstdlib>
#include <iterator>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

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
// The Qt platform being started, while QGuiApplication starts it.
QByteArray startingPlatform;

// Qt's own notes for developers (such as "XDG_RUNTIME_DIR not set" when Qt's
// GUI part starts without a session) are no results of a subcommand: the
// output holds only those and the German messages. Criticals still go out.
// A fatal error (a platform plugin that cannot be loaded) ends the program
// here with a German message and code 1: Qt itself would abort, which on
// Windows can show a box that waits for OK and so hangs the calling script.
void keepQtNotesOut(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    if (type != QtFatalMsg) {
        qtHandler(type, context, message);
        return;
    }
    const QString text =
        startingPlatform.isEmpty()
            ? QStringLiteral("triptona-cli: Qt meldet einen schweren Fehler.\n")
            : QStringLiteral("triptona-cli: Die Qt-Plattform \"%1\" lässt sich nicht laden; ohne "
                             "sie kann kein Text ins Bild gezeichnet werden.\n")
                  .arg(QString::fromLocal8Bit(startingPlatform));
    std::fputs((text + QStringLiteral("Qt meldet: ") + message + QLatin1Char('\n')).toUtf8(),
               stderr);
    std::fflush(stderr);
    std::_Exit(triptona::exitStatus(triptona::ExitCode::Failed));
}

} // namespace

int main(int argc, char** argv) {
#ifdef Q_OS_WIN
    // No system box that waits for OK (a DLL that cannot be loaded, a crash,
    // an abort): a failure ends with its message on the error output.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    _set_error_mode(_OUT_TO_STDERR);
#endif
    qtHandler = qInstallMessageHandler(keepQtNotesOut);
    const Command* command = findCommand(argc, argv);
    if (command && command->needsGui) {
        // Text is drawn with the fonts of a Qt platform, but no window opens.
        // On Windows the program's own platform serves (it ships beside the
        // program, and the stamp gets the program's system font); elsewhere
        // the offscreen one, which needs no display.
#ifndef Q_OS_WIN
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        startingPlatform = qgetenv("QT_QPA_PLATFORM");
        if (startingPlatform.isEmpty())
            startingPlatform = "windows";
        QGuiApplication app(argc, argv);
        startingPlatform.clear();
        return run(command, app.arguments());
    }
    QCoreApplication app(argc, argv);
    return run(command, app.arguments());
}
