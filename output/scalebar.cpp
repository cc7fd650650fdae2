#include "scalebar.h"

#include "core/numbers.h"

#include <QCoreApplication>

#include <cmath>

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(Output)
};

} // namespace

namespace triptona::output {

namespace {

std::optional<ScaleBar> barFor(const PartScale& part, const QRect& stamp,
                               const LabelSize& labelSize) {
    const double mm = roundLength(part.rect.width() / 5.0 / part.pxPerMm);
    const int length = static_cast<int>(roundHalfEven(static_cast<long double>(mm) * part.pxPerMm));
    if (length < 1)
        return std::nullopt;
    ScaleBar bar;
    bar.mm = mm;
    bar.lengthPx = length;
    bar.shape.label = lengthLabel(mm);
    const QSize text = labelSize(bar.shape.label);
    const int inner = std::max(length, text.width());
    const QSize box(inner + 2 * kBarPadding,
                    kBarPadding + text.height() + kBarGap + kBarThickness + kBarPadding);
    QRect at(QPoint(part.rect.left() + part.rect.width() - kBarMargin - box.width(),
                    part.rect.top() + part.rect.height() - kBarMargin - box.height()),
             box);
    if (!stamp.isEmpty() && at.intersects(stamp.adjusted(0, -kAboveStamp, 0, 0)))
        at.moveBottom(stamp.top() - kAboveStamp - 1);
    if (!part.rect.contains(at))
        return std::nullopt;
    bar.shape.box = at;
    bar.shape.labelAt =
        QPoint(at.left() + kBarPadding + (inner - text.width()) / 2, at.top() + kBarPadding);
    bar.shape.bar = QRect(at.left() + kBarPadding + (inner - length) / 2,
                          at.top() + kBarPadding + text.height() + kBarGap, length, kBarThickness);
    return bar;
}

} // namespace

std::vector<ScaleBar> placeScaleBars(const PartScales& parts, const QRect& stamp,
                                     const LabelSize& labelSize) {
    std::vector<const PartScale*> calibrated;
    for (const PartScale& p : parts)
        if (p.calibrated() && !p.rect.isEmpty())
            calibrated.push_back(&p);
    if (scalesAgree(parts)) {
        const PartScale* rightmost = calibrated.front();
        for (const PartScale* p : calibrated) {
            const int right = p->rect.left() + p->rect.width();
            const int best = rightmost->rect.left() + rightmost->rect.width();
            if (right > best || (right == best && p->rect.top() > rightmost->rect.top()))
                rightmost = p;
        }
        calibrated = {rightmost};
    }
    std::vector<ScaleBar> bars;
    for (const PartScale* p : calibrated)
        if (auto bar = barFor(*p, stamp, labelSize))
            bars.push_back(*bar);
    return bars;
}

QString scaleBarLine(const ScaleBar& bar) {
    return Text::tr("Maßstab : %1 mm = %2 Pixel bei %3,%4")
        .arg(millimetreText(bar.mm))
        .arg(bar.lengthPx)
        .arg(bar.shape.bar.left())
        .arg(bar.shape.bar.top());
}

} // namespace triptona::output
