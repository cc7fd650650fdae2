#include "commands.h"

#include "export.h"
#include "naming.h"

#include "core/cli.h"
#include "core/filewriter.h"
#include "core/workspace.h"
#include "imaging/imaging.h"
#include "imaging/picture_file.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace triptona::output {

namespace {
// These are the valued options both commands read; each syntax appends its own options to this
// list.
const QStringList kExportOptions{QStringLiteral("edge"), QStringLiteral("limit"),
                                 QStringLiteral("copyright"), QStringLiteral("anchor")};
// Decodes the whole picture instead of straight to the reduced size (for
// comparing the two).
const QString kFullDecode = QStringLiteral("full-decode");
// The quality search as first designed.
const QString kSteps = QStringLiteral("steps");

// The export's options, explained alike for both commands.
const QList<CliHelpItem> kExportHelp{
    {QT_TRANSLATE_NOOP("Cli", "--edge N"),
     QT_TRANSLATE_NOOP(
         "Cli", "die Ausgabebreite: ist eine Seite länger als N Bildpunkte, wird das "
                "Bild so verkleinert, dass die längere N misst (das Programm: 640 oder 525)")},
    {QT_TRANSLATE_NOOP("Cli", "--limit KB"),
     QT_TRANSLATE_NOOP("Cli",
                       "die Größengrenze in KB (1024 Bytes): gespeichert wird die höchste "
                       "JPEG-Qualität, deren Datei passt (die nächsthöhere passt nicht); 0 "
                       "heißt ohne Grenze (Qualität 90). Das Programm bietet 80, 120, 200 und 0.")},
    {QT_TRANSLATE_NOOP("Cli", "--steps"),
     QT_TRANSLATE_NOOP("Cli", "sucht die Qualität wie früher: 90, 85, ... bis 5 mit den "
                              "Standardtabellen, bis die Datei passt (im Programm: \"Qualität in "
                              "Fünferschritten suchen\")")},
    {QT_TRANSLATE_NOOP("Cli", "--copyright TEXT"),
     QT_TRANSLATE_NOOP("Cli", "die Copyright-Zeile, die unten ins Bild gestempelt wird und in "
                              "den Metadaten der Datei steht (EXIF, XMP); ohne "
                              "Angabe oder leer: kein Stempel. Ein Bild, das schon gespeichert "
                              "wurde (es trägt die Marke des Programms), wird nie ein zweites Mal "
                              "gestempelt")},
    {QT_TRANSLATE_NOOP("Cli", "--anchor X0"),
     QT_TRANSLATE_NOOP("Cli",
                       "wo im unverkleinerten Bild der Stempel beginnt: die Breite des linken "
                       "Teils, wie compose sie ausgibt; ohne Angabe 0 (linker Rand)")},
    {QT_TRANSLATE_NOOP("Cli", "--full-decode"),
     QT_TRANSLATE_NOOP("Cli", "dekodiert das ganze Bild, statt gleich verkleinert (zum Vergleich "
                              "der Zeiten; das Ergebnis ist dasselbe)")},
};
} // namespace

