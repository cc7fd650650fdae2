#pragma once
// The decisions of the combination as plain functions of the probed slot sizes
// and the settings: the preflight numbers, the scaling rule, the equalising
// step and the placement of every part on the canvas. Nothing here touches a
// file or a picture, so every rule can be checked with a table of sizes.
//
// Sizes from headers are not trusted: every part as decoded, every part as
// scaled and the canvas are computed in 64 bits and checked against the
// imaging layer's pixel cap before a layout is handed out, so nothing is
// decoded or allocated for a combination that could not be built.

#include "core/result.h"
#include "core/settings.h"
#include "core/workspace.h"

#include <QString>
#include <QtGlobal>

#include <array>

namespace triptona::combine {

// The probed size of one slot file; present is false when the file is missing
// (its size then counts as 0 by 0 everywhere).
struct SlotSize {
    bool present = false;
    int width = 0;
    int height = 0;
    bool plainJpeg = false; // see imaging::ProbeInfo
};
// Left, middle, right (indexed by triptona::index(Slot)).
using SlotSizes = std::array<SlotSize, 3>;

// Margin added to the output's longest side (maxEdge) in the width check.
inline constexpr int kWidthMargin = 100;
// Share of maxHeight that the height difference may reach in the row
// arrangement without a question (the question's text says 30 %).
inline constexpr long double kHeightShare = 0.33L;
// Largest height difference for which the row arrangement uses maxHeight.
inline constexpr int kMaxHeightTolerance = 100;
// A height difference above this makes the row arrangement decide about equalising.
inline constexpr int kEqualiseThreshold = 10;
// Height of every stacked picture and of a part scaled to full height.
inline constexpr int kFullHeight = 1200;
// Height of the left and right part when they share the stacked column.
inline constexpr int kHalfHeight = 600;
// Width assumed for a picture that reports a width of 0.
inline constexpr int kZeroWidthAssumed = 1600;
// JPEG quality and smoothing of the combined file.
inline constexpr int kCombinedQuality = 100;
inline constexpr int kCombinedSmoothing = 5;

// What checkSubImages computes outside single-image mode (the arrangement is
// Row or Stacked; single-image mode has no preflight).
struct Preflight {
    // Not empty when a present slot's picture exceeds the pixel cap
    // (partTooLargeText); the combination is refused and the numbers below
    // stay 0.
    QString sizeRefusal;
    int totalWidth = 0;
    int maxHeight = 0;
    int minHeight = 0;        // smallest height among the present slots; 0 without any
    int heightDifference = 0; // maxHeight - minHeight
    int targetHeight = 0;
    int leftPartWidth = 0;     // the left slot's probed width
    bool widthRefused = false; // totalWidth < maxEdge + 100
    bool asksHeight = false;   // row only: D > 0.33 * maxHeight (extended precision)
};
Preflight preflight(const SlotSizes& sizes, Arrangement arrangement, int maxEdge);

// "Gesamtbildbreite (730 Pixel) geringer als eingestellte Ausgabebreite (640)."
QString widthRefusalText(int totalWidth, int maxEdge);
// The height question, with a line break before "Bilder trotzdem kombinieren ?".
QString heightQuestionText(int heightDifference);
// The question whether to equalise the heights in the row arrangement.
QString equaliseQuestionText();
// The offer to delete the sub-images after a composition.
QString deletionQuestionText();
// The presence check's message.
QString noSubImagesText();
// The refusals of sizes beyond the pixel cap, e.g. "Das linke Teilbild ist zu
// groß (64000 x 64000 Pixel; höchstens 268 Megapixel).", "Das linke Teilbild
// wäre skaliert zu groß (...).", "Das kombinierte Bild wäre zu groß (...).".
QString partTooLargeText(Slot slot, qint64 width, qint64 height);
QString scaledPartTooLargeText(Slot slot, qint64 width, qint64 height);
QString canvasTooLargeText(qint64 width, qint64 height);

// The row arrangement's first step: keep the last answer, equalise at once, or ask.
enum class EqualiseStep { Keep, Equalise, Ask };
EqualiseStep equaliseStep(int heightDifference, bool adapt);

// The size a picture of w x h gets when scaled to targetHeight: T / h * w in
// extended precision, rounded to nearest with a half to the even neighbour.
// A width of 0 counts as 1600, a height of 0 as zeroHeightAssumed. When the
// (assumed) height already equals targetHeight, resample is false and the size
// is the picture's own. The width is formed in 64 bits: a 64000 x 1 picture
// scaled to 65000 pixels high is 4160000000 wide.
struct ScaledSize {
    qint64 width = 0;
    int height = 0;
    bool resample = false;
};
ScaledSize scaleToHeight(int width, int height, int targetHeight, int zeroHeightAssumed);

// One part on the canvas: its final size, whether it must be resampled to it,
// and its top-left corner. absent parts take no room.
struct PartPlacement {
    bool present = false;
    int width = 0;
    int height = 0;
    bool resample = false;
    int x = 0;
    int y = 0;
};

struct Layout {
    std::array<PartPlacement, 3> parts; // left, middle, right
    int canvasWidth = 0;
    int canvasHeight = 0;
    int leftPartWidth = 0; // x at which the middle part starts
};

// Row arrangement: the present parts side by side in the order left, middle,
// right, top-aligned, on a canvas targetHeight high and as wide as all present
// parts together. With equalise every part is scaled to targetHeight; without
// it each part keeps its size and is cut at the canvas's bottom edge.
// leftPartWidth is the left part's width (0 without one).
// Both layouts fail with the size refusal (partTooLargeText, then
// scaledPartTooLargeText for the slots in order, then canvasTooLargeText)
// when a part or the canvas would exceed the pixel cap.
Result<Layout> rowLayout(const SlotSizes& sizes, bool equalise, int targetHeight);

// The smallest edge a DCT-scaled decode of the slot file must keep so that the
// decoded picture still covers the part's final size on both sides; 0 (decode
// at full size) unless the part is reduced on both sides.
int decodeMinEdge(const SlotSize& source, const PartPlacement& part);

// Stacked arrangement, 1200 high. When both the left and the right part are
// present they share the left column, each scaled to 600 high, the right one
// directly below the left one; a single column part is scaled to 1200. The
// middle part, scaled to 1200, stands right of the column. leftPartWidth is
// the column's width when a middle part follows it, else 0 (no part starts
// right of the column, so the stamp of the export anchors at the left edge).
Result<Layout> stackedLayout(const SlotSizes& sizes);

} // namespace triptona::combine
