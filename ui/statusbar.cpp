/*
 * Draws the status bar: four QLabel panels and, after them, a StatusNote that uses only the room
 * left over. Each panel's width is its design width or, if larger, the width its longest text
 * needs in the current font. That width is worked out again when the font or style changes and
 * when a new longest result text is reserved. StatusNote draws a warning icon, then as many whole
 * words of its text as fit.
 */
#include "statusbar.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace triptona::ui {

namespace {
constexpr std::array<int, 4> kDesignWidths{200, 200, 250, 50};
} // namespace

StatusNote::StatusNote(QWidget* parent) : QWidget(parent) {
    // With an Ignored horizontal policy the layout does not use sizeHint for the width, so a long
    // note takes only the space left and never widens the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void StatusNote::setText(const QString& text) {
    text_ = text;
    setToolTip(text);
    updateGeometry();
    update();
}

int StatusNote::iconEdge() const {
    return style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
}

QString StatusNote::shownText() const {
    // The 8 pixels are the room beside the icon: the 2-pixel left offset of the icon plus the gap
    // before the text.
    const int room = width() - iconEdge() - 8;
    if (fontMetrics().horizontalAdvance(text_) <= room)
        return text_;
    // Whole words and "…", at least the first word (the count).
    const QStringList words = text_.split(QLatin1Char(' '));
    // When even the first word does not fit, it is still shown with "…".
    QString shown = words.first() + QStringLiteral(" …");
    // Words are added one at a time, starting at two, and the loop stops at the first prefix that
    // is too wide. For "3 folders missing here", it tries "3 folders …" and then "3 folders
    // missing …". The full text is never tried again, because it has already failed to fit.
    for (qsizetype n = 2; n < words.size(); ++n) {
        const QString longer =
            QStringList(words.mid(0, n)).join(QLatin1Char(' ')) + QStringLiteral(" …");
        if (fontMetrics().horizontalAdvance(longer) > room)
            break;
        shown = longer;
    }
    return shown;
}

QSize StatusNote::sizeHint() const {
    return {iconEdge() + 8 + fontMetrics().horizontalAdvance(text_),
            std::max(iconEdge(), fontMetrics().height())};
}

QSize StatusNote::minimumSizeHint() const { return {iconEdge() + 4, iconEdge()}; }

void StatusNote::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int edge = iconEdge();
    const QIcon sign = style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this);
    // The icon is centred vertically, 2 pixels from the left edge.
    painter.drawPixmap(2, (height() - edge) / 2, sign.pixmap(edge, edge));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRect(edge + 6, 0, width() - edge - 6, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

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
    note_ = new StatusNote(this);
    note_->setObjectName(QStringLiteral("folderNote"));
    note_->hide();
    // Stretch 1 gives the note all the space the fixed-width panels do not use.
    addPermanentWidget(note_, 1);
    // When this runs, longestResult_ is still empty, so the fourth panel keeps its 50-pixel design
    // width.
    fitPanelWidths();
}

void StatusBar::setNote(const QString& text, const QString& detail) {
    // setText also sets the tooltip to the text, so the detail must be set after it.
    note_->setText(text);
    // The detail rather than the text where there is one.
    note_->setToolTip(detail.isEmpty() ? text : detail);
    note_->setVisible(!text.isEmpty());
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
    // The text width plus indent, plus frame, margin and 1 pixel on each side. For example, text
    // 180, indent 4, frame 1, margin 0 gives 188, so a 200-pixel design width stays 200.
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
    // The base class handles the event first. The widths are then measured again with the new font
    // metrics.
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
