/*
 * Table tests for parseLeadingDecimal, which reads the decimal number at the start of a text and
 * ignores whatever follows. The cases fix its grammar: leading blanks, an optional sign directly
 * before the digits, digits with at most one point, and an exponent only when digits follow it.
 * Anything that is not such a number yields 0.0, including infinity, NaN, hexadecimal beyond its
 * first zero, and values too large for a double. A result of zero therefore does not tell a real
 * "0" from a failure.
 */
#include "core/app/DecimalText.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

struct DecimalCase {
    const char* name;
    std::string text;
    double expected;
};

void PrintTo(const DecimalCase& c, std::ostream* os) {
    *os << c.name;
}

class DecimalTextTest : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalTextTest, ReadsLeadingNumber) {
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so results such as 25.4 and 0.2 need
    // not be produced bit for bit.
    EXPECT_DOUBLE_EQ(parseLeadingDecimal(GetParam().text), GetParam().expected);
}

// Worked cases: "1e+x" stops before the e because no digit follows the sign, giving 1.0. "1.2.3"
// stops at the second point, giving 1.2. The NUL case builds a three-byte string, so the 2 after
// the NUL is present but unread, giving 4.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalTextTest,
    ::testing::Values(
        DecimalCase{"one point zero", "1.0", 1.0}, DecimalCase{"millimetres", "25.4", 25.4},
        DecimalCase{"integer", "3", 3.0}, DecimalCase{"leading blanks skipped", " \t\n 7.5", 7.5},
        DecimalCase{"minus sign", "-2.5", -2.5}, DecimalCase{"plus sign", "+3", 3.0},
        DecimalCase{"fraction only", ".5", 0.5}, DecimalCase{"point without fraction", "5.", 5.0},
        DecimalCase{"exponent", "1e3", 1000.0}, DecimalCase{"negative exponent", "2E-1", 0.2},
        DecimalCase{"exponent without digits", "1e", 1.0},
        DecimalCase{"exponent sign without digits", "1e+x", 1.0},
        DecimalCase{"text after number", "0.75in", 0.75},
        DecimalCase{"comma is not a decimal point", "1,5", 1.0},
        DecimalCase{"second point ends number", "1.2.3", 1.2},
        DecimalCase{"no leading number", "abc", 0.0}, DecimalCase{"empty", "", 0.0},
        DecimalCase{"point alone", ".", 0.0}, DecimalCase{"sign alone", "-", 0.0},
        DecimalCase{"blank between sign and digits", "- 1", 0.0},
        DecimalCase{"hexadecimal reads its zero", "0x1A", 0.0},
        DecimalCase{"infinity is no number", "inf", 0.0},
        DecimalCase{"nan is no number", "nan", 0.0},
        DecimalCase{"overflow gives zero", "1e400", 0.0},
        DecimalCase{"negative overflow gives zero", "-1e400", 0.0},
        DecimalCase{"many digits overflow", std::string(400, '9'), 0.0},
        DecimalCase{"stops at NUL",
                    std::string("4\0"
                                "2",
                                3),
                    4.0}),
    [](const auto& info) { return test::testName(info.param.name); });

}  // namespace
}  // namespace corvena
