#include "statusbar.h"

#include <QEvent>

#include <algorithm>

namespace triptona::ui {

namespace {
constexpr std::array<int, 4> kDesignWidths{200, 200, 250, 50};
} // namespace

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("AdvOfficeStatusBar1"));
    setSizeGripEnabled(false);
    const std::array<QString, 4> texts{panelLabel(Panel::Size), panelLabel(Panel::Selection),
                                       panelLabel(Panel::SelectionRelative), QString()};
    for (std::size_t i = 0; i < panels_.size(); ++i) {
        auto* label = new QLabel(texts[i], this);
        label->setObjectName(QStringLiteral("panel%1").arg(i + 1));
        label->setFixedWidth(kDesignWidths[i]);
        label->setIndent(4);
        // The third panel is the dark one; the others are light.
        label->setFrameStyle(QFrame::StyledPanel | (i == 2 ? QFrame::Sunken : QFrame::Plain));
        if (i == 2) {
            QPalette dark = label->palette();
            dark.setColor(QPalette::Window, QColor(0x5a, 0x6b, 0x7d));
            dark.setColor(QPalette::WindowText, Qt::white);
            label->setPalette(dark);
            label->setAutoFillBackground(true);
        }
        addWidget(label);
        panels_[i] = label;
    }
    fitPanelWidths();
}

void StatusBar::fitPanelWidths() {
    for (Panel panel : {Panel::Size, Panel::Selection, Panel::SelectionRelative}) {
        QLabel* label = panels_[static_cast<std::size_t>(static_cast<int>(panel))];
        // Five digits a side hold every JPEG (at most 65535 pixels a side).
        fitLabel(label, kDesignWidths[static_cast<std::size_t>(static_cast<int>(panel))],
                 sizeText(panel, 88888, 88888));
    }
    fitLabel(panels_[3], kDesignWidths[3], longestResult_);
}

void StatusBar::fitLabel(QLabel* label, int designWidth, const QString& text) const {
    const int needed = fontMetrics().horizontalAdvance(text) + label->indent() +
                       2 * (label->frameWidth() + label->margin() + 1);
    label->setFixedWidth(std::max(designWidth, needed));
}

void StatusBar::setResultText(const QString& text) { panels_[3]->setText(text); }

QString StatusBar::resultText() const { return panels_[3]->text(); }

void StatusBar::reserveResultWidth(const QString& longest) {
    longestResult_ = longest;
    fitPanelWidths();
}

void StatusBar::changeEvent(QEvent* event) {
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        fitPanelWidths();
}

void StatusBar::setPanelText(Panel panel, const QString& text) {
    panels_[static_cast<std::size_t>(static_cast<int>(panel))]->setText(text);
}

QString StatusBar::panelText(Panel panel) const {
    return panels_[static_cast<std::size_t>(static_cast<int>(panel))]->text();
}

} // namespace triptona::ui
