#pragma once
// Where the scale bars go in the stored picture: one per calibrated part, or
// one for all when their scales agree, at the part's bottom right, clear of
// the copyright stamp. Plain geometry; the label's size is given.

#include "core/scale.h"
#include "imaging/imaging.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <vector>

namespace triptona::output {

// The box's distance from its part's right and bottom edge.
inline constexpr int kBarMargin = 8;
// Room inside the box around label and bar, and between them.
inline constexpr int kBarPadding = 3;
inline constexpr int kBarGap = 2;
inline constexpr int kBarThickness = 4;
// The gap kept above the copyright stamp when the bar moves up over it.
inline constexpr int kAboveStamp = 3;

struct ScaleBar {
    double mm = 0;    // the round length
    int lengthPx = 0; // mm x the part's pixels per mm, rounded
    imaging::ScaleBarShape shape;
    bool operator==(const ScaleBar&) const = default;
};

using LabelSize = std::function<QSize(const QString& label)>;

// The bars for a picture whose parts have these scales (in its own pixels).
// stamp: the copyright stamp's box, empty when there is none. A bar's length
// is the round length (roundLength) nearest to a fifth of its part's width;
// its box lies inside the part, kBarMargin from its right and bottom edge,
// moved up to kAboveStamp above the stamp when it would touch it. A part too
// small to hold its box gets none. When the calibrated parts' scales agree
// (scalesAgree), one bar goes into the rightmost of them (the lower one of two
// that end alike).
std::vector<ScaleBar> placeScaleBars(const PartScales& parts, const QRect& stamp,
                                     const LabelSize& labelSize);

// The line triptona-cli prints for a bar: "Maßstab : 5 mm = 48 Pixel bei 590,380"
// (the bar's left end and top row).
QString scaleBarLine(const ScaleBar& bar);

} // namespace triptona::output
