#pragma once
// The front every triptona-cli subcommand shares: one table of exit codes and
// one argument reader, so that every subcommand answers a wrong call the same
// way and in the same words (German, like the program, or its translation).

#include "core/result.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace triptona {

// How a subcommand ends; the number is the process's exit status.
enum class ExitCode {
    Done = 0,    // everything asked for was done
    Failed = 1,  // a file is missing or unreadable, or a write failed
    Usage = 2,   // unknown option, missing value or argument, value out of range
    Refused = 3, // the program's rules refuse it (composition refused, size limit
                 // unreachable, unsafe name)
};

constexpr int exitStatus(ExitCode code) { return static_cast<int>(code); }

// The exit code of a failure of that kind.
constexpr ExitCode exitCodeOf(ErrorKind kind) {
    return kind == ErrorKind::Refused ? ExitCode::Refused : ExitCode::Failed;
}

// How a subcommand ends on a failure: its message printed once on err (it
// names the file where there is one), and the exit status of its kind
// (Refused for a refusal by the program's rules, else Failed).
int cliFailure(const Error& error, QTextStream& err);
inline int cliFailure(const Status& status, QTextStream& err) {
    return cliFailure(status.error(), err);
}
template <class T> int cliFailure(const Result<T>& result, QTextStream& err) {
    return cliFailure(result.error(), err);
}

// The texts of a subcommand's usage and help are German source texts, marked
// with QT_TRANSLATE_NOOP("Cli", ...) where they are written and translated
// when they are printed: cliText() gives one in the language in use.
QString cliText(const char* sourceText);

// One line of a subcommand's --help: an argument or option as it is written
// ("--edge N") and what it does.
struct CliHelpItem {
    const char* name;
    const char* text; // --help breaks it into lines
};

// What a subcommand accepts and how it explains itself. Options are written
// "--name"; a flag stands alone, a value option takes the next argument as
// its value.
struct CliSyntax {
    const char* synopsis = "";    // after "triptona-cli ", e.g. "crop DATEI --rect L,T,R,B"
    const char* details = "";     // further usage lines, printed after the synopsis
    const char* summary = "";     // what it does, one line (the overview, atop --help)
    QList<CliHelpItem> help = {}; // every argument and option, explained by --help
    const char* output = "";      // what it prints when done (--help)
    QStringList flags = {};       // "yes" for --yes
    QStringList values = {};      // "out" for --out ZIEL
    QStringList required = {};    // value options that must be given, not empty
    QStringList mayBeEmpty = {};  // of those, the ones that may be given empty
    const char* positional = "";  // the positional argument's name ("DATEI"); empty: none
    bool manyPositional = false;  // one or more positional arguments instead of one
};

// The arguments of one call, read against a CliSyntax.
struct CliArgs {
    // Set when the subcommand must end at once with this code: a usage error
    // (its message and the usage are on err already) or --help (usage on out).
    std::optional<ExitCode> stop;
    QStringList positional;
    QMap<QString, QString> values; // given value options by name (without "--")
    QStringList flags = {};        // given flags by name

    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
    QString value(const QString& name) const { return values.value(name); }
};

// Reads args (the arguments after the subcommand's name). --help or -h prints
// the help (usage, summary, every argument and option, the output) on out
// and stops with Done. An unknown option, an option without
// its value, a missing required option or positional argument, or one
// positional argument too many prints the reason and the usage on err and
// stops with Usage.
CliArgs parseCli(const QStringList& args, const CliSyntax& syntax, QTextStream& out,
                 QTextStream& err);

// The help --help prints for syntax.
QString cliHelp(const CliSyntax& syntax);

// Prints message and the usage of syntax on err; returns Usage as exit status.
// For a value the subcommand itself finds wrong (out of range, unreadable).
int usageError(const CliSyntax& syntax, const QString& message, QTextStream& err);

// The integer value of option name, when given, from minimum to maximum;
// fallback when not given. A value that is no such integer is a usage error
// (printed on err) and gives nullopt.
std::optional<int> intOption(const CliArgs& args, const CliSyntax& syntax, const QString& name,
                             int minimum, int maximum, QTextStream& err,
                             std::optional<int> fallback = std::nullopt);

} // namespace triptona
