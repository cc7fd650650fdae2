/*
 * Implements the shared argument reader and the usage and help texts of every subcommand. parseCli
 * walks the arguments once, left to right: --help ends the walk with the help on out, words
 * starting "--" are matched against the syntax's flags and value options, and other words count as
 * positional arguments; missing positional and required options are checked only after the walk.
 * Every failure, in parseCli or intOption, goes through usageError, which prints the reason and
 * then the usage on err. Texts are translated only when printed, through cliText, and wrapped
 * breaks long ones so that lines end by column 79.
 */
#include "core/cli.h"

#include <QCoreApplication>

#include <algorithm>

namespace triptona {

namespace {

// Exists only to give tr() the context "Cli", the same context cliText translates in, so both
// kinds of text share one translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Cli)
};

// text broken into lines at blanks so that no line, begun in column first,
// runs past column 79 unless one word does; the lines after the first start
// in column indent.
QString wrapped(const QString& text, qsizetype first, qsizetype indent) {
    constexpr qsizetype kWidth = 79;
    QString result;
    qsizetype column = first;
    // lineEmpty keeps a blank from being put before the first word of a line, and keeps a lone
    // long word from being moved to a fresh line.
    bool lineEmpty = true;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A break is made only when a word is already on the line, so a word wider than the line
        // stays where it is and runs past column 79. Example: at column 75, a 5-letter word needs
        // 75+1+5=81 > 79, so it starts a new line at indent.
        if (!lineEmpty && column + 1 + word.size() > kWidth) {
            result += QLatin1Char('\n') + QString(indent, QLatin1Char(' '));
            column = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            result += QLatin1Char(' ');
            ++column;
        }
        result += word;
        column += word.size();
        lineEmpty = false;
    }
    return result;
}

// For text whose first line already starts at indent, as the explanations in the help do.
QString wrapped(const QString& text, qsizetype indent) { return wrapped(text, indent, indent); }

QString usage(const CliSyntax& syntax) {
    const QString call = Text::tr("Aufruf: triptona-cli ");
    // The synopsis goes on after "Aufruf: triptona-cli " on its first line, and its later lines
    // start in column 10.
    QString text = call + wrapped(cliText(syntax.synopsis), call.size(), 10) + QLatin1Char('\n');
    if (*syntax.details)
        text += cliText(syntax.details) + QLatin1Char('\n');
    return text;
}

void printUsage(const CliSyntax& syntax, QTextStream& stream) {
    stream << usage(syntax);
    stream.flush();
}

// A CliArgs with nothing read and only stop set; callers check stop before reading anything else.
CliArgs stopWith(ExitCode code) {
    CliArgs args;
    args.stop = code;
    return args;
}

} // namespace

// An empty source text gives an empty string without any translation lookup.
QString cliText(const char* sourceText) {
    return *sourceText ? QCoreApplication::translate("Cli", sourceText) : QString();
}

QString cliHelp(const CliSyntax& syntax) {
    QString text = usage(syntax);
    if (*syntax.summary)
        text += QLatin1Char('\n') + cliText(syntax.summary) + QStringLiteral(".\n");
    if (!syntax.help.isEmpty()) {
        // The explanations start in one column after the names; a longer
        // name has its explanation on the next line.
        constexpr qsizetype kLongestBeside = 18;
        // Only names that fit beside their explanation set the column, so one long name does not
        // push every explanation right. Example: names of 8 and 12 characters give column 16: two
        // blanks, the 12 characters, and a gap of two.
        qsizetype longest = 0;
        for (const CliHelpItem& item : syntax.help) {
            const qsizetype size = cliText(item.name).size();
            if (size <= kLongestBeside)
                longest = std::max(longest, size);
        }
        const qsizetype column = longest + 4;
        text += Text::tr("\nArgumente und Optionen:\n");
        for (const CliHelpItem& item : syntax.help) {
            const QString itemName = cliText(item.name);
            QString name = QStringLiteral("  ") + itemName;
            if (itemName.size() <= kLongestBeside)
                name = name.leftJustified(column, QLatin1Char(' '));
            else
                name += QLatin1Char('\n') + QString(column, QLatin1Char(' '));
            text += name + wrapped(cliText(item.text), column) + QLatin1Char('\n');
        }
    }
    if (*syntax.output) {
        const QString label = Text::tr("Ausgabe: ");
        // The output text's first line continues after the label, and its later lines start in
        // column 0.
        text += QLatin1Char('\n') + label + wrapped(cliText(syntax.output), label.size(), 0) +
                QLatin1Char('\n');
    }
    return text;
}

