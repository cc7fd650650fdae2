#include "imaging/commands.h"

#include "imaging/imaging.h"

namespace triptona::imaging {

namespace {

void printProbe(QTextStream& out, const ProbeInfo& info, const QString& path) {
    out << info.width << 'x' << info.height << ' ' << info.bytes << ' ' << path << '\n';
}

} // namespace

int runProbeCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty()) {
        err << "Aufruf: triptona-cli probe DATEI...\n";
        return 2;
    }
    int status = 0;
    for (const QString& path : args) {
        const Result<ProbeInfo> info = probe(path);
        if (info.ok()) {
            printProbe(out, *info, path);
        } else {
            out.flush();
            err << info.message() << '\n';
            err.flush();
            status = 1;
        }
    }
    return status;
}

int runDecodeCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const QString usage =
        QStringLiteral("Aufruf: triptona-cli decode DATEI --out ZIEL.jpg [--quality Q]\n");
    QString input, output;
    int quality = 100;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--out") && i + 1 < args.size()) {
            output = args[++i];
        } else if (a == QLatin1String("--quality") && i + 1 < args.size()) {
            bool ok = false;
            quality = args[++i].toInt(&ok);
            if (!ok || quality < 1 || quality > 100) {
                err << "Qualität muss eine ganze Zahl von 1 bis 100 sein\n";
                return 2;
            }
        } else if (input.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            input = a;
        } else {
            err << usage;
            return 2;
        }
    }
    if (input.isEmpty() || output.isEmpty()) {
        err << usage;
        return 2;
    }
    const Result<Picture> picture = decode(input);
    if (!picture.ok()) {
        err << picture.message() << '\n';
        return 1;
    }
    EncodeOptions options;
    options.quality = quality;
    const Status written = encodeToFile(*picture, output, options);
    if (!written.ok()) {
        err << written.message() << '\n';
        return 1;
    }
    const Result<ProbeInfo> info = probe(output);
    if (!info.ok()) {
        err << info.message() << '\n';
        return 1;
    }
    printProbe(out, *info, output);
    return 0;
}

} // namespace triptona::imaging
