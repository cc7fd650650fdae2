#include "commands.h"

#include "export.h"
#include "naming.h"

#include "core/filewriter.h"
#include "core/workspace.h"
#include "imaging/imaging.h"

#include <QMap>

#include <algorithm>
#include <optional>

namespace triptona::output {

namespace {

struct Parsed {
    QString file;
    QMap<QString, QString> options;
};

// FILE followed by "--name value" pairs from the allowed set.
std::optional<Parsed> parse(const QStringList& args, const QStringList& allowed, QTextStream& err) {
    Parsed parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--full-decode")) {
            parsed.options.insert(QStringLiteral("full-decode"), QString());
        } else if (a.startsWith(QLatin1String("--"))) {
            const QString name = a.mid(2);
            if (!allowed.contains(name)) {
                err << "unknown option " << a << Qt::endl;
                return std::nullopt;
            }
            if (i + 1 >= args.size()) {
                err << "option " << a << " needs a value" << Qt::endl;
                return std::nullopt;
            }
            parsed.options.insert(name, args[++i]);
        } else if (parsed.file.isEmpty()) {
            parsed.file = a;
        } else {
            err << "unexpected argument " << a << Qt::endl;
            return std::nullopt;
        }
    }
    if (parsed.file.isEmpty()) {
        err << "no picture file given" << Qt::endl;
        return std::nullopt;
    }
    return parsed;
}

std::optional<int> intOption(const Parsed& p, const QString& name, int minimum, QTextStream& err,
                             std::optional<int> fallback = std::nullopt) {
    if (!p.options.contains(name)) {
        if (!fallback)
            err << "option --" << name << " is required" << Qt::endl;
        return fallback;
    }
    bool ok = false;
    const int v = p.options.value(name).toInt(&ok);
    if (!ok || v < minimum) {
        err << "--" << name << " needs an integer of at least " << minimum << Qt::endl;
        return std::nullopt;
    }
    return v;
}

const QStringList kExportOptions{QStringLiteral("edge"), QStringLiteral("limit"),
                                 QStringLiteral("copyright"), QStringLiteral("anchor")};

// The export shared by both commands: probe and decode FILE and render the
// export in memory.
int renderFile(const Parsed& p, RenderedExport& rendered, QTextStream& err) {
    const auto edge = intOption(p, QStringLiteral("edge"), 1, err);
    const auto limit = intOption(p, QStringLiteral("limit"), 0, err);
    const auto anchor = intOption(p, QStringLiteral("anchor"), 0, err, 0);
    if (!edge || !limit || !anchor)
        return 1;
    ExportParams params;
    params.edge = *edge;
    params.limitKb = *limit;
    params.anchorX = *anchor;
    params.copyright = p.options.value(QStringLiteral("copyright"));

    const auto info = imaging::probe(p.file);
    if (!info.ok()) {
        err << p.file << ": " << info.message() << Qt::endl;
        return 2;
    }
    // The program reduces the picture it already holds in memory; here it has
    // to be read first, and most of that time goes into decoding pixels that
    // the reduction throws away. libjpeg's DCT scaling decodes straight to the
    // smallest size that still covers the reduced size (--full-decode: no).
    imaging::DecodeOptions decodeOptions;
    const Reduction reduction = reductionFor(info->width, info->height, params.edge);
    if (reduction.reduce && !p.options.contains(QStringLiteral("full-decode")))
        decodeOptions.minEdge = std::min(reduction.width, reduction.height);
    const auto picture = imaging::decode(p.file, decodeOptions);
    if (!picture.ok()) {
        err << p.file << ": " << picture.message() << Qt::endl;
        return 2;
    }
    auto result = renderExport(*picture, info->width, info->height, params);
    if (!result.ok()) {
        err << p.file << ": " << result.message() << Qt::endl;
        return 2;
    }
    rendered = std::move(result).value();
    if (rendered.outcome.kind == ExportOutcome::Kind::NoPicture) {
        err << p.file << ": " << imaging::kEmptyImageMessage << Qt::endl;
        return 2;
    }
    if (rendered.outcome.kind == ExportOutcome::Kind::LimitUnreachable) {
        err << limitUnreachableMessage(params.limitKb, rendered.outcome.bytes) << Qt::endl;
        return 2;
    }
    return 0;
}

} // namespace

int runExportCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const auto parsed = parse(args, kExportOptions + QStringList{QStringLiteral("out")}, err);
    if (!parsed)
        return 1;
    const QString target = parsed->options.value(QStringLiteral("out"));
    if (target.isEmpty()) {
        err << "option --out is required" << Qt::endl;
        return 1;
    }
    RenderedExport rendered;
    if (const int rc = renderFile(*parsed, rendered, err); rc != 0)
        return rc;
    if (const Status written = writeFileAtomically(target, rendered.jpeg); !written.ok()) {
        err << written.message() << Qt::endl;
        return 2;
    }
    const ExportOutcome& outcome = rendered.outcome;
    out << outcome.width << 'x' << outcome.height << ' ' << outcome.quality << ' ' << outcome.bytes
        << Qt::endl;
    return 0;
}

int runSaveCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const QStringList names{QStringLiteral("outdir"),   QStringLiteral("alias"),
                            QStringLiteral("genus"),    QStringLiteral("species"),
                            QStringLiteral("locality"), QStringLiteral("size")};
    const auto parsed = parse(args, kExportOptions + names, err);
    if (!parsed)
        return 1;
    const auto& o = parsed->options;
    if (!o.contains(QStringLiteral("outdir")) || !o.contains(QStringLiteral("alias")) ||
        o.value(QStringLiteral("genus")).isEmpty()) {
        err << "--outdir, --alias and --genus are required" << Qt::endl;
        return 1;
    }
    const QString alias = o.value(QStringLiteral("alias"));
    const SpecimenData data{o.value(QStringLiteral("genus")), o.value(QStringLiteral("species")),
                            o.value(QStringLiteral("locality")), o.value(QStringLiteral("size"))};
    for (const QString& part : {alias, data.genus, data.species, data.locality, data.size}) {
        if (const QString problem = fileNamePartProblem(part); !problem.isEmpty()) {
            err << unsafeNameMessage(QStringLiteral("Die Angabe"), part, problem) << Qt::endl;
            return 2;
        }
    }

    RenderedExport rendered;
    if (const int rc = renderFile(*parsed, rendered, err); rc != 0)
        return rc;

    const auto stored =
        storeUnderFreeName(rendered.jpeg, withTrailingDelimiter(o.value(QStringLiteral("outdir"))),
                           alias, nameMiddle(data));
    if (!stored.ok()) {
        err << stored.message() << Qt::endl;
        return 2;
    }
    out << stored.value() << Qt::endl;
    return 0;
}

} // namespace triptona::output
