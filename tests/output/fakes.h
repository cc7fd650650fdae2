#pragma once
// Small stand-ins for what the main window gives the output commands.

#include "output/outputcontroller.h"

#include "core/frame.h"
#include "core/workspace.h"
#include "imaging/imaging.h"

#include <QImage>
#include <QRandomGenerator>

#include <map>

namespace triptona::test {

class FakeFrame : public Frame {
public:
    void showSlotState(Slot, SlotState) override {}
    void activatePage(Page page) override { active = page; }
    Page activePage() const override { return active; }
    void setBusy(bool on) override {
        busy = on;
        if (busy)
            ++busyCount;
    }
    void processEvents() override { ++eventsProcessed; }

    Page active = Page::Combined;
    bool busy = false;
    int busyCount = 0;
    int eventsProcessed = 0;
};

class FakeStatus : public StatusPanels {
public:
    void setPanelText(Panel panel, const QString& text) override { texts[panel] = text; }
    QString panelText(Panel panel) const override {
        auto it = texts.find(panel);
        return it == texts.end() ? QString() : it->second;
    }
    std::map<Panel, QString> texts;
};

class FakeHost : public output::OutputHost {
public:
    imaging::Picture combinedPicture() const override { return picture; }
    void setCombinedPicture(const imaging::Picture& p) override {
        picture = p;
        ++pictureSets;
    }
    bool combinedFitMode() const override { return fit; }
    void setCombinedFitMode(bool f) override { fit = f; }

    imaging::Picture picture;
    int pictureSets = 0;
    bool fit = true;
};

// A picture with smooth colour gradients (compresses like a photo).
inline imaging::Picture gradientPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255) / std::max(1, width - 1), (y * 255) / std::max(1, height - 1),
                           ((x + y) * 7) & 0xff);
    }
    return imaging::Picture::fromImage(image);
}

// Random noise around mid grey; amplitude 0..127. JPEG cannot shrink it much.
inline imaging::Picture noisePicture(int width, int height, int amplitude, quint32 seed = 7) {
    QRandomGenerator rng(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            auto v = [&] { return 128 - amplitude + int(rng.bounded(2 * amplitude + 1)); };
            line[x] = qRgb(v(), v(), v());
        }
    }
    return imaging::Picture::fromImage(image);
}

} // namespace triptona::test
