#pragma once
// Small stand-ins for the main window's pieces, and tiny pictures made in code.

#include "core/frame.h"
#include "core/state.h"
#include "tests/support/scripted_messages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>

#include <array>
#include <functional>
#include <vector>

namespace triptona::test {

class FakeFrame : public Frame {
public:
    void showSlotState(Slot, SlotState) override {}
    void activatePage(Page page) override {
        activated.push_back(page);
        active = page;
    }
    Page activePage() const override { return active; }
    void setBusy(bool busy) override {
        busyNow = busy;
        if (busy)
            ++busyCount;
    }
    void processEvents() override {}

    std::vector<Page> activated;
    Page active = Page::Settings;
    bool busyNow = false;
    int busyCount = 0;
};

class FakeStatus : public StatusPanels {
public:
    void setPanelText(Panel panel, const QString& text) override { texts[index(panel)] = text; }
    QString panelText(Panel panel) const override { return texts[index(panel)]; }
    std::array<QString, 3> texts{QStringLiteral("Bildgröße : "),
                                 QStringLiteral("Ausschnittgröße : "),
                                 QStringLiteral("Ausschnittgröße (relativ) : ")};

private:
    static std::size_t index(Panel p) { return static_cast<std::size_t>(p); }
};

// Everything a handler needs, in one place.
struct Harness {
    SharedState state;
    ScriptedMessages messages;
    FakeStatus status;
    FakeFrame frame;
    AppContext context{state, messages, status, frame};
};

// A JPEG of width x height in one colour.
inline void writeJpeg(const QString& path, int width, int height, QColor colour = Qt::darkCyan) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "JPG", 90);
}

// Processes events until pred holds or the deadline passes; returns pred().
inline bool waitUntil(const std::function<bool()>& pred, int timeoutMs = 10000) {
    QElapsedTimer timer;
    timer.start();
    while (!pred() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return pred();
}

} // namespace triptona::test
