#pragma once
// Shared pieces of the slot tests: the main window in memory with three
// slot views, and pictures made in code.

#include "imaging/imaging.h"
#include "slots/slot_controller.h"
#include "slots/slot_view.h"
#include "tests/support/harness.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QImage>

#include <memory>
#include <vector>

namespace triptona::test {

// A picture whose pixels tell their own position: red = x mod 256,
// green = y mod 256, blue = the high bits of both.
inline QRgb positionColour(int x, int y) {
    return qRgb(x & 0xff, y & 0xff, ((x >> 8) << 4) | ((y >> 8) & 0x0f));
}
inline imaging::Picture positionPicture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = positionColour(x, y);
    }
    return imaging::Picture::fromImage(image);
}

class FakeHost : public subimages::SlotHost {
public:
    FakeHost() {
        for (Slot s : kAllSlots) {
            views[std::size_t(index(s))].reset(subimages::createSlotView(s));
        }
    }
    subimages::SlotView& slotView(Slot slot) override { return *views[std::size_t(index(slot))]; }
    QString selectedOriginalPath() override { return selected; }
    void clearCombinedView() override { ++combinedCleared; }

    std::array<std::unique_ptr<subimages::SlotView>, 3> views;
    QString selected; // full path, as the original-directory view gives it
    int combinedCleared = 0;
};

// Everything a controller test needs, with the workspace in a temporary folder.
struct SlotWorld : Harness {
    SlotWorld() : Harness(Page::Original) {
        state.folders = ProgramFolders::portable(dir.path());
        state.inDir = dir.dirText() + QStringLiteral("fotos/");
        QDir().mkpath(dir.path() + QStringLiteral("/temp"));
        QDir().mkpath(dir.path() + QStringLiteral("/fotos"));
        state.starting = false;
        state.dirsValid = true;
    }
    subimages::SlotView& view(Slot s) { return host.slotView(s); }
    QString photo(const QString& name) const { return state.inDir + name; }
    const subimages::CropSelection& crop() const { return controller.cropSelection(); }

    TempDir dir;
    FakeHost host;
    subimages::SlotController controller{context, host};
};

} // namespace triptona::test
