// triptona-export-bench FILE [RUNS]: the export as the program runs it, from
// the combined picture already in memory (decoded once, untimed): reduce to
// 640, stamp, find the quality for 120 kB, add the owner's data as the save
// does, write once. Prints the median and
// the fastest wall time in milliseconds and the result.

#include "output/exportinput.h"

#include "imaging/imaging.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <vector>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // text drawing needs fonts
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        err << "usage: triptona-export-bench FILE [RUNS]\n";
        return 1;
    }
    const int runs = args.size() > 2 ? std::max(1, args[2].toInt()) : 9;
    using namespace triptona;
    const auto info = imaging::probe(args[1]);
    const auto picture = imaging::decode(args[1]);
    if (!info.ok() || !picture.ok()) {
        err << args[1] << ": " << (info.ok() ? picture.message() : info.message()) << "\n";
        return 2;
    }
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("komplett.jpg"));
    output::ExportParams params;
    params.edge = 640;
    params.limitKb = 120;
    params.copyright = QStringLiteral("(c) Mia Petrovia");
    params.anchorX = info->width / 3;

    const imaging::OwnerData owner{params.copyright, QStringLiteral("Mia"),
                                   QStringLiteral("Ammonit, Steinbruch")};

    std::vector<double> ms;
    output::ExportOutcome last;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const auto outcome = output::exportPicture({*picture, info->width, info->height, params},
                                                   target, nullptr, owner);
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!outcome.ok()) {
            err << outcome.message() << "\n";
            return 2;
        }
        last = outcome->outcome;
    }
    std::sort(ms.begin(), ms.end());
    out << "export from memory " << info->width << 'x' << info->height << " -> " << last.width
        << 'x' << last.height << " q" << last.quality << ' ' << last.bytes << " bytes: median "
        << QString::number(ms[ms.size() / 2], 'f', 1) << " ms, fastest "
        << QString::number(ms.front(), 'f', 1) << " ms\n";
    return 0;
}
