#pragma once
// The program's rounding rule for pixel sizes formed with a factor.

namespace triptona {

// Nearest integer, an exact half to the even neighbour (500.5 -> 500,
// 501.5 -> 502), independent of the floating-point rounding mode.
long long roundHalfEven(long double value);

} // namespace triptona
