#pragma once
// Printed exponents as the original's C runtime wrote them: at least three digits
// ("1.000e-006"), where a file format fixes that width.
#include <string>

namespace vnk {

// The text of a printf e-format with its exponent widened to three digits; texts without an
// exponent (inf, nan, fixed forms) come back unchanged.
std::string ThreeDigitExponent(std::string text);

} // namespace vnk