// The help lists the positional file first, then the shared export items, then --out. The values
// list holds the shared options plus out, and the flags list holds the two switches.
const CliSyntax kExportSyntax{
    .synopsis = QT_TRANSLATE_NOOP("Cli", "export DATEI --edge 640|525 --limit 80|120|200|0 "
                                         "[--copyright TEXT] [--anchor X0] --out ZIEL.jpg"),
    .summary =
        QT_TRANSLATE_NOOP("Cli", "Verkleinert und stempelt ein Bild innerhalb der Größengrenze"),
    .help =
        QList<CliHelpItem>{{QT_TRANSLATE_NOOP("Cli", "DATEI"),
                            QT_TRANSLATE_NOOP("Cli", "das kombinierte Bild (JPEG) oder ein Foto "
                                                     "(JPEG, HEIC, TIFF oder PNG)")}} +
        kExportHelp +
        QList<CliHelpItem>{{QT_TRANSLATE_NOOP("Cli", "--out ZIEL.jpg"),
                            QT_TRANSLATE_NOOP("Cli", "die Datei, die geschrieben wird (eine "
                                                     "vorhandene wird ersetzt)")}},
    .output = QT_TRANSLATE_NOOP(
        "Cli", "BREITExHÖHE QUALITÄT BYTES des geschriebenen Bildes, dann für jeden "
               "eingezeichneten Maßstab (ein Teilbild mit festgelegtem Maßstab, siehe "
               "calibrate) eine Zeile \"Maßstab : L mm = N Pixel bei X,Y\" (linkes "
               "Ende, oberste Zeile des Balkens). Ist die "
               "Größengrenze auch mit der niedrigsten Qualität (1, mit --steps 5) nicht zu "
               "erreichen, wird nichts "
               "geschrieben (Code 3)."),
    .flags = {kFullDecode, kSteps},
    .values = kExportOptions + QStringList{QStringLiteral("out")},
    .required = {QStringLiteral("edge"), QStringLiteral("limit"), QStringLiteral("out")},
    .positional = QT_TRANSLATE_NOOP("Cli", "DATEI")};

// Save takes no --out: the file name is built from alias, genus and the optional parts. Of the
// required values, only alias may be given empty.
const CliSyntax kSaveSyntax{
    .synopsis =
        QT_TRANSLATE_NOOP("Cli", "save DATEI --outdir VERZ --alias A --genus G [--species S] "
                                 "[--locality L] [--size Z] --edge ... --limit ... "
                                 "[--copyright TEXT] [--anchor X0]"),
    .summary =
        QT_TRANSLATE_NOOP("Cli", "Exportiert ein Bild und speichert es wie \"Bild speichern\""),
    .help =
        QList<CliHelpItem>{
            {QT_TRANSLATE_NOOP("Cli", "DATEI"),
             QT_TRANSLATE_NOOP("Cli", "das kombinierte Bild (JPEG)")},
            {QT_TRANSLATE_NOOP("Cli", "--outdir VERZ"),
             QT_TRANSLATE_NOOP("Cli", "das Ausgabeverzeichnis")},
            {QT_TRANSLATE_NOOP("Cli", "--alias A"),
             QT_TRANSLATE_NOOP("Cli", "der Petrovia-Alias, mit dem der Name beginnt; "
                                      "darf leer sein (--alias \"\"), wie im "
                                      "Programm")},
            {QT_TRANSLATE_NOOP("Cli", "--genus G"), QT_TRANSLATE_NOOP("Cli", "die Gattung")},
            {QT_TRANSLATE_NOOP("Cli", "--species S"),
             QT_TRANSLATE_NOOP("Cli", "die Art; im Namen, wenn nicht leer")},
            {QT_TRANSLATE_NOOP("Cli", "--locality L"),
             QT_TRANSLATE_NOOP("Cli", "der Fundort; im Namen, wenn nicht leer")},
            {QT_TRANSLATE_NOOP("Cli", "--size Z"),
             QT_TRANSLATE_NOOP("Cli", "die Größe; im Namen, wenn nicht leer")}} +
        kExportHelp,
    .output = QT_TRANSLATE_NOOP(
        "Cli", "der Pfad der gespeicherten Datei VERZ/A_G_[S_][L_][Z_]N.jpg mit der ersten "
               "freien Nummer N ab 0; eine vorhandene Datei wird nie ersetzt. Alias, Copyright "
               "und \"G S, L, Z\" stehen auch in den Metadaten der Datei; danach eine Zeile je "
               "eingezeichnetem Maßstab wie bei export. Ein Namensteil "
               "mit Verzeichnistrennzeichen, \"..\" oder einem in Dateinamen unzulässigen "
               "Zeichen wird abgelehnt (Code 3), ebenso eine unerreichbare Größengrenze."),
    .flags = {kFullDecode, kSteps},
    .values = kExportOptions + QStringList{QStringLiteral("outdir"), QStringLiteral("alias"),
                                           QStringLiteral("genus"), QStringLiteral("species"),
                                           QStringLiteral("locality"), QStringLiteral("size")},
    .required = {QStringLiteral("edge"), QStringLiteral("limit"), QStringLiteral("outdir"),
                 QStringLiteral("alias"), QStringLiteral("genus")},
    // As in the program, whose alias setting may be empty: the name then
    // begins with "_".
    .mayBeEmpty = {QStringLiteral("alias")},
    .positional = QT_TRANSLATE_NOOP("Cli", "DATEI")};