int cliFailure(const Error& error, QTextStream& err) {
    err << error.message << '\n';
    err.flush();
    return exitStatus(exitCodeOf(error.kind));
}

int usageError(const CliSyntax& syntax, const QString& message, QTextStream& err) {
    err << message << '\n';
    printUsage(syntax, err);
    return exitStatus(ExitCode::Usage);
}

CliArgs parseCli(const QStringList& args, const CliSyntax& syntax, QTextStream& out,
                 QTextStream& err) {
    CliArgs parsed;
    // Each failure prints its reason and the usage once, then returns only the stop, dropping what
    // was read before.
    const auto fail = [&](const QString& message) {
        usageError(syntax, message, err);
        return stopWith(ExitCode::Usage);
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // --help wins wherever it stands, unless an earlier argument already failed, since the
        // walk ends at the first error.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << cliHelp(syntax);
            out.flush();
            return stopWith(ExitCode::Done);
        }
        // -h is the only short form; any other word starting with a single dash, such as "-x", is
        // taken as a positional argument.
        if (a.startsWith(QLatin1String("--"))) {
            const QString name = a.mid(2);
            if (syntax.flags.contains(name)) {
                parsed.flags << name;
            } else if (syntax.values.contains(name)) {
                // The next argument is the value whatever it holds, even "--x"; ++i skips it so it
                // is not read again.
                if (i + 1 >= args.size())
                    return fail(Text::tr("Die Option %1 braucht einen Wert.").arg(a));
                // A repeated value option keeps its last value; a repeated flag is listed again.
                parsed.values.insert(name, args[++i]);
            } else {
                return fail(Text::tr("Unbekannte Option: %1").arg(a));
            }
        } else if (!*syntax.positional ||
                   (!syntax.manyPositional && !parsed.positional.isEmpty())) {
            return fail(Text::tr("Überzähliges Argument: %1").arg(a));
        } else {
            parsed.positional << a;
        }
    }
    // Checked after the walk, so options and positional arguments may come in any order.
    if (*syntax.positional && parsed.positional.isEmpty())
        return fail(Text::tr("Es fehlt: %1").arg(cliText(syntax.positional)));
    for (const QString& name : syntax.required) {
        if (!parsed.values.contains(name))
            return fail(Text::tr("Die Option --%1 fehlt.").arg(name));
        // A required option given as an empty string is refused unless it is listed in mayBeEmpty.
        if (parsed.value(name).isEmpty() && !syntax.mayBeEmpty.contains(name))
            return fail(Text::tr("Die Option --%1 braucht einen Wert.").arg(name));
    }
    return parsed;
}

std::optional<int> intOption(const CliArgs& args, const CliSyntax& syntax, const QString& name,
                             int minimum, int maximum, QTextStream& err,
                             std::optional<int> fallback) {
    // An absent option gives fallback as it is, without checking it against the range.
    if (!args.values.contains(name))
        return fallback;
    bool ok = false;
    // A value that is not a plain integer ("12a", "") fails; with range 1 to 100, "0" also fails.
    const int v = args.value(name).toInt(&ok);
    if (ok && v >= minimum && v <= maximum)
        return v;
    // The caller gets nullopt and must end with Usage itself: unlike parseCli, nothing records a
    // stop here.
    usageError(syntax,
               Text::tr("Die Option --%1 braucht eine ganze Zahl von %2 bis %3.")
                   .arg(name)
                   .arg(minimum)
                   .arg(maximum),
               err);
    return std::nullopt;
}

} // namespace triptona
