#pragma once
// What every subsystem's logic may ask of the main window: the pages, the slot
// tabs, the busy cursor. The window's WindowFrame implements it; tests use a
// small fake. Subsystems that need more of each other (a view's selected file,
// the combined view) declare a narrow interface of their own beside their code.

#include "messages.h"
#include "state.h"
#include "workspace.h"

#include <array>
#include <cstddef>

namespace triptona {

// The pager's pages in tab order; their design names and tab captions are
// the window's (ui/pages.h).
enum class Page { Original = 0, Left, Middle, Right, Combined, Output, Settings };
inline constexpr std::size_t kPageCount = 7;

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
