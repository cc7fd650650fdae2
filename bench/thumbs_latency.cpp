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
//
// With --jump (a large folder, cold cache only) it goes on as a user would:
//   first80/first  the first screenful 80 % / fully shown
//   jump80/jump    after Ctrl+End, the last screenful 80 % / fully shown
//   at1500         share of that screenful shown 1.5 s after Ctrl+End
//   maxgap         longest user-interface stall from fill() to "jump"
// then scrolls through the whole list a screenful every 20 ms to its end (--all: and waits for
// every thumbnail), and reports
//   kept           most thumbnail pixmaps held at once
//   peak           the process's peak resident memory (VmHWM)
// --visible FILE writes the paths of the jumped-to screenful, one a line,
// for a peer tool to make the same thumbnails.
//   thumbs-latency DIR [--size 200] [--width W --height H] [--jump [--all] [--visible FILE]]
#include "browse/thumbnailloader.h"
#include "browse/widgets/thumbnailview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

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

// A 10 ms timer on the user-interface thread: from start() until pause(),
// the longest gap between two ticks (how long the thread was blocked) and the
// gaps over 50 ms. onTick, when given, runs at every tick until stop().
class StallWatch {
public:
    explicit StallWatch(std::function<void()> onTick = {}) : onTick_(std::move(onTick)) {
        ticker_.setTimerType(Qt::PreciseTimer);
        ticker_.setInterval(10);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { tick(); });
    }
    void start() {
        clock_.start();
        last_ = 0;
        measuring_ = true;
        ticker_.start();
    }
    void pause() { measuring_ = false; }
    void stop() { ticker_.stop(); }
    double elapsedMs() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }
    double maxGap() const { return maxGap_; }
    int over50() const { return over50_; }

private:
    void tick() {
        const qint64 now = clock_.nsecsElapsed();
        if (measuring_) {
            const double gap = static_cast<double>(now - last_) / 1e6;
            maxGap_ = std::max(maxGap_, gap);
            if (gap > 50)
                ++over50_;
        }
        last_ = now;
        if (onTick_)
            onTick_();
    }
    std::function<void()> onTick_;
    QTimer ticker_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    bool measuring_ = false;
    double maxGap_ = 0;
    int over50_ = 0;
};

// A 10 ms timer for ms milliseconds with nothing else to do.
Figures idle(int ms) {
    QEventLoop loop;
    StallWatch* self = nullptr;
    StallWatch watch([&] {
        if (self->elapsedMs() > ms)
            loop.quit();
    });
    self = &watch;
    watch.start();
    loop.exec();
    Figures f;
    f.maxGap = watch.maxGap();
    f.over50 = watch.over50();
    return f;
}

// The view as the program shows it: cells of edge px in a window of that size.
void showView(ThumbnailView& view, int edge, QSize window, const ThumbnailCache& cache) {
    view.setThumbnailCache(cache);
    view.setThumbnailEdge(edge);
    view.resize(window);
    view.show();
    QApplication::processEvents();
}

Figures measure(const QString& dir, int edge, QSize window, const ThumbnailCache& cache) {
    ThumbnailView view(QStringLiteral("thblist1"));
    showView(view, edge, window, cache);

    Figures f;
    QElapsedTimer clock;
    StallWatch watch;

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
    watch.start();
    if (f.count > 0)
        loop.exec();
    watch.stop();
    f.maxGap = watch.maxGap();
    f.over50 = watch.over50();
    f.uiCpu = threadCpuMs() - cpuStart;
    return f;
}

// The process's peak resident memory in MB (Linux; -1 elsewhere).
double peakResidentMb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

// Share of the cells on screen whose thumbnail (or placeholder) has arrived.
double shownShare(const ThumbnailView& view) {
    const int first = view.firstVisibleRow();
    const int last = view.lastVisibleRow();
    if (last < first)
        return 0;
    int shown = 0;
    for (int r = first; r <= last; ++r)
        if (view.thumbnails().state(r) != ThumbnailState::Pending)
            ++shown;
    return static_cast<double>(shown) / (last - first + 1);
}

void pressKey(ThumbnailView& view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&view, &release);
}

struct FolderFigures {
    int count = 0, screen = 0, kept = 0;
    double list = 0, first80 = -1, first = -1, jump80 = -1, jump = -1, at1500 = -1;
    double maxGap = 0, peakMb = 0, tour = 0;
};

