#pragma once
// The one-line status bar with its four fixed panels (200, 200, 250, 50 px,
// each written panel widened where its longest text needs more).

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

protected:
    void changeEvent(QEvent* event) override;

private:
    // Each written panel at least its design width and as wide as its
    // longest size text in the current font.
    void fitPanelWidths();

    std::array<QLabel*, 4> panels_{};
};

} // namespace triptona::ui
