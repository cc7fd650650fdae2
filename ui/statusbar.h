#pragma once
// The one-line status bar with its four fixed panels (200, 200, 250, 50 px).

#include "core/workspace.h"

#include <QLabel>
#include <QStatusBar>

#include <array>

namespace triptona::ui {

class StatusBar : public QStatusBar, public StatusPanels {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void setPanelText(Panel panel, const QString& text) override;
    QString panelText(Panel panel) const override;
    // All four panels, 0-based, including the never-written fourth.
    QLabel* panel(int i) const { return panels_[static_cast<std::size_t>(i)]; }

private:
    std::array<QLabel*, 4> panels_{};
};

} // namespace triptona::ui
