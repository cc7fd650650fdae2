/*
 * Runs the crop subcommand: parses the words against kCropSyntax, reads the photo's file once,
 * decodes it, cuts the rectangle with cropPicture, then writes the part with writeSlotJpeg and
 * prints its path and size. The scale is read from the same bytes that were decoded, so the part
 * carries the source's calibration. Each failing step returns at once through usageError or
 * cliFailure, so nothing is written unless the decode and the crop succeeded.
 */
#include "crop_command.h"

#include "crop.h"

#include "core/cli.h"
#include "imaging/picture_file.h"
#include <QCoreApplication>

namespace {

// Gives tr() the context "Views", the same one crop.cpp uses for its messages.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(Views)
};

} // namespace

namespace triptona::subimages {

// Both options take a value and both are required; the photo comes as the one positional word.
const CliSyntax kCropSyntax{
    .synopsis = QT_TRANSLATE_NOOP("Cli", "crop DATEI --rect L,T,R,B --out ZIEL.jpg"),
    .summary = QT_TRANSLATE_NOOP(
        "Cli", "Schneidet ein Rechteck aus einem Bild wie \"Ausschnitt speichern\""),
    .help = {{QT_TRANSLATE_NOOP("Cli", "DATEI"),
              QT_TRANSLATE_NOOP("Cli", "das Foto (JPEG, HEIC, TIFF oder PNG)")},
             {QT_TRANSLATE_NOOP("Cli", "--rect L,T,R,B"),
              QT_TRANSLATE_NOOP("Cli",
                                "das Rechteck in Bildpunkten: links, oben, rechts, unten; "
                                "rechts und unten ausschließlich, 0,0 ist die linke obere Ecke")},
             {QT_TRANSLATE_NOOP("Cli", "--out ZIEL.jpg"),
              QT_TRANSLATE_NOOP("Cli", "das Teilbild, das geschrieben wird (JPEG-Qualität 100; "
                                       "eine vorhandene Datei wird ersetzt)")}},
    .output = QT_TRANSLATE_NOOP("Cli",
                                "ZIEL.jpg: BREITExHÖHE des Teilbilds. Ein Rechteck, das nicht ganz "
                                "im Bild liegt, wird abgelehnt (Code 3)."),
    .values = {QStringLiteral("rect"), QStringLiteral("out")},
    .required = {QStringLiteral("rect"), QStringLiteral("out")},
    .positional = QT_TRANSLATE_NOOP("Cli", "DATEI")};

int runCropCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const CliArgs parsed = parseCli(args, kCropSyntax, out, err);
    // When parseCli sets stop, the command ends with that code before any file is read.
    if (parsed.stop)
        return exitStatus(*parsed.stop);
    const QString file = parsed.positional.first();
    const QString outPath = parsed.value(QStringLiteral("out"));
    // Example: "10,20,110,70" gives corners 10,20 and 110,70 with width 100 and height 50; corners
    // given in reverse order are left for cropPicture to order.
    const auto rect = parseRectText(parsed.value(QStringLiteral("rect")));
    if (!rect)
        return usageError(kCropSyntax, Text::tr("--rect braucht vier ganze Zahlen L,T,R,B"), err);
    // One read: the decode and slotCalibration both use read's bytes and probed size.
    const auto read = imaging::readPictureFile(file);
    if (!read.ok())
        return cliFailure(read.error(), err); // names the file
    auto picture = imaging::decodePictureFile(*read);
    if (!picture.ok())
        return cliFailure(picture.error(), err); // names the file
    // A rectangle that covers no pixel is refused here; the help text gives code 3 for that case.
    const auto part = cropPicture(*picture, *rect);
    if (!part.ok())
        return cliFailure(part, err);
    // A crop at full resolution keeps the picture's scale.
    const double calibration = slotCalibration(read->bytes, read->info.width, read->info.height);
    // A file without a calibration yields 0, which is passed on as is.
    const Status written = writeSlotJpeg(*part, outPath, calibration);
    if (!written.ok())
        return cliFailure(written, err); // names the file and the reason
    // The part's own size, e.g. "out.jpg: 100x50", which is smaller than the asked rectangle where
    // it was clipped to the picture.
    out << outPath << ": " << part->width() << "x" << part->height() << "\n";
    return exitStatus(ExitCode::Done);
}

} // namespace triptona::subimages