// Runs the event loop until done() holds or limitMs passed; returns the
// time done() first held, in ms since clock started, or -1.
template <class Done> double runUntil(const QElapsedTimer& clock, int limitMs, Done done) {
    QElapsedTimer wait;
    wait.start();
    while (!done()) {
        if (wait.elapsed() > limitMs)
            return -1;
        QEventLoop loop; // sleeps until an event or 5 ms, no busy waiting
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

FolderFigures measureFolder(const QString& dir, int edge, QSize window, const ThumbnailCache& cache,
                            bool waitForAll, const QString& visibleList) {
    ThumbnailView view(QStringLiteral("thblist1"));
    showView(view, edge, window, cache);

    FolderFigures f;
    QElapsedTimer clock;
    StallWatch watch([&] { f.kept = std::max(f.kept, view.thumbnails().keptThumbnails()); });

    clock.start();
    view.fill(dir);
    f.list = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    f.count = view.pictureCount();
    view.selectFirstPicture(); // as the program does after listing
    watch.start();
    f.first80 = runUntil(clock, 60000, [&] { return shownShare(view) >= 0.8; });
    f.first = runUntil(clock, 60000, [&] { return shownShare(view) >= 1.0; });

    view.setFocus();
    QElapsedTimer sinceJump;
    pressKey(view, Qt::Key_End, Qt::ControlModifier);
    sinceJump.start();
    QApplication::processEvents();
    f.screen = view.lastVisibleRow() - view.firstVisibleRow() + 1;
    QTimer::singleShot(1500, &view, [&] { f.at1500 = shownShare(view); });
    f.jump80 = runUntil(sinceJump, 60000, [&] { return shownShare(view) >= 0.8; });
    f.jump = runUntil(sinceJump, 60000, [&] { return shownShare(view) >= 1.0; });
    runUntil(sinceJump, 2000, [&] { return f.at1500 >= 0; });
    watch.pause();
    f.maxGap = watch.maxGap();

    if (!visibleList.isEmpty()) {
        QFile out(visibleList);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            for (int r = view.firstVisibleRow(); r <= view.lastVisibleRow(); ++r)
                out.write((view.filePath(view.thumbnails().nameAt(r)) + '\n').toUtf8());
    }

    // A fast scroll through the whole list, a screenful every 20 ms, as the
    // scroll bar moves it (Page Down stops short of the end at some heights).
    QScrollBar* bar = view.verticalScrollBar();
    QElapsedTimer tour;
    tour.start();
    bar->setValue(bar->minimum());
    runUntil(clock, 20, [] { return false; });
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + bar->pageStep());
        runUntil(clock, 20, [] { return false; });
    }
    runUntil(clock, 60000, [&] { return shownShare(view) >= 1.0; });
    if (waitForAll)
        runUntil(clock, 30 * 60000, [&] { return view.thumbnailsPending() == 0; });
    f.tour = static_cast<double>(tour.elapsed());
    watch.stop();
    f.kept = std::max(f.kept, view.thumbnails().keptThumbnails());
    f.peakMb = peakResidentMb();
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
    const auto value = [&](const char* name, int otherwise) {
        const int at = static_cast<int>(args.indexOf(QLatin1String(name)));
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : otherwise;
    };
    const QSize window(value("--width", 1000), value("--height", 640));
    std::printf("threads=%d edge=%d window=%dx%d\n",
                triptona::Executor::shared().budget().limit(triptona::Lane::Thumbnails), edge,
                window.width(), window.height());
    print("idle", idle(3000));
    if (args.contains(QStringLiteral("--jump"))) {
        const int listAt = static_cast<int>(args.indexOf(QStringLiteral("--visible")));
        const QString visible =
            listAt >= 0 && listAt + 1 < args.size() ? args.at(listAt + 1) : QString();
        const FolderFigures f = measureFolder(args.first(), edge, window, cache,
                                              args.contains(QStringLiteral("--all")), visible);
        std::printf("cold  pictures=%d screen=%d list=%.1fms first80=%.0fms first=%.0fms "
                    "jump80=%.0fms jump=%.0fms at1500=%.0f%% maxgap=%.1fms tour=%.1fs "
                    "kept=%d peak=%.0fMB\n",
                    f.count, f.screen, f.list, f.first80, f.first, f.jump80, f.jump, f.at1500 * 100,
                    f.maxGap, f.tour / 1000, f.kept, f.peakMb);
        return 0;
    }
    print("cold", measure(args.first(), edge, window, cache));
    print("warm", measure(args.first(), edge, window, cache));
    return 0;
}
