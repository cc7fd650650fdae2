// triptona-forecast-bench [RUNS]: the save's forecast on a 20-megapixel
// combined picture, as the combined page runs it after each change of the
// output settings. Prints the latency from the change to the forecast line
// (median and worst of RUNS changes, default 20) and the longest stall of the
// user-interface thread meanwhile, measured by a 1 ms timer.

#include "output/forecast.h"

#include "imaging/imaging.h"

#include "stats.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace triptona;
using bench::median;

namespace {

// A photo-like 5472 x 3648 picture: gradients, fine stripes and grain, so
// that the quality search has work to do at every size limit.
imaging::Picture twentyMegapixels() {
    const int w = 5472;
    const int h = 3648;
    QImage image(w, h, QImage::Format_RGB32);
    // Patches of 12 pixels in random shades: detail that survives the reduction.
    const int patch = 12;
    std::vector<int> shades(std::size_t((w / patch + 1) * (h / patch + 1)));
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed;
    };
    for (int& shade : shades)
        shade = int(next() >> 25) - 64;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int grain = int(next() >> 28) - 8;
            const int shade = shades[std::size_t((y / patch) * (w / patch + 1) + x / patch)];
            const int stripes = int(20 * std::sin(x * 0.05 + y * 0.013));
            const int r = std::clamp(60 + x * 150 / w + shade + stripes + grain, 0, 255);
            const int g = std::clamp(90 + y * 120 / h + shade / 2 - stripes / 2 + grain, 0, 255);
            const int b = std::clamp(140 - shade + stripes + grain, 0, 255);
            line[x] = qRgb(r, g, b);
        }
    }
    return imaging::Picture::fromImage(image);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the stamp needs fonts
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 20;

    QTemporaryDir dir;
    const QString combinedFile = dir.filePath(QStringLiteral("komplett.jpg"));
    const imaging::Picture picture = twentyMegapixels();
    if (const Status written = imaging::encodeToFile(picture, combinedFile, {.quality = 90});
        !written.ok()) {
        out << written.message() << "\n";
        return 2;
    }

    // The settings a change switches to: both output widths, every size limit,
    // two copyright lines.
    struct Choice {
        int edge;
        int limitKb;
        const char* copyright;
    };
    const Choice choices[] = {{640, 80, "(c) Mia"},    {640, 120, "(c) Mia"},
                              {640, 200, "(c) Mia"},   {640, 0, "(c) Mia"},
                              {525, 80, "(c) Mia P"},  {525, 120, "(c) Mia P"},
                              {525, 200, "(c) Mia P"}, {525, 0, "(c) Mia P"}};
    int current = 0;
    QString line;
    output::ExportForecaster forecaster(
        [&]() -> std::optional<output::ExportInput> {
            // As the window does: the combined file's header read on this thread.
            const auto info = imaging::probe(combinedFile);
            if (!info.ok())
                return std::nullopt;
            const Choice& c = choices[current % std::size(choices)];
            output::ExportInput input;
            input.picture = picture;
            input.probedWidth = info->width;
            input.probedHeight = info->height;
            input.params.edge = c.edge;
            input.params.limitKb = c.limitKb;
            input.params.copyright = QString::fromUtf8(c.copyright);
            input.params.anchorX = info->width / 3;
            return input;
        },
        [&](const QString& text) { line = text; });

    // The interface thread's stalls: gaps between ticks of a 1 ms timer.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = clock.nsecsElapsed();
    double longestGapMs = 0;
    bool measuring = false;
    QTimer ticker;
    ticker.setInterval(1);
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (measuring)
            longestGapMs = std::max(longestGapMs, double(now - lastTick) / 1e6);
        lastTick = now;
    });
    ticker.start();

    auto waitForForecast = [&] {
        while (forecaster.computing() || !forecaster.current())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    // Once untimed: fonts and the thread pool's thread are set up.
    forecaster.refresh();
    waitForForecast();

    std::vector<double> latencies;
    measuring = true;
    lastTick = clock.nsecsElapsed();
    for (int i = 0; i < runs; ++i) {
        ++current;
        const qint64 start = clock.nsecsElapsed();
        forecaster.refresh();
        waitForForecast();
        latencies.push_back(double(clock.nsecsElapsed() - start) / 1e6);
    }
    // Bursts: a second change while the first one's forecast runs.
    std::vector<double> burstLatencies;
    for (int i = 0; i < std::max(1, runs / 4); ++i) {
        ++current;
        forecaster.refresh();
        QCoreApplication::processEvents(); // the first forecast starts
        ++current;
        const qint64 start = clock.nsecsElapsed();
        forecaster.refresh();
        waitForForecast();
        burstLatencies.push_back(double(clock.nsecsElapsed() - start) / 1e6);
    }
    measuring = false;

    out << "forecast on " << picture.width() << 'x' << picture.height() << " ("
        << QString::number(double(picture.width()) * picture.height() / 1e6, 'f', 1) << " MP), "
        << runs << " changes: latency median " << QString::number(median(latencies), 'f', 1)
        << " ms, worst "
        << QString::number(*std::max_element(latencies.begin(), latencies.end()), 'f', 1) << " ms\n"
        << "second change while the first is computed: median "
        << QString::number(median(burstLatencies), 'f', 1) << " ms, worst "
        << QString::number(*std::max_element(burstLatencies.begin(), burstLatencies.end()), 'f', 1)
        << " ms\n"
        << "longest stall of the interface thread while forecasting: "
        << QString::number(longestGapMs, 'f', 1) << " ms\n"
        << "last line: " << line << "\n";
    return 0;
}
