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
#include "core/language.h"
#include "imaging/commands.h"
#include "imaging/imaging.h"
#include "output/commands.h"
#include "slots/calibrate_command.h"
#include "slots/crop_command.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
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

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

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
    {"calibrate", &triptona::subimages::kCalibrateSyntax, triptona::subimages::runCalibrateCommand,
     false},
    {"export", &triptona::output::kExportSyntax, triptona::output::runExportCommand, true},
    {"save", &triptona::output::kSaveSyntax, triptona::output::runSaveCommand, true},
};

// Every subcommand with a line on what it does, and the exit codes.
void printOverview(QTextStream& stream) {
    stream << Text::tr("Aufruf: triptona-cli BEFEHL [ARGUMENTE...]\n\nBefehle:\n");
    for (const Command& c : kCommands)
        stream << "  " << QString::fromLatin1(c.name).leftJustified(10)
               << triptona::cliText(c.syntax->summary) << '\n';
    stream << Text::tr("\n\"triptona-cli BEFEHL --help\" erklärt den Aufruf und die Optionen "
                       "eines Befehls.\n"
                       "Rückgabewert: 0 erledigt, 1 fehlgeschlagen (Datei fehlt oder ist "
                       "unlesbar,\nSchreiben misslungen), 2 falscher Aufruf, 3 von den Regeln "
                       "des Programms abgelehnt.\n");
    stream.flush();
}

bool asksForHelp(const QStringList& arguments) {
    return arguments.size() == 2 &&
           (arguments[1] == QLatin1String("--help") || arguments[1] == QLatin1String("-h"));
}

const Command* findCommand(const QStringList& arguments) {
    if (arguments.size() < 2)
        return nullptr;
    for (const Command& c : kCommands) {
        if (arguments[1] == QLatin1String(c.name))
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
            err << Text::tr("Unbekannter Befehl: %1").arg(arguments[1]) << "\n\n";
        printOverview(err);
        return triptona::exitStatus(triptona::ExitCode::Usage);
    }
    return command->run(arguments.mid(2), out, err);
}

// The message for a platform that cannot be loaded (before the application
// object exists).
QString platformMissingText(const QByteArray& platform) {
    return triptona::textBeforeStart(
               "Cli", QT_TRANSLATE_NOOP("Cli", "triptona-cli: Die Qt-Plattform \"%1\" lässt sich "
                                               "nicht laden; ohne sie kann kein Text ins Bild "
                                               "gezeichnet werden.\n"))
        .arg(QString::fromLocal8Bit(platform));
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
            ? triptona::textBeforeStart(
                  "Cli",
                  QT_TRANSLATE_NOOP("Cli", "triptona-cli: Qt meldet einen schweren Fehler.\n"))
            : platformMissingText(startingPlatform);
    const QString said =
        triptona::textBeforeStart("Cli", QT_TRANSLATE_NOOP("Cli", "Qt meldet: %1")).arg(message);
    std::fputs((text + said + QLatin1Char('\n')).toUtf8(), stderr);
    std::fflush(stderr);
    std::_Exit(triptona::exitStatus(triptona::ExitCode::Failed));
}

#ifdef Q_OS_WIN
// Whether a platform plugin for one of the candidates ("name" or
// "name:options", several separated by ";") lies in a plugin folder Qt looks
// in: the program's own, QT_QPA_PLATFORM_PLUGIN_PATH, QT_PLUGIN_PATH and Qt's
// built-in one. Only the plugins' metadata is read, nothing is loaded.
// Qt shows a box that waits for OK when it finds no platform and the program
// has no console (a script whose output is redirected), before any message
// handler runs: so this is looked at first.
bool platformPluginPresent(const QByteArray& candidates) {
    wchar_t module[MAX_PATH + 1] = {};
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    QStringList folders;
    if (length > 0 && length < MAX_PATH)
        folders << QFileInfo(QString::fromWCharArray(module, int(length))).absolutePath() +
                       QStringLiteral("/platforms");
    folders << qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    for (const QString& path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    QStringList names;
    for (const QByteArray& candidate : candidates.split(';'))
        names << QString::fromLocal8Bit(candidate.split(':').first()).trimmed();
    for (const QString& folder : folders) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        for (const QString& file : dir.entryList({QStringLiteral("*.dll")}, QDir::Files)) {
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            const QJsonArray keys = meta.value(QLatin1String("MetaData"))
                                        .toObject()
                                        .value(QLatin1String("Keys"))
                                        .toArray();
            for (const QJsonValue& key : keys)
                if (names.contains(key.toString(), Qt::CaseInsensitive))
                    return true;
        }
    }
    return false;
}
#endif

// Runs the call in the language of the --lang option (the system's without
// it), the option taken out; an unknown language is a wrong call.
int runIn(const Command* command, QStringList arguments) {
    if (const triptona::Status language = triptona::useLanguageOf(arguments); !language) {
        QTextStream err(stderr);
        err << language.message() << '\n';
        return triptona::exitStatus(triptona::ExitCode::Usage);
    }
    return run(command, arguments);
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
    // The language is loaded before the application object exists, for the
    // message of a failed start; the command is named after the option.
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given << QString::fromLocal8Bit(argv[i]);
    triptona::useLanguageOf(given);
    const Command* command = findCommand(given);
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
#ifdef Q_OS_WIN
        if (!platformPluginPresent(startingPlatform)) {
            std::fputs(platformMissingText(startingPlatform).toUtf8(), stderr);
            return triptona::exitStatus(triptona::ExitCode::Failed);
        }
#endif
        QGuiApplication app(argc, argv);
        startingPlatform.clear();
        triptona::imaging::setUpReaders();
        return runIn(command, app.arguments());
    }
    QCoreApplication app(argc, argv);
    triptona::imaging::setUpReaders();
    return runIn(command, app.arguments());
}
