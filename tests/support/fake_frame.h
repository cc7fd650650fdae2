#pragma once
// The main window's parts as the subsystems' handlers see them, in memory:
// a frame that records the pages, slot states and busy cursor it is asked
// for, and status panels that keep their texts.

#include "core/frame.h"
#include "core/workspace.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace triptona::test {

class FakeFrame : public Frame {
public:
    // The frame shows start as its active page.
    explicit FakeFrame(Page start) : active(start) {}

    void showSlotState(Slot slot, SlotState state) override {
        shown[static_cast<std::size_t>(index(slot))] = state;
        stateCalls.push_back({slot, state});
    }
    void activatePage(Page page) override {
        activated.push_back(page);
        if (page != active)
            switches.push_back(page);
        active = page;
    }
    Page activePage() const override { return active; }
    void setBusy(bool on) override {
        busy = on;
        busyDepth += on ? 1 : -1;
        if (on)
            ++busyCount;
    }
    void processEvents() override { ++eventsProcessed; }

    // The state last shown for slot (kept when stateCalls is cleared), nothing
    // when none was shown.
    std::optional<SlotState> state(Slot slot) const {
        return shown[static_cast<std::size_t>(index(slot))];
    }

    Page active;
    std::vector<Page> activated; // every page asked for, in order
    std::vector<Page> switches;  // the pages asked for that changed the active one
    std::vector<std::pair<Slot, SlotState>> stateCalls;
    bool busy = false; // the busy cursor shows
    int busyDepth = 0; // busy-on calls minus busy-off calls
    int busyCount = 0; // busy-on calls
    int eventsProcessed = 0;

private:
    std::array<std::optional<SlotState>, 3> shown{};
};

// Status panels that start with their labels, as the window's status bar does,
// and note every write.
class FakeStatus : public StatusPanels {
public:
    void setPanelText(Panel panel, const QString& text) override {
        texts[slot(panel)] = text;
        writes.push_back(panel);
    }
    QString panelText(Panel panel) const override { return texts[slot(panel)]; }
    void setNote(const QString& text, const QString& detail) override {
        note = text;
        noteDetail = detail;
    }

    std::array<QString, 3> texts{panelLabel(Panel::Size), panelLabel(Panel::Selection),
                                 panelLabel(Panel::SelectionRelative)};
    std::vector<Panel> writes; // every panel written, in order
    QString note, noteDetail;

private:
    static std::size_t slot(Panel panel) { return static_cast<std::size_t>(panel); }
};

} // namespace triptona::test
