#pragma once
// The size-limited export: reduce the combined picture to the chosen edge
// length, stamp the copyright line into it and find the highest JPEG quality
// whose file stays within the chosen size limit.
// Plain functions on values; no widgets.

#include "core/result.h"
#include "imaging/imaging.h"
#include "imaging/metadata.h"
#include "output/scalebar.h"

#include "core/numbers.h"
#include <QByteArray>
#include <QPoint>

#include <QString>

#include <functional>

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

// How the quality under a size limit is found.
enum class QualitySearch {
    // The best picture that fits: optimised Huffman tables, the highest
    // quality that fits (the next higher one does not), the chroma
    // resolution chosen by the quality reached (kFullChromaFrom).
    Best,
    // As first designed: 90, 85, ..., 5 with standard Huffman tables and
    // 4:2:0 until the file fits.
    Steps,
};

// The best search keeps full colour resolution (4:4:4) when it reaches at
// least this quality with it; below, half resolution (4:2:0) spends the
// bytes better.
inline constexpr int kFullChromaFrom = 80;

// The outcome of the quality search.
struct QualityChoice {
    bool fits = false;        // a quality within the limit was found
    int quality = 0;          // the winning quality, or the last one tried (5 or 1)
    QByteArray jpeg;          // the winning file's bytes (empty when !fits)
    qint64 smallestBytes = 0; // size at the lowest quality tried
    // The chroma resolution of the file (the best search; the design's
    // search writes 4:2:0).
    imaging::Chroma chroma = imaging::Chroma::Half;
};

// How the export encodes at quality q: smoothing 5, and the comment that marks
// the file as one the save made (imaging::kExportMark); the design's search
// encodes with exactly these, the best search adds optimised tables and its
// chroma choice.
imaging::EncodeOptions exportEncodeOptions(int quality);
imaging::EncodeOptions exportEncodeOptions(int quality, imaging::Chroma chroma);

// What becomes of each encoded file before its size is measured (the owner's
// data added, say); none: the file as encoded.
using Finish = std::function<Result<QByteArray>(QByteArray jpeg)>;

// The quality search on the same picture, from the uncompressed pixels every
// time. A file of exactly limitKb x 1024 bytes fits. limitKb 0: one encoding
// at 90, which always fits. Fails only when the encoder (or finish) fails.
// Sizes are those of the finished files.
//   Steps: 90, 85, ..., 5 until the bytes fit.
//   Best: a bisection over 1..100 for the highest quality whose file fits
//   while the next higher one's does not (file sizes are not strictly
//   monotonic in the quality: both ends are encoded, never assumed); 4:4:4
//   when that reaches kFullChromaFrom, else the same search with 4:2:0.
Result<QualityChoice> chooseQuality(const imaging::Picture& picture, int limitKb,
                                    QualitySearch search = QualitySearch::Best,
                                    const Finish& finish = {});
// The best search's bisection for one chroma choice (limitKb > 0).
Result<QualityChoice> highestFitting(const imaging::Picture& picture, int limitKb,
                                     imaging::Chroma chroma, const Finish& finish = {});
// The same bisection over any encoding by quality, within bound bytes.
using EncodeAt = std::function<Result<QByteArray>(int quality)>;
Result<QualityChoice> highestFittingWith(const EncodeAt& encodeAt, qint64 bound);
// The chroma resolution the best search keeps at a quality: full from
// kFullChromaFrom on (also for the export without a limit, at 90).
imaging::Chroma chromaFor(int quality);

// What the export needs to know besides the picture.
struct ExportParams {
    int edge = kFallbackEdge; // E
    int limitKb = 0;          // L, 0 = no limit
    QString copyright;        // stamped when not empty, always wholly on the picture
    int anchorX = 0;          // leftPartWidth of the unreduced picture
    QualitySearch search = QualitySearch::Best;
    // The parts of the unreduced picture with their scales (in its pixels,
    // as probed): a scale bar is drawn for the calibrated ones, after the
    // reduction and the stamp. Empty: none.
    PartScales scales;
    bool operator==(const ExportParams&) const = default;
};

struct ExportOutcome {
    enum class Kind { Written, LimitUnreachable, NoPicture };
    Kind kind = Kind::Written;
    bool reduced = false;
    int width = 0; // size of the picture written (or that would have been)
    int height = 0;
    int quality = 0;
    qint64 bytes = 0;           // file size written, or the smallest size reached
    std::vector<ScaleBar> bars; // the scale bars drawn, in the written picture's pixels
};

// The export's result before it is written: the outcome and, on Written, the
// JPEG file's bytes.
struct RenderedExport {
    ExportOutcome outcome;
    QByteArray jpeg;
    // What the bytes were encoded from (reduced and stamped); empty unless
    // Written.
    imaging::Picture picture;
};

// The export from a picture in memory, without touching a file.
// probedWidth/probedHeight are the sizes read from the combined file's header
// (they decide whether to reduce, as the file on disk is what gets
// published). A picture within E x E is neither reduced nor stamped.
Result<RenderedExport> renderExport(const imaging::Picture& picture, int probedWidth,
                                    int probedHeight, const ExportParams& params);

// The export with the owner's data in the file (imaging::withOwnerData). Its
// bytes count into the limit: the rendered file takes them when it still
// fits, otherwise the quality is searched again (the same search as
// params.search) on the files with the data in them. Anything but Written
// is returned as it is; so is a rendering for empty owner data.
Result<RenderedExport> withOwnerData(RenderedExport rendered, const imaging::OwnerData& owner,
                                     const ExportParams& params);

// The user-facing text for a size limit that even the lowest quality tried
// misses (outcome of kind LimitUnreachable: its bytes and quality).
QString limitUnreachableMessage(int limitKb, const ExportOutcome& outcome);

} // namespace triptona::output
