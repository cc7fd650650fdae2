/*
 * Turns the scales of a picture's parts into placed scale bars. placeScaleBars keeps only the
 * parts that can carry a bar: calibrated, with a finite scale and a non-empty rectangle. When
 * their scales agree it narrows them to the rightmost one, then asks barFor for each. barFor picks
 * a round length, sizes the box from the label size the caller measures, places it and lifts it
 * above the stamp. A part whose bar would be untrue or would not fit is left out, so the result
 * may be shorter than the input or empty.
 */
#include "scalebar.h"

#include "core/numbers.h"

#include <QCoreApplication>

#include <algorithm>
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
    // The target is a fifth of the part's width: 500 px at 10 px per mm gives 100 px, so
    // roundLength gets 10 mm.
    const double fifth = part.rect.width() / 5.0;
    const double mm = roundLength(fifth / part.pxPerMm);
    // The nearest round length lies within a factor of 1.6 of any target;
    // further off, roundLength stopped at one of its ends (a scale no
    // photo has, from damage or forgery), and such a bar would not be true.
    const double exact = mm * part.pxPerMm;
    // Written as a negation so that a NaN length is refused as well; the bar must be at least one
    // pixel and between half and twice the target.
    if (!(exact >= 1 && exact >= fifth / 2 && exact <= fifth * 2))
        return std::nullopt;
    // Halves go to the even neighbour: 47.5 px becomes 48, and 48.5 px also becomes 48.
    const int length = static_cast<int>(roundHalfEven(static_cast<long double>(exact)));
    ScaleBar bar;
    bar.mm = mm;
    bar.lengthPx = length;
    bar.shape.label = lengthLabel(mm);
    const QSize text = labelSize(bar.shape.label);
    // The box is as wide as the wider of bar and label; the narrower one is centred within that
    // width below.
    const int inner = std::max(length, text.width());
    const QSize box(inner + 2 * kBarPadding,
                    kBarPadding + text.height() + kBarGap + kBarThickness + kBarPadding);
    QRect at(QPoint(part.rect.left() + part.rect.width() - kBarMargin - box.width(),
                    part.rect.top() + part.rect.height() - kBarMargin - box.height()),
             box);
    // The stamp's box is stretched up by kAboveStamp, so a box within that gap also counts as
    // touching. Only the vertical position changes; QRect's bottom is top + height - 1, hence the
    // extra -1.
    if (!stamp.isEmpty() && at.intersects(stamp.adjusted(0, -kAboveStamp, 0, 0)))
        at.moveBottom(stamp.top() - kAboveStamp - 1);
    // A box lifted past the part's top, or one too large from the start, gives no bar.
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
    // Only these get a bar, and only these decide whether the scales agree.
    PartScales drawable;
    for (const PartScale& p : parts)
        if (p.calibrated() && std::isfinite(p.pxPerMm) && !p.rect.isEmpty())
            drawable.push_back(p);
    if (scalesAgree(drawable)) {
        const PartScale rightmost = *std::max_element(
            drawable.begin(), drawable.end(), [](const PartScale& a, const PartScale& b) {
                // Right edges are summed in qint64 so that left + width cannot overflow int.
                const qint64 aRight = qint64(a.rect.left()) + a.rect.width();
                const qint64 bRight = qint64(b.rect.left()) + b.rect.width();
                // On equal right edges the larger top wins, that is the lower part.
                return aRight < bRight || (aRight == bRight && a.rect.top() < b.rect.top());
            });
        drawable = {rightmost};
    }
    std::vector<ScaleBar> bars;
    for (const PartScale& p : drawable)
        if (auto bar = barFor(p, stamp, labelSize))
            bars.push_back(*bar);
    return bars;
}

// The coordinates are those of the bar itself, not of its surrounding box.
QString scaleBarLine(const ScaleBar& bar) {
    return Text::tr("Maßstab : %1 mm = %2 Pixel bei %3,%4")
        .arg(millimetreText(bar.mm))
        .arg(bar.lengthPx)
        .arg(bar.shape.bar.left())
        .arg(bar.shape.bar.top());
}

} // namespace triptona::output
