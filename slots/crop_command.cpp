#include "crop_command.h"

#include "crop.h"

#include "core/cli.h"

namespace triptona::subimages {

const CliSyntax kCropSyntax{
    .synopsis = QStringLiteral("crop DATEI --rect L,T,R,B --out ZIEL.jpg"),
    .details = QStringLiteral(
        "  schneidet das Rechteck (Bildpunkte, rechts und unten ausschließlich) aus DATEI\n"
        "  und schreibt es wie ein gespeichertes Teilbild (JPEG-Qualität 100)"),
    .values = {QStringLiteral("rect"), QStringLiteral("out")},
    .required = {QStringLiteral("rect"), QStringLiteral("out")},
    .positional = QStringLiteral("DATEI")};

int runCropCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const CliArgs parsed = parseCli(args, kCropSyntax, out, err);
    if (parsed.stop)
        return exitStatus(*parsed.stop);
    const QString file = parsed.positional.first();
    const QString outPath = parsed.value(QStringLiteral("out"));
    const auto rect = parseRectText(parsed.value(QStringLiteral("rect")));
    if (!rect)
        return usageError(kCropSyntax, QStringLiteral("--rect braucht vier ganze Zahlen L,T,R,B"),
                          err);
    auto picture = imaging::decode(file);
    if (!picture.ok()) {
        err << file << ": " << picture.message() << "\n";
        return exitStatus(ExitCode::Failed);
    }
    auto part = cropPicture(*picture, *rect);
    if (!part) {
        err << "Das Rechteck liegt außerhalb des Bildes (" << picture->width() << "x"
            << picture->height() << ")\n";
        return exitStatus(ExitCode::Refused);
    }
    if (!part->ok()) {
        err << part->message() << "\n";
        return exitStatus(ExitCode::Failed);
    }
    const Status written = writeSlotJpeg(part->value(), outPath);
    if (!written.ok()) {
        err << written.message() << "\n"; // names the file and the reason
        return exitStatus(ExitCode::Failed);
    }
    out << outPath << ": " << part->value().width() << "x" << part->value().height() << "\n";
    return exitStatus(ExitCode::Done);
}

} // namespace triptona::subimages
