/*
 * Parses the leading number of a text as atof does in the C locale, without depending on the
 * current locale. It scans the number's extent by hand and hands exactly that slice to
 * std::from_chars.
 */
#include "core/app/DecimalText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace corvena {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t skipDigits(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isDigit(text[pos])) {
        ++pos;
    }
    return pos;
}

}  // namespace

double parseLeadingDecimal(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && isSpace(text[pos])) {
        ++pos;
    }
    bool negative = false;
    // The sign is consumed here so that from_chars sees only an unsigned number; the result is
    // negated at the end.
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    // Take only the characters that form the number, so that from_chars
    // sees exactly what atof would use.
    std::size_t start = pos;
    std::size_t intEnd = skipDigits(text, pos);
    bool haveDigits = intEnd > pos;
    pos = intEnd;
    if (pos < text.size() && text[pos] == '.') {
        std::size_t fracEnd = skipDigits(text, pos + 1);
        // A lone "." is not a number: "5." and ".5" are accepted, while "." gives 0.0.
        if (haveDigits || fracEnd > pos + 1) {
            haveDigits = true;
            pos = fracEnd;
        }
    }
    if (!haveDigits) {
        return 0.0;
    }
    if (pos < text.size() && (text[pos] == 'e' || text[pos] == 'E')) {
        std::size_t expPos = pos + 1;
        if (expPos < text.size() && (text[expPos] == '+' || text[expPos] == '-')) {
            ++expPos;
        }
        std::size_t expEnd = skipDigits(text, expPos);
        // An exponent without digits is left out of the slice, so "2e" and "2e+" both parse as 2.
        if (expEnd > expPos) {
            pos = expEnd;
        }
    }

    std::string_view number = text.substr(start, pos - start);
    double value = 0.0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                     std::chars_format::general);
    // An overflow such as "1e999" makes from_chars report result_out_of_range, so 0.0 is returned
    // rather than an infinity.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(value)) {
        return 0.0;
    }
    return negative ? -value : value;
}

}  // namespace corvena
