#include "core/cli.h"

namespace triptona {

namespace {

void printUsage(const CliSyntax& syntax, QTextStream& stream) {
    stream << "Aufruf: triptona-cli " << syntax.synopsis << '\n';
    if (!syntax.details.isEmpty())
        stream << syntax.details << '\n';
    stream.flush();
}

CliArgs stopWith(ExitCode code) {
    CliArgs args;
    args.stop = code;
    return args;
}

} // namespace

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
            printUsage(syntax, out);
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
        if (parsed.value(name).isEmpty())
            return fail(QStringLiteral("Die Option --%1 fehlt.").arg(name));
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
