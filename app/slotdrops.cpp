#include "slotdrops.h"

#include "mainwindow.h"
#include "slots/photo_drop.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTabBar>

namespace triptona::app {

namespace {
// How long a drag rests on a slot tab before its page opens.
constexpr int kHoverOpensPageMs = 600;
} // namespace

SlotDrops::SlotDrops(MainWindow& window) : QObject(&window), window_(window) {
    hoverTimer_.setSingleShot(true);
    hoverTimer_.setInterval(kHoverOpensPageMs);
    connect(&hoverTimer_, &QTimer::timeout, this, [this] {
        if (window_.activePage() != hoverPage_)
            window_.pager()->setCurrentIndex(static_cast<int>(hoverPage_));
    });
    QTabBar* tabs = window_.pager()->tabBar();
    tabs->setAcceptDrops(true);
    tabs->installEventFilter(this);
    for (Slot slot : kAllSlots) {
        QWidget* page = window_.page(pageOf(slot));
        page->setAcceptDrops(true);
        page->installEventFilter(this);
    }
}

std::optional<Page> SlotDrops::pageAt(QObject* watched, QPoint pos) const {
    if (watched == window_.pager()->tabBar()) {
        const int tab = window_.pager()->tabBar()->tabAt(pos);
        if (tab < 0 || tab >= static_cast<int>(kPageCount))
            return std::nullopt;
        return static_cast<Page>(tab);
    }
    for (Slot slot : kAllSlots)
        if (watched == window_.page(pageOf(slot)))
            return pageOf(slot);
    return std::nullopt;
}

bool SlotDrops::carriesPhoto(const QDropEvent& event) {
    // Only a copy: a drop that would move the photo could make the file
    // manager delete it.
    return (event.possibleActions() & Qt::CopyAction) &&
           !subimages::droppedPhoto(*event.mimeData()).isEmpty();
}

std::optional<Slot> SlotDrops::targetSlot(QObject* watched, const QDropEvent& event) const {
    if (!carriesPhoto(event))
        return std::nullopt;
    const auto page = pageAt(watched, event.position().toPoint());
    if (!page)
        return std::nullopt;
    return subimages::dropSlot(*page, window_.state().settings.arrangement);
}

void SlotDrops::hoverOver(std::optional<Page> slotTab) {
    if (!slotTab) {
        hoverTimer_.stop();
        return;
    }
    if (hoverTimer_.isActive() && hoverPage_ == *slotTab)
        return;
    hoverPage_ = *slotTab;
    hoverTimer_.start();
}

bool SlotDrops::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragLeave: hoverTimer_.stop(); return QObject::eventFilter(watched, event);
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Accepted or ignored per position: over the tab bar only the slot
        // tabs that take the photo show the copy cursor.
        auto* drop = static_cast<QDropEvent*>(event);
        const auto slot = targetSlot(watched, *drop);
        const bool overTabs = watched == window_.pager()->tabBar();
        hoverOver(event->type() != QEvent::Drop && overTabs && slot
                      ? std::optional<Page>(pageOf(*slot))
                      : std::nullopt);
        // The tab bar takes every drag that carries a photo in, so that it
        // hears the moves from tab to tab; each move answers for its tab.
        if (event->type() == QEvent::DragEnter && overTabs && carriesPhoto(*drop)) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
        if (!slot) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (event->type() == QEvent::Drop) {
            // After the drag has ended: the source (a file manager, too)
            // waits for the drop's answer, not for the load and its messages.
            const QString path = subimages::droppedPhoto(*drop->mimeData());
            QMetaObject::invokeMethod(
                this, [this, slot, path] { load(*slot, path); }, Qt::QueuedConnection);
        }
        return true;
    }
    default: return QObject::eventFilter(watched, event);
    }
}

void SlotDrops::load(Slot slot, const QString& path) {
    runHandler(window_.messages(), [&] {
        const bool pageShown = window_.activePage() == pageOf(slot);
        window_.slotController().loadPhoto(slot, path);
        // A drop onto the page already shown switches no page; its display
        // runs all the same, so the status bar shows the new photo as it
        // does after the load entry.
        if (pageShown)
            window_.onPageChanged();
    });
}

} // namespace triptona::app
