#pragma once
// Shared pieces of the slot tests: a fake main window, a status bar in
// memory, three slot views and pictures made in code.

#include "core/frame.h"
#include "imaging/imaging.h"
#include "slots/slot_controller.h"
#include "slots/slot_view.h"
#include "tests/support/scripted_messages.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>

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

// Writes a w x h JPEG with a plain colour gradient.
inline void writeJpeg(const QString& path, int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(90, 140, 200));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImageWriter writer(path, "jpg");
    writer.setQuality(80);
    ASSERT_TRUE(writer.write(image)) << path.toStdString();
}

class FakeFrame : public Frame {
public:
    void showSlotState(Slot slot, SlotState state) override {
        states[std::size_t(index(slot))] = state;
        stateCalls.push_back({slot, state});
    }
    void activatePage(Page page) override {
        if (page != active)
            switches.push_back(page);
        active = page;
    }
    Page activePage() const override { return active; }
    void setBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void processEvents() override {}

    Page active = Page::Original;
    std::vector<Page> switches;
    std::array<std::optional<SlotState>, 3> states{};
    std::vector<std::pair<Slot, SlotState>> stateCalls;
    int busyDepth = 0;
    std::optional<SlotState> state(Slot s) const { return states[std::size_t(index(s))]; }
};

class FakeStatus : public StatusPanels {
public:
    void setPanelText(Panel panel, const QString& text) override {
        texts[std::size_t(panel)] = text;
        writes.push_back(panel);
    }
    QString panelText(Panel panel) const override { return texts[std::size_t(panel)]; }
    std::array<QString, 3> texts{QStringLiteral("Bildgröße : "),
                                 QStringLiteral("Ausschnittgröße : "),
                                 QStringLiteral("Ausschnittgröße (relativ) : ")};
    std::vector<Panel> writes;
};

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
struct SlotWorld {
    SlotWorld() {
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
    SharedState state;
    ScriptedMessages messages;
    FakeStatus status;
    FakeFrame frame;
    FakeHost host;
    subimages::SlotController controller{AppContext{state, messages, status, frame}, host};
};

} // namespace triptona::test
