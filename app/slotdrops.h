#pragma once
// Photos dropped onto a slot: onto the tab of "linkes Teilbild  ",
// "mittleres Teilbild  " or "rechtes Teilbild  " or onto the slot page
// itself, dragged from the original-directory view or from the desktop's
// file manager. A drop loads the photo as the slot's load entry does.
// Resting on a slot tab that takes the photo opens its page, so that a
// thumbnail can be dropped onto the page itself.

#include "core/frame.h"

#include <QObject>
#include <QTimer>

#include <optional>

class QDropEvent;

namespace triptona::app {

class MainWindow;

class SlotDrops : public QObject {
    Q_OBJECT
public:
    // Makes the pager's tab bar and the three slot pages of window accept
    // drops and watches them.
    explicit SlotDrops(MainWindow& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The drag offers a copy of one photo (droppedPhoto).
    static bool carriesPhoto(const QDropEvent& event);
    // The slot a drag over watched would fill at its position, with the file
    // it carries; none when this drop is refused there.
    std::optional<Slot> targetSlot(QObject* watched, const QDropEvent& event) const;
    // The page watched stands for at pos (a tab of the tab bar, or a page).
    std::optional<Page> pageAt(QObject* watched, QPoint pos) const;
    void load(Slot slot, const QString& path);
    // Starts or keeps the countdown for the slot tab under a drag, or stops it.
    void hoverOver(std::optional<Page> slotTab);

    MainWindow& window_;
    QTimer hoverTimer_; // fires when the drag has rested on hoverPage_'s tab
    Page hoverPage_ = Page::Original;
};

} // namespace triptona::app
