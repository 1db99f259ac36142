#pragma once

#include <string_view>

namespace corvena {

/// The number at the start of the text, read as atof reads it in the "C"
/// locale: blanks skipped, then an optional sign, digits with an optional
/// fraction and an optional exponent. Text without a leading number gives
/// 0.0. Hexadecimal numbers, "inf" and "nan" are not numbers here, and a
/// value outside the range of double gives 0.0 rather than an infinity.
double parseLeadingDecimal(std::string_view text);

}  // namespace corvena
