#pragma once
// The size-limited export: reduce the combined picture to the chosen edge
// length, stamp the copyright line into it and find the highest JPEG quality
// (90, 85, ..., 5) whose file stays within the chosen size limit.
// Plain functions on values; no widgets.

#include "core/result.h"
#include "imaging/imaging.h"

#include "core/numbers.h"
#include <QByteArray>
#include <QPoint>

#include <QString>

namespace triptona::output {

// Edge length of an export whose parameters name none.
inline constexpr int kFallbackEdge = 1600;

inline constexpr int kFirstQuality = 90;
inline constexpr int kQualityStep = 5;
inline constexpr int kLowestQuality = 5;
// The JPEG writer's smoothing value for the export.
inline constexpr int kExportSmoothing = 5;
// The stamp sits this far right of the scaled anchor and this far above the bottom.
inline constexpr int kStampOffsetX = 10;
inline constexpr int kStampOffsetFromBottom = 15;

// The reduction of a W x H picture to the edge limit E.
struct Reduction {
    bool reduce = false; // false: the picture stays as it is (both sides <= E)
    int width = 0;       // new size when reduce
    int height = 0;
    long double factor = 1; // E / W or E / H
};

// Widths and heights of 0 count as E. Reduces when a side is strictly greater
// than E. The quotient is formed first in extended precision, then multiplied
// by the other side and rounded half to even; a side never becomes less than 1.
Reduction reductionFor(int width, int height, int edge);

// Top-left corner of the copyright stamp in the reduced picture:
// (factor x anchorX rounded) + 10, newHeight - 15.
QPoint stampPosition(long double factor, int anchorX, int newHeight);

// x of a stamp textWidth pixels wide that is to start at x on a picture
// pictureWidth wide: moved left as far as needed for the whole text to lie on
// the picture, but never left of 0 (a text wider than the picture starts at 0).
int stampXWithin(int x, int textWidth, int pictureWidth);

// The outcome of the quality search.
struct QualityChoice {
    bool fits = false;        // a quality within the limit was found
    int quality = 0;          // the winning quality, or the last one tried (5)
    QByteArray jpeg;          // the winning file's bytes (empty when !fits)
    qint64 smallestBytes = 0; // size at the last quality tried
};

// How the export encodes at quality q: smoothing 5, and the comment that marks
// the file as one the save made (imaging::kExportMark).
imaging::EncodeOptions exportEncodeOptions(int quality);

// Encodes the same picture at 90, 85, ..., 5 (smoothing 5) until the bytes fit
// limitKb x 1024; a file of exactly that size fits. limitKb 0: one encoding at
// 90, which always fits. Fails only when the encoder fails.
Result<QualityChoice> chooseQuality(const imaging::Picture& picture, int limitKb);

// What the export needs to know besides the picture.
struct ExportParams {
    int edge = kFallbackEdge; // E
    int limitKb = 0;          // L, 0 = no limit
    QString copyright;        // stamped when not empty, always wholly on the picture
    int anchorX = 0;          // leftPartWidth of the unreduced picture
    bool operator==(const ExportParams&) const = default;
};

struct ExportOutcome {
    enum class Kind { Written, LimitUnreachable, NoPicture };
    Kind kind = Kind::Written;
    bool reduced = false;
    int width = 0; // size of the picture written (or that would have been)
    int height = 0;
    int quality = 0;
    qint64 bytes = 0; // file size written, or the smallest size reached
};

// The export's result before it is written: the outcome and, on Written, the
// JPEG file's bytes.
struct RenderedExport {
    ExportOutcome outcome;
    QByteArray jpeg;
};

// The export from a picture in memory, without touching a file.
// probedWidth/probedHeight are the sizes read from the combined file's header
// (they decide whether to reduce, as the file on disk is what gets
// published). A picture within E x E is neither reduced nor stamped.
Result<RenderedExport> renderExport(const imaging::Picture& picture, int probedWidth,
                                    int probedHeight, const ExportParams& params);

// The user-facing text for a size limit that even quality 5 misses.
QString limitUnreachableMessage(int limitKb, qint64 smallestBytes);

} // namespace triptona::output
