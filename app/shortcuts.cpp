// The keys of the commands people repeat. A key acts on the page shown: it
// chooses the matching entry of that page's menu, as a click on it would, and
// does nothing on pages without one. The menus show the keys beside their
// entries; the entries themselves never react to a key, so Ctrl+S on a slot
// page saves the slot and nothing else.

#include "mainwindow.h"

#include <QAction>

namespace triptona::app {

namespace {
// The slot page showing a page, if it is one.
std::optional<Slot> slotOfPage(Page page) {
    for (Slot slot : kAllSlots)
        if (pageOf(slot) == page)
            return slot;
    return std::nullopt;
}
} // namespace

void MainWindow::buildShortcuts() {
    using Item = subimages::SlotController::MenuItem;
    struct Binding {
        QList<QKeySequence> keys;
        Item slotItem;
        QAction* combinedItem; // nullptr: no entry on the combined page
    };
    const Binding bindings[] = {
        {{QKeySequence(Qt::CTRL | Qt::Key_S)}, Item::kSave, combinedMenu_->save()},
        {{QKeySequence(Qt::Key_C)}, Item::kArm, nullptr},
        {{QKeySequence(Qt::CTRL | Qt::Key_L)}, Item::kTurnLeft, nullptr},
        {{QKeySequence(Qt::CTRL | Qt::Key_R)}, Item::kTurnRight, nullptr},
        {{QKeySequence(Qt::Key_F)}, Item::kToggle, combinedMenu_->sizeToggle()},
        {{QKeySequence(Qt::CTRL | Qt::Key_Z)}, Item::kUndo, nullptr},
        {{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
         Item::kRedo,
         nullptr},
        {{QKeySequence(Qt::Key_M)}, Item::kCalibrate, nullptr},
    };
    for (const Binding& binding : bindings) {
        for (Slot slot : kAllSlots)
            slotController_->menuItem(slot, binding.slotItem)->setShortcuts(binding.keys);
        if (binding.combinedItem)
            binding.combinedItem->setShortcuts(binding.keys);

        auto* key = new QAction(this);
        key->setShortcuts(binding.keys);
        addAction(key);
        connect(key, &QAction::triggered, this, [this, binding] {
            QAction* entry = binding.combinedItem;
            if (const auto slot = slotOfPage(activePage())) {
                entry = slotController_->menuItem(*slot, binding.slotItem);
                // The size toggle's meaning is decided as the menu's opening decides it.
                if (binding.slotItem == Item::kToggle)
                    runHandler(*messages_, [this, slot] { slotController_->menuOpening(*slot); });
            } else if (activePage() != Page::Combined) {
                entry = nullptr;
            }
            if (entry && entry->isEnabled())
                entry->trigger();
        });
        // Off where the key means nothing, so the page's own widgets keep it.
        const bool onCombined = binding.combinedItem != nullptr;
        const auto enable = [this, key, onCombined] {
            key->setEnabled(slotOfPage(activePage()) ||
                            (onCombined && activePage() == Page::Combined));
        };
        enable();
        connect(pager(), &QTabWidget::currentChanged, key, enable);
    }

    // Ctrl+1 ... Ctrl+7 open the pages in tab order.
    for (const ui::PageInfo& info : ui::kPages) {
        auto* key = new QAction(this);
        key->setShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + static_cast<int>(info.page))));
        addAction(key);
        connect(key, &QAction::triggered, this, [this, page = info.page] { activatePage(page); });
    }
}

} // namespace triptona::app
