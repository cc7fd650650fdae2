#pragma once
// How big things are in a picture: a view's calibration (pixels per
// millimetre), carried through every scaling into the stored picture, and the
// round lengths and labels of a scale bar. Plain values; no pictures.

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace triptona {

// The calibration a user can give: a measured line of 0.1 to 1000 mm.
inline constexpr double kShortestCalibrationMm = 0.1;
inline constexpr double kLongestCalibrationMm = 1000.0;

// The scales a user can give a view, typed or measured: 0.01 to 10000 pixels
// per millimetre (a ruler photographed from a metre away to a thousandth of a
// millimetre under the microscope).
struct ScaleRange {
    double least;
    double most;
    bool contains(double pxPerMm) const { return pxPerMm >= least && pxPerMm <= most; }
};
inline constexpr ScaleRange kCalibrationRange{0.01, 10000.0};
// The scales read from a file: the calibration range with room for the
// composition's and the export's scaling (a factor of 100 either way).
// Anything else is a forgery or damage and is not trusted.
inline constexpr ScaleRange kStoredScaleRange{0.0001, 1e6};

// A non-negative decimal number as typed: digits with at most one decimal
// comma or point, blanks around it allowed; no sign, no exponent, no "inf".
// Nothing else parses.
std::optional<double> parseDecimal(const QString& text);

// A millimetre length as typed (parseDecimal), within 0.1 to 1000 mm.
std::optional<double> parseCalibrationMm(const QString& text);

// A length in millimetres as the program writes it: German decimal comma,
// at most three decimals, no trailing zeros ("0,5", "12", "1,25").
QString millimetreText(double mm);

// One part of a picture with its scale: the part's rectangle in the picture's
// pixels and its pixels per millimetre (horizontally); 0 when the part is not
// calibrated.
struct PartScale {
    QRect rect;
    double pxPerMm = 0;
    bool calibrated() const { return pxPerMm > 0; }
    bool operator==(const PartScale&) const = default;
};
using PartScales = std::vector<PartScale>;

// The parts of a picture of fromWidth x fromHeight resized to toWidth x
// toHeight: rectangles mapped edge by edge (each edge rounded to the nearest
// pixel), scales multiplied by toWidth / fromWidth, the horizontal factor the
// resampling applied. Sizes of 0 leave the parts as they are.
PartScales resizedScales(const PartScales& parts, int fromWidth, int fromHeight, int toWidth,
                         int toHeight);

// A picture's scale after it was resized from fromWidth to toWidth pixels wide.
double resizedScale(double pxPerMm, int fromWidth, int toWidth);

// The round length (0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50 ... mm) nearest to
// targetMm on a logarithmic scale (a tie goes to the shorter one); at least
// 0.1 mm and at most kLongestRoundLengthMm. Any input gives one, in a fixed
// number of steps: NaN and lengths below 0.1 mm give 0.1 mm, infinity the
// longest.
inline constexpr double kLongestRoundLengthMm = 1e12;
double roundLength(double targetMm);

// The label of a round length: "0,5 mm" and "5 mm" below a centimetre,
// "1 cm" ... "50 cm" below a metre, "1 m" and above beyond.
QString lengthLabel(double mm);

// Whether every calibrated part's scale lies within 2 % of every other's
// (the largest at most 1.02 times the smallest). False without two.
bool scalesAgree(const PartScales& parts);

} // namespace triptona
