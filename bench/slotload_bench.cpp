// Times what the user waits for in a slot: a photo loaded into a slot view of
// 1010 x 683 until it is shown fitted (decode, fit, display copy), and a crop
// of its middle 60 percent at full resolution. Offscreen; prints one
// "name=value" line per measurement (milliseconds, the median of the runs)
// for bench/rows/40-slots.sh.
//
//   slotload_bench PHOTO [RUNS]      (RUNS 1: one load and crop, for timing from outside)
#include "slots/crop.h"
#include "slots/slot_document.h"
#include "slots/slot_geometry.h"
#include "slots/widgets/slot_view.h"

#include "stats.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace triptona;

using bench::median;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: slotload_bench PHOTO [RUNS]\n");
        return 2;
    }
    const QString photo = args[1];
    const int runs = args.size() > 2 ? std::max(1, args[2].toInt()) : 5;

    subimages::SlotDocuments documents;
    subimages::SlotDocument& document = documents[Slot::Middle];
    std::unique_ptr<subimages::SlotView> view(subimages::createSlotView(document));
    std::vector<double> load, decode, display, crop, cropShown;
    QSize pictureSize, shown;
    for (int i = 0; i < runs; ++i) {
        document.clear();
        QElapsedTimer t;
        t.start();
        if (!document.load(photo)) {
            std::fprintf(stderr, "cannot load %s\n", qPrintable(photo));
            return 1;
        }
        view->fitToView();
        const double decoded = double(t.nsecsElapsed()) / 1e6;
        shown = view->ensureDisplayCopy().size();
        load.push_back(double(t.nsecsElapsed()) / 1e6);
        decode.push_back(decoded);
        display.push_back(load.back() - decoded);

        // The selection a user makes around a specimen: the middle 60 percent.
        const imaging::Picture& p = document.picture();
        pictureSize = QSize(p.width(), p.height());
        const int l = p.width() / 5, tp = p.height() / 5;
        const int r = p.width() - l, b = p.height() - tp;
        t.restart();
        auto part = subimages::cropPicture(p, {l, tp, r, b, r - l, b - tp});
        crop.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!part.ok()) {
            std::fprintf(stderr, "crop failed\n");
            return 1;
        }
        // The rest of a completed selection: the part shown fitted.
        document.setPicture(std::move(*part));
        view->fitToView();
        view->ensureDisplayCopy();
        cropShown.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("picture=%dx%d\n", pictureSize.width(), pictureSize.height());
    std::printf("shown=%dx%d\n", shown.width(), shown.height());
    std::printf("load_fit_ms=%.2f\n", median(load));
    std::printf("decode_ms=%.2f\n", median(decode));
    std::printf("display_ms=%.2f\n", median(display));
    std::printf("crop_ms=%.2f\n", median(crop));
    std::printf("crop_shown_ms=%.2f\n", median(cropShown));
    return 0;
}
