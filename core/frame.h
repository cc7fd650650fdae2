#pragma once
// What every subsystem's logic may ask of the main window: the pages, the slot
// tabs, the busy cursor. The program's main window implements it; tests use a
// small fake. Subsystems that need more of each other (a view's selected file,
// the combined view) declare a narrow interface of their own beside their code.

#include "messages.h"
#include "state.h"
#include "workspace.h"

#include <array>

namespace triptona {

// The pager's pages in tab order.
enum class Page { Original = 0, Left, Middle, Right, Combined, Output, Settings };

// A page's design name (its objectName) and tab caption.
struct PageInfo {
    Page page;
    const char* objectName; // e.g. "AdvOfficePage6"
    const char* caption;    // UTF-8, trailing blanks kept
};

// Tab order from left to right; the captions carry their trailing blanks.
inline constexpr std::array<PageInfo, 7> kPages{{
    {Page::Original, "AdvOfficePage1", "Übersicht Originalverzeichnis "},
    {Page::Left, "AdvOfficePage6", "linkes Teilbild  "},
    {Page::Middle, "AdvOfficePage3", "mittleres Teilbild  "},
    {Page::Right, "AdvOfficePage4", "rechtes Teilbild  "},
    {Page::Combined, "AdvOfficePage7", "kombiniertes Bild "},
    {Page::Output, "AdvOfficePage2", "Übersicht Ausgabeverzeichnis"},
    {Page::Settings, "AdvOfficePage5", "Einstellungen"},
}};

static_assert(
    [] {
        for (std::size_t i = 0; i < kPages.size(); ++i)
            if (kPages[i].page != static_cast<Page>(i))
                return false;
        return true;
    }(),
    "kPages lists the pages in the order of Page");

// The page of a slot.
inline Page pageOf(Slot slot) {
    switch (slot) {
    case Slot::Left: return Page::Left;
    case Slot::Middle: return Page::Middle;
    case Slot::Right: return Page::Right;
    }
    return Page::Left;
}

class Frame {
public:
    virtual ~Frame() = default;
    // Loads the state's bitmap beside the executable into the slot page's tab
    // picture; a missing bitmap leaves the tab without a picture.
    virtual void showSlotState(Slot slot, SlotState state) = 0;
    // Makes the page active; the page-switch handling runs when it changes.
    virtual void activatePage(Page page) = 0;
    virtual Page activePage() const = 0;
    // Busy cursor on or off.
    virtual void setBusy(bool busy) = 0;
    // Lets the user interface process its pending events once.
    virtual void processEvents() = 0;
};

// The references a subsystem's handlers work with.
struct AppContext {
    SharedState& state;
    Messages& messages;
    StatusPanels& status;
    Frame& frame;
};

// Busy cursor for the lifetime of the object (restored on every way out).
class BusyCursor {
public:
    explicit BusyCursor(Frame& frame) : frame_(frame) { frame_.setBusy(true); }
    ~BusyCursor() { frame_.setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    Frame& frame_;
};

} // namespace triptona