namespace {

// The export options both commands take; nothing after a usage error (told on err).
std::optional<ExportParams> exportParams(const CliArgs& args, const CliSyntax& syntax,
                                         QTextStream& err) {
    // Each option is parsed only if the one before it succeeded, so a bad --edge gives a single
    // complaint on err instead of three. Edge must be at least 1, and limit and anchor at least 0.
    // Anchor falls back to 0 when it is not given.
    constexpr int kMax = std::numeric_limits<int>::max();
    const auto edge = intOption(args, syntax, QStringLiteral("edge"), 1, kMax, err);
    const auto limit =
        edge ? intOption(args, syntax, QStringLiteral("limit"), 0, kMax, err) : std::nullopt;
    const auto anchor =
        limit ? intOption(args, syntax, QStringLiteral("anchor"), 0, kMax, err, 0) : std::nullopt;
    if (!edge || !limit || !anchor)
        return std::nullopt;
    ExportParams params;
    params.edge = *edge;
    params.limitKb = *limit;
    params.anchorX = *anchor;
    params.copyright = args.value(QStringLiteral("copyright"));
    // With --steps the five-step search is used; otherwise the search looks for the highest
    // quality that fits.
    params.search = args.has(kSteps) ? QualitySearch::Steps : QualitySearch::Best;
    return params;
}

// A copyright line that cannot be stored is refused before anything is read
// or encoded.
Status checkCopyright(const ExportParams& params) {
    // A non-empty problem text turns into a refusal before the file is touched.
    if (const QString problem = imaging::copyrightProblem(params.copyright); !problem.isEmpty())
        return refusal(problem);
    return Status::success();
}

// The export shared by both commands: probe and decode the file and render
// the export in memory, with the owner's data in the file.
Result<RenderedExport> renderFile(const QString& file, ExportParams params,
                                  const imaging::OwnerData& owner, bool fullDecode) {
    // Read once: the probe and the decoding work on the same bytes.
    const auto read = imaging::readPictureFile(file);
    if (!read.ok())
        return read.error(); // names the file
    const imaging::ProbeInfo* info = &read->info;
    // A picture the save stored is stamped already, and its bars drawn.
    if (info->exportMark)
        params.copyright.clear();
    else
        params.scales = imaging::readScales(read->bytes, info->width, info->height);
    // The program reduces the picture it already holds in memory; here it has
    // to be read first, and most of that time goes into decoding pixels that
    // the reduction throws away. libjpeg's DCT scaling decodes straight to the
    // smallest size that still covers the reduced size (--full-decode: no).
    imaging::DecodeOptions decodeOptions;
    // For example, 4000 x 3000 at edge 640 reduces to 640 x 480, so decoding needs at least 480 on
    // the shorter side. A picture already within the edge is decoded at full size.
    const Reduction reduction = reductionFor(info->width, info->height, params.edge);
    if (reduction.reduce && !fullDecode)
        decodeOptions.minEdge = std::min(reduction.width, reduction.height);
    const auto picture = imaging::decodePictureFile(*read, decodeOptions);
    if (!picture.ok())
        return picture.error(); // names the file
    // The probed size, not the decoded one, drives the reduction and the stamp position, so a
    // picture decoded smaller still reaches the same output size as a full decode.
    auto made = renderExport(*picture, info->width, info->height, params);
    // Owner data are added only to a successful render; a failed render passes its error on
    // unchanged.
    auto rendered = made.ok() ? withOwnerData(std::move(made).value(), owner, params) : made;
    // Rendering errors get the file name put in front; the read and decode errors above already
    // carry it.
    if (!rendered.ok())
        return Error{file + QStringLiteral(": ") + rendered.message()};
    // The two outcomes that write nothing become errors here. An empty picture names the file, and
    // an unreachable limit becomes a refusal that states the smallest size reached. Only a written
    // export gets back to the callers.
    switch (rendered->outcome.kind) {
    case ExportOutcome::Kind::NoPicture:
        return Error{file + QStringLiteral(": ") + imaging::kEmptyImageMessage};
    case ExportOutcome::Kind::LimitUnreachable:
        return refusal(limitUnreachableMessage(params.limitKb, rendered->outcome));
    default: return rendered;
    }
}

} // namespace

int runExportCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const CliArgs parsed = parseCli(args, kExportSyntax, out, err);
    // A stop set by parseCli ends the command with its own exit code, before any option is
    // converted.
    if (parsed.stop)
        return exitStatus(*parsed.stop);
    const auto params = exportParams(parsed, kExportSyntax, err);
    if (!params)
        return exitStatus(ExitCode::Usage);
    if (const Status copyright = checkCopyright(*params); !copyright)
        return cliFailure(copyright, err);
    // The copyright goes into the file also when the picture is stamped already.
    const imaging::OwnerData owner{params->copyright, {}, {}};
    const auto rendered =
        renderFile(parsed.positional.first(), *params, owner, parsed.has(kFullDecode));
    if (!rendered.ok())
        return cliFailure(rendered, err);
    const QString target = parsed.value(QStringLiteral("out"));
    // A failed write goes out through cliFailure, and no result line is printed.
    if (const Status written = writeFileAtomically(target, rendered->jpeg); !written.ok())
        return cliFailure(written, err);
    const ExportOutcome& outcome = rendered->outcome;
    // The output is one line such as "640x480 87 81234", followed by one line for each scale bar
    // drawn.
    out << outcome.width << 'x' << outcome.height << ' ' << outcome.quality << ' ' << outcome.bytes
        << Qt::endl;
    for (const ScaleBar& bar : outcome.bars)
        out << scaleBarLine(bar) << Qt::endl;
    return exitStatus(ExitCode::Done);
}

// The name parts are checked before the file is read, so a name that would be refused costs no
// decoding. The rest follows export, except that the owner data also hold the alias and the
// specimen line.
int runSaveCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const CliArgs parsed = parseCli(args, kSaveSyntax, out, err);
    if (parsed.stop)
        return exitStatus(*parsed.stop);
    const QString alias = parsed.value(QStringLiteral("alias"));
    const SpecimenData data{
        parsed.value(QStringLiteral("genus")), parsed.value(QStringLiteral("species")),
        parsed.value(QStringLiteral("locality")), parsed.value(QStringLiteral("size"))};
    // A refused name part leaves through cliFailure before the export options are even converted.
    if (const Status checked = checkSaveName(alias, data); !checked)
        return cliFailure(checked, err);

    const auto params = exportParams(parsed, kSaveSyntax, err);
    if (!params)
        return exitStatus(ExitCode::Usage);
    if (const Status copyright = checkCopyright(*params); !copyright)
        return cliFailure(copyright, err);
    const imaging::OwnerData owner{params->copyright, alias, specimenLine(data)};
    const auto rendered =
        renderFile(parsed.positional.first(), *params, owner, parsed.has(kFullDecode));
    if (!rendered.ok())
        return cliFailure(rendered, err);

    // The stored path comes from storeUnderFreeName, given the output directory, the alias and the
    // middle of the name built from the specimen data.
    const auto stored = storeUnderFreeName(
        rendered->jpeg, withTrailingDelimiter(parsed.value(QStringLiteral("outdir"))), alias,
        nameMiddle(data));
    if (!stored.ok())
        return cliFailure(stored, err);
    // Save prints the stored path in place of export's size line, then the same scale bar lines.
    out << stored.value() << Qt::endl;
    for (const ScaleBar& bar : rendered->outcome.bars)
        out << scaleBarLine(bar) << Qt::endl;
    return exitStatus(ExitCode::Done);
}

} // namespace triptona::output
