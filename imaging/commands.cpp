/*
 * Implements the probe and decode command-line commands. Their CliSyntax tables drive parseCli and
 * the help text. probe reads only headers and keeps going after a file fails. decode reads a
 * picture, writes it as JPEG at the given quality, then probes the written file and prints what it
 * finds.
 */
#include "imaging/commands.h"

#include "imaging/imaging.h"

#include "core/cli.h"

namespace triptona::imaging {

namespace {

// Prints "WIDTHxHEIGHT BYTES PATH", e.g. "4032x3024 2345678 a.jpg". An indented profile line
// follows only when profileText is not empty, which rules out pictures without a profile.
void printProbe(QTextStream& out, const ProbeInfo& info, const QString& path) {
    out << info.width << 'x' << info.height << ' ' << info.bytes << ' ' << path << '\n';
    if (const QString profile = profileText(info.profile); !profile.isEmpty())
        out << "  " << profile << '\n';
}

} // namespace

// manyPositional lets one call name several files.
const CliSyntax kProbeSyntax{
    .synopsis = QT_TRANSLATE_NOOP("Cli", "probe DATEI..."),
    .summary = QT_TRANSLATE_NOOP(
        "Cli", "Liest Breite, Höhe, Dateigröße und Farbprofil aus dem Kopf von Fotos"),
    .help = {{QT_TRANSLATE_NOOP("Cli", "DATEI..."),
              QT_TRANSLATE_NOOP("Cli", "ein oder mehrere Fotos (JPEG, HEIC, TIFF oder PNG); die "
                                       "Bildpunkte werden nicht dekodiert")}},
    .output = QT_TRANSLATE_NOOP(
        "Cli",
        "je Datei eine Zeile BREITExHÖHE BYTES DATEI (Breite und Höhe so, wie das Bild "
        "gezeigt wird, also nach der Drehung aus den EXIF-Daten). Trägt eine Datei ein "
        "Farbprofil, folgt eine eingerückte Zeile mit seinem Namen und damit, ob die Farben "
        "in sRGB umgerechnet werden. Eine unlesbare Datei "
        "wird auf der Fehlerausgabe gemeldet; die übrigen werden trotzdem gelesen (Code 1)."),
    .positional = QT_TRANSLATE_NOOP("Cli", "DATEI"),
    .manyPositional = true};

// values names the options that take an argument; --out must be given.
const CliSyntax kDecodeSyntax{
    .synopsis = QT_TRANSLATE_NOOP("Cli", "decode DATEI --out ZIEL.jpg [--quality Q]"),
    .summary = QT_TRANSLATE_NOOP("Cli", "Dekodiert ein Bild und schreibt es wieder als JPEG-Datei"),
    .help = {{QT_TRANSLATE_NOOP("Cli", "DATEI"),
              QT_TRANSLATE_NOOP("Cli", "das Foto (JPEG, HEIC, TIFF oder PNG)")},
             {QT_TRANSLATE_NOOP("Cli", "--out ZIEL.jpg"),
              QT_TRANSLATE_NOOP(
                  "Cli", "die JPEG-Datei, die geschrieben wird (eine vorhandene wird ersetzt)")},
             {QT_TRANSLATE_NOOP("Cli", "--quality Q"),
              QT_TRANSLATE_NOOP("Cli", "JPEG-Qualität von 1 bis 100; ohne Angabe 100")}},
    .output = QT_TRANSLATE_NOOP("Cli", "BREITExHÖHE BYTES ZIEL.jpg der geschriebenen Datei"),
    .values = {QStringLiteral("out"), QStringLiteral("quality")},
    .required = {QStringLiteral("out")},
    .positional = QT_TRANSLATE_NOOP("Cli", "DATEI")};

int runProbeCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const CliArgs parsed = parseCli(args, kProbeSyntax, out, err);
    // When parseCli sets stop, its code is returned and no file is read.
    if (parsed.stop)
        return exitStatus(*parsed.stop);
    ExitCode status = ExitCode::Done;
    for (const QString& path : parsed.positional) {
        const Result<ProbeInfo> info = probe(path);
        if (info.ok()) {
            printProbe(out, *info, path);
        } else {
            // Flushing out first keeps the lines already printed ahead of the error message.
            out.flush();
            // The exit status is that of the last failure; the remaining files are still probed.
            status = static_cast<ExitCode>(cliFailure(info.error(), err));
        }
    }
    return exitStatus(status);
}

int runDecodeCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const CliArgs parsed = parseCli(args, kDecodeSyntax, out, err);
    if (parsed.stop)
        return exitStatus(*parsed.stop);
    // The value must lie between 1 and 100; 100 is used when --quality is absent. An out-of-range
    // or unreadable value ends with Usage.
    const std::optional<int> quality =
        intOption(parsed, kDecodeSyntax, QStringLiteral("quality"), 1, 100, err, 100);
    if (!quality)
        return exitStatus(ExitCode::Usage);
    const QString input = parsed.positional.first();
    const QString output = parsed.value(QStringLiteral("out"));
    const Result<Picture> picture = decode(input);
    if (!picture.ok())
        return cliFailure(picture.error(), err);
    EncodeOptions options;
    options.quality = *quality;
    const Status written = encodeToFile(*picture, output, options);
    if (!written.ok())
        return cliFailure(written, err);
    // Probing the written file makes the printed size and dimensions those of the JPEG actually on
    // disk.
    const Result<ProbeInfo> info = probe(output);
    if (!info.ok())
        return cliFailure(info.error(), err);
    printProbe(out, *info, output);
    return exitStatus(ExitCode::Done);
}

} // namespace triptona::imaging
