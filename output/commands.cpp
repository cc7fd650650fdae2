#include "commands.h"

#include "export.h"
#include "naming.h"

#include "core/cli.h"
#include "core/filewriter.h"
#include "core/workspace.h"
#include "imaging/imaging.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace triptona::output {

namespace {
const QStringList kExportOptions{QStringLiteral("edge"), QStringLiteral("limit"),
                                 QStringLiteral("copyright"), QStringLiteral("anchor")};
// Decodes the whole picture instead of straight to the reduced size (for
// comparing the two).
const QString kFullDecode = QStringLiteral("full-decode");
} // namespace

const CliSyntax kExportSyntax{
    .synopsis = QStringLiteral("export DATEI --edge 640|525 --limit 80|120|200|0 "
                               "[--copyright TEXT] [--anchor X0] --out ZIEL.jpg"),
    .flags = {kFullDecode},
    .values = kExportOptions + QStringList{QStringLiteral("out")},
    .required = {QStringLiteral("edge"), QStringLiteral("limit"), QStringLiteral("out")},
    .positional = QStringLiteral("DATEI")};

const CliSyntax kSaveSyntax{
    .synopsis = QStringLiteral("save DATEI --outdir VERZ --alias A --genus G [--species S] "
                               "[--locality L] [--size Z] --edge ... --limit ... "
                               "[--copyright TEXT] [--anchor X0]"),
    .flags = {kFullDecode},
    .values = kExportOptions + QStringList{QStringLiteral("outdir"), QStringLiteral("alias"),
                                           QStringLiteral("genus"), QStringLiteral("species"),
                                           QStringLiteral("locality"), QStringLiteral("size")},
    .required = {QStringLiteral("edge"), QStringLiteral("limit"), QStringLiteral("outdir"),
                 QStringLiteral("alias"), QStringLiteral("genus")},
    .positional = QStringLiteral("DATEI")};

namespace {

// The export shared by both commands: probe and decode the file and render
// the export in memory. Done, or the exit code with its message on err.
ExitCode renderFile(const CliArgs& args, const CliSyntax& syntax, RenderedExport& rendered,
                    QTextStream& err) {
    constexpr int kMax = std::numeric_limits<int>::max();
    const auto edge = intOption(args, syntax, QStringLiteral("edge"), 1, kMax, err);
    const auto limit =
        edge ? intOption(args, syntax, QStringLiteral("limit"), 0, kMax, err) : std::nullopt;
    const auto anchor =
        limit ? intOption(args, syntax, QStringLiteral("anchor"), 0, kMax, err, 0) : std::nullopt;
    if (!edge || !limit || !anchor)
        return ExitCode::Usage;
    ExportParams params;
    params.edge = *edge;
    params.limitKb = *limit;
    params.anchorX = *anchor;
    params.copyright = args.value(QStringLiteral("copyright"));

    const QString file = args.positional.first();
    const auto info = imaging::probe(file);
    if (!info.ok()) {
        err << file << ": " << info.message() << Qt::endl;
        return ExitCode::Failed;
    }
    // The program reduces the picture it already holds in memory; here it has
    // to be read first, and most of that time goes into decoding pixels that
    // the reduction throws away. libjpeg's DCT scaling decodes straight to the
    // smallest size that still covers the reduced size (--full-decode: no).
    imaging::DecodeOptions decodeOptions;
    const Reduction reduction = reductionFor(info->width, info->height, params.edge);
    if (reduction.reduce && !args.has(kFullDecode))
        decodeOptions.minEdge = std::min(reduction.width, reduction.height);
    const auto picture = imaging::decode(file, decodeOptions);
    if (!picture.ok()) {
        err << file << ": " << picture.message() << Qt::endl;
        return ExitCode::Failed;
    }
    auto result = renderExport(*picture, info->width, info->height, params);
    if (!result.ok()) {
        err << file << ": " << result.message() << Qt::endl;
        return ExitCode::Failed;
    }
    rendered = std::move(result).value();
    if (rendered.outcome.kind == ExportOutcome::Kind::NoPicture) {
        err << file << ": " << imaging::kEmptyImageMessage << Qt::endl;
        return ExitCode::Failed;
    }
    if (rendered.outcome.kind == ExportOutcome::Kind::LimitUnreachable) {
        err << limitUnreachableMessage(params.limitKb, rendered.outcome.bytes) << Qt::endl;
        return ExitCode::Refused;
    }
    return ExitCode::Done;
}

} // namespace

int runExportCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const CliArgs parsed = parseCli(args, kExportSyntax, out, err);
    if (parsed.stop)
        return exitStatus(*parsed.stop);
    RenderedExport rendered;
    if (const ExitCode rc = renderFile(parsed, kExportSyntax, rendered, err); rc != ExitCode::Done)
        return exitStatus(rc);
    const QString target = parsed.value(QStringLiteral("out"));
    if (const Status written = writeFileAtomically(target, rendered.jpeg); !written.ok()) {
        err << written.message() << Qt::endl;
        return exitStatus(ExitCode::Failed);
    }
    const ExportOutcome& outcome = rendered.outcome;
    out << outcome.width << 'x' << outcome.height << ' ' << outcome.quality << ' ' << outcome.bytes
        << Qt::endl;
    return exitStatus(ExitCode::Done);
}

int runSaveCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const CliArgs parsed = parseCli(args, kSaveSyntax, out, err);
    if (parsed.stop)
        return exitStatus(*parsed.stop);
    const QString alias = parsed.value(QStringLiteral("alias"));
    const SpecimenData data{
        parsed.value(QStringLiteral("genus")), parsed.value(QStringLiteral("species")),
        parsed.value(QStringLiteral("locality")), parsed.value(QStringLiteral("size"))};
    if (const QString refusal = saveNameRefusal(alias, data); !refusal.isEmpty()) {
        err << refusal << Qt::endl;
        return exitStatus(ExitCode::Refused);
    }

    RenderedExport rendered;
    if (const ExitCode rc = renderFile(parsed, kSaveSyntax, rendered, err); rc != ExitCode::Done)
        return exitStatus(rc);

    const auto stored = storeUnderFreeName(
        rendered.jpeg, withTrailingDelimiter(parsed.value(QStringLiteral("outdir"))), alias,
        nameMiddle(data));
    if (!stored.ok()) {
        err << stored.message() << Qt::endl;
        return exitStatus(ExitCode::Failed);
    }
    out << stored.value() << Qt::endl;
    return exitStatus(ExitCode::Done);
}

} // namespace triptona::output
