/*
 * Sets or removes the scale of one sub-picture file from the command line. The arguments are
 * parsed against kCalibrateSyntax, and exactly one of --px-per-mm and --remove is required. The
 * file is read, and its bytes are tagged with a single scale whose area is the whole picture. The
 * result is written back to the same path, and one result line is printed. Each failure returns an
 * exit status and leaves the printing undone.
 */
#include "calibrate_command.h"

#include "crop.h"

#include "core/scale.h"
#include "imaging/metadata.h"
#include "imaging/picture_file.h"

#include <QCoreApplication>

#include <optional>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Views)
};

} // namespace

namespace triptona::subimages {

namespace {

const QString kPxPerMm = QStringLiteral("px-per-mm");
const QString kRemove = QStringLiteral("remove");
// Empty when the text is no decimal or lies outside kCalibrationRange, so the caller gives one
// usage error for both cases.
std::optional<double> parsePixelsPerMm(const QString& text) {
    const std::optional<double> value = parseDecimal(text);
    if (!value || !kCalibrationRange.contains(*value))
        return std::nullopt;
    return value;
}

} // namespace

const CliSyntax kCalibrateSyntax{
    .synopsis = QT_TRANSLATE_NOOP("Cli", "calibrate DATEI --px-per-mm X | --remove"),
    .summary =
        QT_TRANSLATE_NOOP("Cli", "Legt den Maßstab eines Teilbilds fest wie \"Maßstab festlegen\""),
    .help = {{QT_TRANSLATE_NOOP("Cli", "DATEI"),
              QT_TRANSLATE_NOOP("Cli", "das Teilbild (JPEG); es wird ersetzt")},
             {QT_TRANSLATE_NOOP("Cli", "--px-per-mm X"),
              QT_TRANSLATE_NOOP("Cli", "wie viele Bildpunkte einen Millimeter ausmachen (0,01 bis "
                                       "10000, Komma oder Punkt)")},
             {QT_TRANSLATE_NOOP("Cli", "--remove"),
              QT_TRANSLATE_NOOP("Cli", "entfernt den Maßstab")}},
    .output = QT_TRANSLATE_NOOP("Cli",
                                "DATEI: X Pixel/mm, oder DATEI: ohne Maßstab. Das Bild selbst "
                                "bleibt unverändert; der Maßstab steht in seinen Metadaten (XMP)."),
    .flags = {kRemove},
    .values = {kPxPerMm},
    .positional = QT_TRANSLATE_NOOP("Cli", "DATEI")};

int runCalibrateCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const CliArgs parsed = parseCli(args, kCalibrateSyntax, out, err);
    // When the parser has already ended the run, its status is returned before the file is
    // touched.
    if (parsed.stop)
        return exitStatus(*parsed.stop);
    const bool remove = parsed.has(kRemove);
    // The equality catches both wrong uses: neither option given (false == false) and both given
    // (true == true).
    if (remove == parsed.has(kPxPerMm))
        return usageError(kCalibrateSyntax,
                          Text::tr("entweder --px-per-mm X oder --remove angeben"), err);
    // With --remove this stays 0, and that 0 is what withScales receives as the whole picture's
    // scale.
    double pxPerMm = 0;
    if (!remove) {
        const auto given = parsePixelsPerMm(parsed.value(kPxPerMm));
        if (!given)
            return usageError(kCalibrateSyntax,
                              Text::tr("--px-per-mm braucht eine Zahl von %1 bis %2")
                                  .arg(millimetreText(kCalibrationRange.least),
                                       millimetreText(kCalibrationRange.most)),
                              err);
        pxPerMm = *given;
    }
    const QString file = parsed.positional.first();
    const auto read = imaging::readPictureFile(file);
    if (!read.ok())
        return cliFailure(read.error(), err); // names the file
    // The rectangle comes from the file's header size, so the one scale covers every pixel.
    const QRect whole(0, 0, read->info.width, read->info.height);
    auto tagged = imaging::withScales(read->bytes, {{whole, pxPerMm}});
    if (!tagged.ok())
        return cliFailure(Error{file + QStringLiteral(": ") + tagged.message()}, err);
    if (const Status written = writeFileAtomically(file, *tagged); !written.ok())
        return cliFailure(written, err);
    if (remove)
        out << Text::tr("%1: ohne Maßstab").arg(file) << Qt::endl;
    else
        out << file << QStringLiteral(": ") << millimetreText(pxPerMm)
            << QStringLiteral(" Pixel/mm") << Qt::endl;
    return exitStatus(ExitCode::Done);
}

} // namespace triptona::subimages
