/*
 * Parses typed decimals and calibration lengths, writes millimetres with a decimal comma, carries
 * pixels-per-millimetre scales through resizing, picks round scale-bar lengths with labels, and
 * checks whether calibrated parts agree. resizedScales maps each part's edges through mapEdge and
 * rescales only calibrated parts by the width factor. All functions are stateless.
 */
#include "scale.h"

#include "numbers.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace triptona {

std::optional<double> parseDecimal(const QString& text) {
    QString t = text.trimmed();
    // The comma becomes a point before counting, so "1,2.3" has two points and fails.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty() || t.count(QLatin1Char('.')) > 1 || t == QLatin1String("."))
        return std::nullopt;
    for (const QChar c : t)
        if (!c.isDigit() && c != QLatin1Char('.'))
            return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> parseCalibrationMm(const QString& text) {
    const std::optional<double> mm = parseDecimal(text);
    // A hair of tolerance at the ends: "0,1" is 0.1 whatever the binary value.
    if (!mm || *mm < kShortestCalibrationMm * (1 - 1e-9) ||
        *mm > kLongestCalibrationMm * (1 + 1e-9))
        return std::nullopt;
    return mm;
}

QString millimetreText(double mm) {
    // Example: 0.5 gives "0.500", then "0.5", then "0,5"; 12 gives "12.000", then "12.", then
    // "12".
    QString text = QString::number(mm, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

namespace {

// Mapping edges rather than widths keeps the shared edges of neighbouring parts equal. Example:
// edge 3 from 1000 to 500 is 1.5, which rounds half-even to 2.
int mapEdge(int edge, int from, int to) {
    return static_cast<int>(
        roundHalfEven(static_cast<long double>(edge) * to / static_cast<long double>(from)));
}

} // namespace

double resizedScale(double pxPerMm, int fromWidth, int toWidth) {
    if (fromWidth <= 0 || toWidth <= 0)
        return pxPerMm;
    return pxPerMm * toWidth / fromWidth;
}

PartScales resizedScales(const PartScales& parts, int fromWidth, int fromHeight, int toWidth,
                         int toHeight) {
    if (fromWidth <= 0 || fromHeight <= 0 || toWidth <= 0 || toHeight <= 0)
        return parts;
    PartScales out;
    out.reserve(parts.size());
    for (const PartScale& p : parts) {
        const int left = mapEdge(p.rect.left(), fromWidth, toWidth);
        const int top = mapEdge(p.rect.top(), fromHeight, toHeight);
        const int right = mapEdge(p.rect.left() + p.rect.width(), fromWidth, toWidth);
        const int bottom = mapEdge(p.rect.top() + p.rect.height(), fromHeight, toHeight);
        out.push_back({QRect(left, top, right - left, bottom - top),
                       p.calibrated() ? resizedScale(p.pxPerMm, fromWidth, toWidth) : 0.0});
    }
    return out;
}

double roundLength(double targetMm) {
    if (!(targetMm > 0.1)) // NaN too
        return 0.1;
    if (targetMm >= kLongestRoundLengthMm)
        return kLongestRoundLengthMm;
    // The candidates are 1, 2 and 5 times the target's decade and the next
    // decade: found by a logarithm, not by a search, so that every finite
    // length ends in the same few steps.
    const int exponent = static_cast<int>(std::floor(std::log10(targetMm)));
    double best = 0.1;
    double bestDistance = std::abs(std::log(targetMm / best));
    // Starting at no less than -1 includes 0.1, 0.2 and 0.5. Example: target 3 has exponent 0, so
    // the candidates are 1 to 50; 2 lies log 1.5 away and 5 lies log 1.67 away, so 2 wins.
    for (int k = std::max(exponent, -1); k <= exponent + 1; ++k) {
        for (const double step : {1.0, 2.0, 5.0}) {
            // Built from integers of tenths: 10^k * step without drift.
            const double length = std::round(std::pow(10.0, k + 1) * step) / 10;
            const double distance = std::abs(std::log(targetMm / length));
            // The margin keeps the earlier, shorter candidate on a tie.
            if (distance < bestDistance - 1e-12) {
                best = length;
                bestDistance = distance;
            }
        }
    }
    // Just below the cap, k = exponent + 1 can reach 5e12.
    return std::min(best, kLongestRoundLengthMm);
}

QString lengthLabel(double mm) {
    // Example: 1500 mm gives "1,5 m".
    if (mm >= 1000)
        return millimetreText(mm / 1000) + QStringLiteral(" m");
    if (mm >= 10)
        return millimetreText(mm / 10) + QStringLiteral(" cm");
    return millimetreText(mm) + QStringLiteral(" mm");
}

bool scalesAgree(const PartScales& parts) {
    double lo = 0, hi = 0;
    int n = 0;
    for (const PartScale& p : parts) {
        if (!p.calibrated())
            continue;
        // The first calibrated part sets both bounds.
        lo = n == 0 ? p.pxPerMm : std::min(lo, p.pxPerMm);
        hi = n == 0 ? p.pxPerMm : std::max(hi, p.pxPerMm);
        ++n;
    }
    // Example: scales 10 and 10.2 agree; 10 and 10.3 do not.
    return n >= 2 && hi <= lo * 1.02;
}

} // namespace triptona
