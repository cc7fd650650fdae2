#pragma once
// The combined view's context menu "AdvPopupMenu5": size toggle, "Bild schärfen",
// "Bild neu laden", the divider and "Bild speichern"; the preview entry may be
// added above the divider.

#include <QMenu>

#include <functional>

namespace triptona {
class Messages;
}

namespace triptona::output {

class OutputController;

class CombinedViewMenu : public QMenu {
    Q_OBJECT
public:
    // Every entry runs its controller handler through runHandler(messages, ...).
    CombinedViewMenu(OutputController& controller, Messages& messages, QWidget* parent = nullptr);

    QAction* sizeToggle() const { return sizeToggle_; }
    QAction* sharpen() const { return sharpen_; }
    QAction* reload() const { return reload_; }
    QAction* divider() const { return divider_; }
    QAction* save() const { return save_; }
    QAction* preview() const { return preview_; }

    // Adds "Vorschau (wie gespeichert)" just above the divider: it runs show
    // through runHandler and is greyed while available() is false (checked
    // each time the menu opens).
    void addPreview(std::function<void()> show, std::function<bool()> available);

    // Makes the menu the right-button menu of the view (it becomes the menu's parent).
    void attachTo(QWidget* view);

private:
    OutputController& controller_;
    Messages& messages_;
    QAction* sizeToggle_ = nullptr;
    QAction* sharpen_ = nullptr;
    QAction* reload_ = nullptr;
    QAction* divider_ = nullptr;
    QAction* save_ = nullptr;
    QAction* preview_ = nullptr;
};

} // namespace triptona::output
