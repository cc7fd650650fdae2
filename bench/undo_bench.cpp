// Memory of the slot undo history: ten steps of one kind on a photo in a slot
// document, as the slot menus take them (quarter turns, crops of 95 percent,
// turns by one degree), without a budget and with the program's 400 MB. Prints one
// "kind_name=value" line per figure for bench/rows/45-undo.sh: the steps
// kept, the bytes the history counts (MB) and the growth of the process's
// resident memory over the ten steps (MB, Linux only; -1 elsewhere).
//
//   undo_bench PHOTO          a photo file
//   undo_bench WxH            a generated picture of that size
#include "slots/slot_document.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <cstdio>
#include <functional>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

using namespace triptona;
using namespace triptona::subimages;

namespace {
constexpr int kSteps = 10;

double residentMb() {
#ifdef Q_OS_LINUX
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6;
#else
    return -1;
#endif
}

// One step on the slot's picture.
using Step = std::function<void(SlotDocument&)>;

void run(const char* name, const imaging::Picture& photo, qint64 cap, const Step& step) {
    SlotDocuments documents(cap);
    SlotDocument& document = documents[Slot::Middle];
    document.setPicture(photo);
    const double before = residentMb();
    for (int i = 0; i < kSteps; ++i)
        step(document);
    const double grown = before < 0 ? -1 : residentMb() - before;
    std::printf("%s_steps=%d\n", name, document.undoSteps());
    std::printf("%s_held_mb=%.1f\n", name, double(documents.undoBudget().heldBytes()) / 1e6);
    std::printf("%s_rss_growth_mb=%.1f\n", name, grown);
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: undo_bench PHOTO|WxH\n");
        return 2;
    }
    imaging::Picture photo;
    const auto size = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)$")).match(args[1]);
    if (size.hasMatch()) {
        photo = imaging::Picture::filled(size.captured(1).toInt(), size.captured(2).toInt(),
                                         qRgb(120, 100, 80));
    } else {
        auto decoded = imaging::decode(args[1]);
        if (!decoded.ok()) {
            std::fprintf(stderr, "%s\n", qPrintable(decoded.message()));
            return 1;
        }
        photo = std::move(decoded).value();
    }
    std::printf("picture=%dx%d\n", photo.width(), photo.height());
    std::printf("picture_mb=%.1f\n", double(photo.image().sizeInBytes()) / 1e6);

    const Step quarterTurn = [](SlotDocument& d) { (void)d.turn(90); };
    const Step crop = [](SlotDocument& d) {
        const int w = d.picture().width(), h = d.picture().height();
        const int l = w / 40, t = h / 40;
        (void)d.crop({l, t, w - l, h - t, w - 2 * l, h - 2 * t});
    };
    const Step angleTurn = [](SlotDocument& d) { (void)d.turn(1.0); };
    const qint64 unbounded = qint64(1) << 62;
    run("quarter_turns", photo, unbounded, quarterTurn);
    run("crops", photo, unbounded, crop);
    run("angle_turns", photo, unbounded, angleTurn);
    run("angle_turns_400mb", photo, UndoBudget::kDefaultByteCap, angleTurn);
    return 0;
}
