#pragma once
// The popup menu "AdvPopupMenu2" of the original-directory view: load the
// selected photo into a slot, or start a new combined picture. The actions do
// nothing by themselves; the main window connects them to the slot handlers.

#include <QMenu>

namespace triptona::browse {

class OriginalViewMenu : public QMenu {
    Q_OBJECT
public:
    explicit OriginalViewMenu(QWidget* parent = nullptr);

    QAction* loadLeftEntry() const { return loadLeft_; }
    QAction* loadMiddleEntry() const { return loadMiddle_; }
    QAction* loadRightEntry() const { return loadRight_; }
    // The row of dashes: an ordinary entry without action.
    QAction* divider() const { return divider_; }
    QAction* newCombinationEntry() const { return newCombined_; }

    // Enables "in linkes Teilbild laden" and "in rechtes Teilbild laden"
    // (off in single-image mode); the other entries stay usable.
    void setSideEntriesEnabled(bool enabled);

private:
    QAction* loadLeft_;
    QAction* loadMiddle_;
    QAction* loadRight_;
    QAction* divider_;
    QAction* newCombined_;
};

} // namespace triptona::browse
