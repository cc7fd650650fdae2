#pragma once
// The main window: the pager with its seven pages, the status bar, and the
// binding of every subsystem's views and handlers.

#include "core/frame.h"
#include "core/state.h"
#include "ui/messageboxes.h"
#include "ui/statusbar.h"

#include <QMainWindow>
#include <QTabWidget>

#include <array>
#include <memory>

namespace triptona::app {

struct WindowOptions {
    QString appDir;                 // directory of the executable (default: the running one)
    Messages* messages = nullptr;   // default: real message boxes over the window
};

class TForm1 : public QMainWindow, public Frame {
    Q_OBJECT
public:
    explicit TForm1(WindowOptions options = {});
    ~TForm1() override;

    // Frame
    void showSlotState(Slot slot, SlotState state) override;
    void activatePage(Page page) override;
    Page activePage() const override;
    void setBusy(bool busy) override;
    void processEvents() override;

    SharedState& state() { return state_; }
    Messages& messages() { return *messages_; }
    ui::StatusBar* statusPanels() const { return statusBar_; }
    QTabWidget* pager() const { return pager_; }
    QWidget* page(Page page) const;
    AppContext& context() { return context_; }

    // The start-up and initial display; runs once, after the window is shown.
    void FormActivate();
    // Page switch handling; runs once per real change of the active page.
    void advofficepager1Change();

    static QString windowCaption();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildPages();

    // Order matters: the context refers to the members above it.
    QString appDirOverride_;
    SharedState state_;
    std::unique_ptr<ui::MessageBoxes> ownMessages_;
    Messages* messages_;
    ui::StatusBar* statusBar_;
    AppContext context_;
    QTabWidget* pager_ = nullptr;
    std::array<QWidget*, 7> pages_{};
    bool building_ = true;
    bool activated_ = false;
    int busyDepth_ = 0;
};

} // namespace triptona::app
