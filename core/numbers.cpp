/*
 * Rounds half to even through floor and the leftover fraction.
 */
#include "numbers.h"

#include <cmath>

namespace triptona {

long long roundHalfEven(long double value) {
    const long double lower = std::floor(value);
    const long double fraction = value - lower;
    auto result = static_cast<long long>(lower);
    // Example: -2.5 floors to -3 with fraction 0.5, and -3 is odd, so -2.
    if (fraction > 0.5L || (fraction == 0.5L && (result % 2 != 0)))
        ++result;
    return result;
}

} // namespace triptona
