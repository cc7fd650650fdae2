#include "core/cli.h"

#include <algorithm>

namespace triptona {

namespace {

// text broken into lines at blanks so that no line, begun in column first,
// runs past column 79 unless one word does; the lines after the first start
// in column indent.
QString wrapped(const QString& text, qsizetype first, qsizetype indent) {
    constexpr qsizetype kWidth = 79;
    QString result;
    qsizetype column = first;
    bool lineEmpty = true;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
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

QString wrapped(const QString& text, qsizetype indent) { return wrapped(text, indent, indent); }

QString usage(const CliSyntax& syntax) {
    const QString call = QStringLiteral("Aufruf: triptona-cli ");
    QString text = call + wrapped(syntax.synopsis, call.size(), 10) + QLatin1Char('\n');
    if (!syntax.details.isEmpty())
        text += syntax.details + QLatin1Char('\n');
    return text;
}

void printUsage(const CliSyntax& syntax, QTextStream& stream) {
    stream << usage(syntax);
    stream.flush();
}

CliArgs stopWith(ExitCode code) {
    CliArgs args;
    args.stop = code;
    return args;
}

} // namespace

QString cliHelp(const CliSyntax& syntax) {
    QString text = usage(syntax);
    if (!syntax.summary.isEmpty())
        text += QLatin1Char('\n') + syntax.summary + QStringLiteral(".\n");
    if (!syntax.help.isEmpty()) {
        // The explanations start in one column after the names; a longer
        // name has its explanation on the next line.
        constexpr qsizetype kLongestBeside = 18;
        qsizetype longest = 0;
        for (const CliHelpItem& item : syntax.help) {
            if (item.name.size() <= kLongestBeside)
                longest = std::max(longest, item.name.size());
        }
        const qsizetype column = longest + 4;
        text += QStringLiteral("\nArgumente und Optionen:\n");
        for (const CliHelpItem& item : syntax.help) {
            QString name = QStringLiteral("  ") + item.name;
            if (item.name.size() <= kLongestBeside)
                name = name.leftJustified(column, QLatin1Char(' '));
            else
                name += QLatin1Char('\n') + QString(column, QLatin1Char(' '));
            text += name + wrapped(item.text, column) + QLatin1Char('\n');
        }
    }
    if (!syntax.output.isEmpty()) {
        const QString label = QStringLiteral("Ausgabe: ");
        text +=
            QLatin1Char('\n') + label + wrapped(syntax.output, label.size(), 0) + QLatin1Char('\n');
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
    const auto fail = [&](const QString& message) {
        usageError(syntax, message, err);
        return stopWith(ExitCode::Usage);
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            out << cliHelp(syntax);
            out.flush();
            return stopWith(ExitCode::Done);
        }
        if (a.startsWith(QLatin1String("--"))) {
            const QString name = a.mid(2);
            if (syntax.flags.contains(name)) {
                parsed.flags << name;
            } else if (syntax.values.contains(name)) {
                if (i + 1 >= args.size())
                    return fail(QStringLiteral("Die Option %1 braucht einen Wert.").arg(a));
                parsed.values.insert(name, args[++i]);
            } else {
                return fail(QStringLiteral("Unbekannte Option: %1").arg(a));
            }
        } else if (syntax.positional.isEmpty() ||
                   (!syntax.manyPositional && !parsed.positional.isEmpty())) {
            return fail(QStringLiteral("Überzähliges Argument: %1").arg(a));
        } else {
            parsed.positional << a;
        }
    }
    if (!syntax.positional.isEmpty() && parsed.positional.isEmpty())
        return fail(QStringLiteral("Es fehlt: %1").arg(syntax.positional));
    for (const QString& name : syntax.required) {
        if (!parsed.values.contains(name))
            return fail(QStringLiteral("Die Option --%1 fehlt.").arg(name));
        if (parsed.value(name).isEmpty() && !syntax.mayBeEmpty.contains(name))
            return fail(QStringLiteral("Die Option --%1 braucht einen Wert.").arg(name));
    }
    return parsed;
}

std::optional<int> intOption(const CliArgs& args, const CliSyntax& syntax, const QString& name,
                             int minimum, int maximum, QTextStream& err,
                             std::optional<int> fallback) {
    if (!args.values.contains(name))
        return fallback;
    bool ok = false;
    const int v = args.value(name).toInt(&ok);
    if (ok && v >= minimum && v <= maximum)
        return v;
    usageError(syntax,
               QStringLiteral("Die Option --%1 braucht eine ganze Zahl von %2 bis %3.")
                   .arg(name)
                   .arg(minimum)
                   .arg(maximum),
               err);
    return std::nullopt;
}

} // namespace triptona
