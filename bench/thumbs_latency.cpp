// Measures how the original-directory view behaves while its thumbnails
// arrive: opens a ThumbnailView on DIR (window 1000x640, cells of --size px),
// runs a 10 ms timer on the user-interface thread and reports
//   list     time the synchronous listing took (fill() returning)
//   first    time until every cell visible in the window had its thumbnail
//   all      time until the last thumbnail arrived
//   maxgap   the longest gap between two timer ticks after fill() returned,
//            i.e. the longest the user-interface thread was blocked
// once with an empty thumbnail cache (cold) and once more with the cache the
// first run filled (warm). The cache lives in a temporary folder. A first
// line "idle" runs the same timer for 3 s with nothing to do: the gaps the
// machine itself causes (other processes), to read the others against.
// "uicpu" is the CPU time the user-interface thread spent during the run.
//   thumbs-latency DIR [--size 200]
#include "browse/thumbnailloader.h"
#include "browse/thumbnailview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <ctime>

using namespace triptona::browse;

namespace {

struct Figures {
    double list = 0, first = -1, all = 0, maxGap = 0, uiCpu = 0;
    int count = 0, over50 = 0;
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A 10 ms timer for ms milliseconds with nothing else to do.
Figures idle(int ms) {
    Figures f;
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QEventLoop loop;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const double gap = static_cast<double>(now - last) / 1e6;
        f.maxGap = std::max(f.maxGap, gap);
        if (gap > 50)
            ++f.over50;
        last = now;
        if (now > qint64(ms) * 1000000)
            loop.quit();
    });
    ticker.start();
    loop.exec();
    return f;
}

Figures measure(const QString& dir, int edge, const ThumbnailCache& cache) {
    ThumbnailView view(QStringLiteral("thblist1"));
    view.setThumbnailCache(cache);
    view.setThumbnailEdge(edge);
    view.resize(1000, 640);
    view.show();
    QApplication::processEvents();

    Figures f;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    bool measuring = false;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(10);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (measuring) {
            const double gap = static_cast<double>(now - lastTick) / 1e6;
            f.maxGap = std::max(f.maxGap, gap);
            if (gap > 50)
                ++f.over50;
        }
        lastTick = now;
    });

    QEventLoop loop;
    int visibleLeft = -1;
    QObject::connect(&view, &ThumbnailView::thumbnailArrived, [&](int row) {
        if (visibleLeft > 0 &&
            view.visualRect(view.model()->index(row, 0)).intersects(view.viewport()->rect()) &&
            --visibleLeft == 0)
            f.first = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    });
    QObject::connect(&view, &ThumbnailView::thumbnailsFinished, [&] {
        f.all = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        loop.quit();
    });

    const double cpuStart = threadCpuMs();
    clock.start();
    view.fill(dir);
    f.list = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    f.count = view.pictureCount();
    visibleLeft = 0;
    for (int r = 0; r < f.count; ++r)
        if (view.visualRect(view.model()->index(r, 0)).intersects(view.viewport()->rect()))
            ++visibleLeft;
    lastTick = clock.nsecsElapsed();
    measuring = true;
    ticker.start();
    if (f.count > 0)
        loop.exec();
    ticker.stop();
    f.uiCpu = threadCpuMs() - cpuStart;
    return f;
}

void print(const char* label, const Figures& f) {
    std::printf("%-5s pictures=%d list=%.1fms first=%.0fms all=%.0fms maxgap=%.1fms "
                "gaps>50ms=%d uicpu=%.0fms\n",
                label, f.count, f.list, f.first, f.all, f.maxGap, f.over50, f.uiCpu);
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: thumbs-latency DIR [--size N]\n");
        return 2;
    }
    const int sizeAt = static_cast<int>(args.indexOf(QStringLiteral("--size")));
    const int edge = sizeAt >= 0 && sizeAt + 1 < args.size() ? args.at(sizeAt + 1).toInt() : 200;
    QTemporaryDir cacheHome;
    const ThumbnailCache cache(cacheHome.path() + QStringLiteral("/thumbnails"));
    std::printf("threads=%d edge=%d\n", thumbnailPool().maxThreadCount(), edge);
    print("idle", idle(3000));
    print("cold", measure(args.first(), edge, cache));
    print("warm", measure(args.first(), edge, cache));
    return 0;
}
