#pragma once
// The main window's frame as the subsystems' handlers see it (Frame): the
// pager with its seven pages, the slot tabs' state pictures and the busy
// cursor.

#include "core/frame.h"
#include "core/state.h"
#include "ui/pages.h"

#include <QObject>
#include <QTabWidget>

#include <array>

namespace triptona::app {

class WindowFrame : public QObject, public Frame {
    Q_OBJECT
public:
    // Builds the pager with the pages in tab order (showing the settings
    // page) inside window; the state bitmaps are state's.
    WindowFrame(const SharedState& state, QWidget* window);

    void showSlotState(Slot slot, SlotState state) override;
    void activatePage(Page page) override;
    Page activePage() const override;
    void setBusy(bool busy) override;
    void processEvents() override;

    QTabWidget* pager() const { return pager_; }
    // The page's widget: its content is the one widget its layout holds.
    QWidget* page(Page page) const { return pages_[static_cast<std::size_t>(page)]; }

signals:
    // A slot tab was given the state's picture.
    void slotStateShown(Slot slot, SlotState state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const SharedState& state_;
    QTabWidget* pager_;
    std::array<QWidget*, kPageCount> pages_{};
    int busyDepth_ = 0;
};

} // namespace triptona::app
