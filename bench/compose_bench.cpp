// triptona-compose-bench WORKERS RUNS LEFT MIDDLE RIGHT [--keep]: the parts of
// a row composition at one common height (the program's rule; with --keep at
// their own heights, as when the user keeps them) drawn into the canvas
// as the program draws them, with WORKERS workers, RUNS times. Prints the
// median and the fastest wall time in milliseconds and a checksum of the
// canvas, so that runs with different worker counts can be compared. Encoding
// the result is left out: it does not depend on the workers. Peak memory is
// measured from outside (one worker count per process).

#include "combine/layout.h"
#include "combine/part_drawing.h"
#include "imaging/imaging.h"
#include "imaging/picture_file.h"
#include "stats.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <vector>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    const QStringList args = app.arguments();
    if (args.size() != 6 && !(args.size() == 7 && args[6] == QLatin1String("--keep"))) {
        err << "usage: triptona-compose-bench WORKERS RUNS LEFT MIDDLE RIGHT [--keep]\n";
        return 1;
    }
    using namespace triptona;
    const int workers = std::max(1, args[1].toInt());
    const int runs = std::max(1, args[2].toInt());
    const std::array<QString, 3> files{args[3], args[4], args[5]};
    // Read once, as the program reads the slot files for a composition.
    combine::SlotSizes sizes;
    std::array<imaging::PictureFile, 3> read;
    for (std::size_t i = 0; i < files.size(); ++i) {
        auto file = imaging::readPictureFile(files[i]);
        if (!file.ok()) {
            err << file.message() << "\n";
            return 2;
        }
        read[i] = std::move(file).value();
        const imaging::ProbeInfo& info = read[i].info;
        sizes[i] = {true, info.width, info.height, info.plainJpeg};
    }
    const combine::Preflight p = combine::preflight(sizes, Arrangement::Row, 640);
    const bool equalise = args.size() == 6;
    const auto layout = combine::rowLayout(sizes, equalise, p.targetHeight);
    if (!layout.ok()) {
        err << layout.message() << "\n";
        return 2;
    }
    std::vector<double> ms;
    QByteArray checksum;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        imaging::Picture canvas =
            imaging::Picture::filled(layout->canvasWidth, layout->canvasHeight);
        const Status drawn = combine::drawParts(canvas, read, sizes, *layout, workers);
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        if (!drawn.ok()) {
            err << drawn.message() << "\n";
            return 2;
        }
        const QImage& image = canvas.image();
        checksum = QCryptographicHash::hash(QByteArrayView(image.constBits(), image.sizeInBytes()),
                                            QCryptographicHash::Sha1)
                       .toHex()
                       .left(12);
    }
    out << "workers " << workers << " canvas " << layout->canvasWidth << "x" << layout->canvasHeight
        << " median " << bench::median(ms) << " ms, fastest "
        << *std::min_element(ms.begin(), ms.end()) << " ms, pixels " << checksum << "\n";
    return 0;
}
