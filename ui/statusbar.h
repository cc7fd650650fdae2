#pragma once
// The one-line status bar with its four fixed panels (200, 200, 250, 50 px,
// each written panel widened where its longest text needs more). The fourth
// panel shows the save's forecast.

#include "core/workspace.h"

#include <QLabel>
#include <QStatusBar>

#include <array>

namespace triptona::ui {

// A warning sign and a text in the room it is given; where the room is too
// small, as many whole words as fit and "…", at least the first (the text is
// its tooltip unless another is set).
class StatusNote : public QWidget {
    Q_OBJECT
public:
    explicit StatusNote(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    // What is drawn after the sign at the current width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int iconEdge() const;
    QString text_;
};

class StatusBar : public QStatusBar, public StatusPanels {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    void setPanelText(Panel panel, const QString& text) override;
    QString panelText(Panel panel) const override;
    // Shown at the right end, after the four panels, in the room left (the
    // window never grows for it); hidden while empty.
    void setNote(const QString& text, const QString& detail) override;
    StatusNote* note() const { return note_; }
    // All four panels, 0-based.
    QLabel* panel(int i) const { return panels_[static_cast<std::size_t>(i)]; }

    // The fourth panel's text (empty: the panel is blank).
    void setResultText(const QString& text);
    QString resultText() const;
    // Makes the fourth panel wide enough for longest in the current font
    // (and again after each change of the font).
    void reserveResultWidth(const QString& longest);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Each written panel at least its design width and as wide as its
    // longest size text in the current font.
    void fitPanelWidths();

    // label at least its design width and wide enough for text.
    void fitLabel(QLabel* label, int designWidth, const QString& text) const;

    std::array<QLabel*, 4> panels_{};
    StatusNote* note_ = nullptr;
    QString longestResult_;
};

} // namespace triptona::ui
