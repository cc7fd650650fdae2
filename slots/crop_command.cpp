#include "crop_command.h"

#include "crop.h"

namespace triptona::subimages {

namespace {
void usage(QTextStream& err) {
    err << "Aufruf: triptona-cli crop DATEI --rect L,T,R,B --out ZIEL.jpg\n"
           "  schneidet das Rechteck (Bildpunkte, rechts und unten ausschließlich) aus DATEI\n"
           "  und schreibt es wie ein gespeichertes Teilbild (JPEG-Qualität 100)\n";
}
} // namespace

int runCropCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    QString file, rectText, outPath;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == QLatin1String("--rect") || a == QLatin1String("--out")) && i + 1 < args.size()) {
            (a == QLatin1String("--rect") ? rectText : outPath) = args[++i];
        } else if (a == QLatin1String("-h") || a == QLatin1String("--help")) {
            usage(out);
            return 0;
        } else if (!a.startsWith(QLatin1String("--")) && file.isEmpty()) {
            file = a;
        } else {
            usage(err);
            return 2;
        }
    }
    if (file.isEmpty() || rectText.isEmpty() || outPath.isEmpty()) {
        usage(err);
        return 2;
    }
    const auto rect = parseRectText(rectText);
    if (!rect) {
        err << "--rect braucht vier ganze Zahlen L,T,R,B\n";
        return 2;
    }
    auto picture = imaging::decode(file);
    if (!picture.ok()) {
        err << file << ": " << picture.message() << "\n";
        return 1;
    }
    auto part = cropPicture(*picture, *rect);
    if (!part) {
        err << "Das Rechteck liegt außerhalb des Bildes (" << picture->width() << "x"
            << picture->height() << ")\n";
        return 1;
    }
    if (!part->ok()) {
        err << part->message() << "\n";
        return 1;
    }
    const Status written = writeSlotJpeg(part->value(), outPath);
    if (!written.ok()) {
        err << written.message() << "\n"; // names the file and the reason
        return 1;
    }
    out << outPath << ": " << part->value().width() << "x" << part->value().height() << "\n";
    return 0;
}

} // namespace triptona::subimages
