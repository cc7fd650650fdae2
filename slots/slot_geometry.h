#pragma once
// The arithmetic of the slot views, kept apart from the widgets: the fit
// rule, the live selection sizes, the crop rectangle and the typed angle.

#include <QPoint>
#include <QSize>
#include <QString>

#include <optional>

namespace triptona::subimages {

// Free margin of the fit rule, in view pixels.
inline constexpr int kFitMargin = 4;
// The smallest display scale in percent.
inline constexpr float kMinScalePercent = 1.0f;

// ScalePercent that fits a picture into a view of the given outer size:
// 100 * min((w - 4) / pw, (h - 4) / ph), single precision, never below 1.
// Pictures smaller than the view are enlarged. Needs a non-empty picture.
float fitScalePercent(QSize outerViewSize, QSize pictureSize);

// A scale below 1 percent is taken as 1.
float clampScalePercent(float percent);

// 100 / ScalePercent in extended precision: converts view pixels to picture pixels.
long double viewFactorOf(float scalePercent);

// Size in picture pixels of a view distance: the product in extended
// precision, cut towards zero.
long long toPicturePixels(int viewDistance, long double viewFactor);

// The rectangle handed to the rectangle copy: corners and the new size as the
// selection computes them (the size from the unrounded products, so it may
// differ by one from right - left).
struct CropRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width = 0;
    int height = 0;
    bool operator==(const CropRect&) const = default;
};

// The rectangle of a selection from press point to release point (view
// coordinates) at the given scale: f = 100 / ScalePercent as double, each
// coordinate times f, corners cut towards zero, width and height cut from the
// differences of the products. Not normalised.
CropRect selectionRect(QPoint press, QPoint release, float scalePercent);

// A rectangle as the copy receives it: corners ordered (a selection dragged to
// the left or upwards is turned round), then clipped to the picture. A side
// that was clipped takes its size from the clipped corners. Nothing when the
// result covers no pixel (a click without movement, a rectangle beside the
// picture).
std::optional<CropRect> normalisedToPicture(const CropRect& rect, QSize pictureSize);

// Size of a selection from start to end (view coordinates, in either order)
// as the crop takes it, for the status bar and the height question: each
// corner times factor and cut towards zero, the rectangle ordered and clipped
// to extent, a side that was not clipped sized from the view distance times
// factor. Zero where nothing of the extent is covered. factor 100 /
// ScalePercent with the picture's size gives picture pixels, factor 1 with
// the size of the picture as shown gives view pixels.
QSize clippedSelectionSize(QPoint start, QPoint end, long double factor, QSize extent);

// Rectangle text "L,T,R,B" of the command line: four integers whose
// differences (the sizes) fit an int.
std::optional<CropRect> parseRectText(const QString& text);

// Reads an angle typed in the user's number format (QLocale(), a comma in
// German); thousands separators are not accepted. Nothing when not a number.
std::optional<double> parseAngle(const QString& text);

} // namespace triptona::subimages
