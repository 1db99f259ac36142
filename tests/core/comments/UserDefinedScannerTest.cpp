/*
 * Checks the scanner for user-defined comments, which takes a single-line identifier and a start
 * and end pair from the scan context. A block's depth is carried between lines and saturates at
 * INT16_MAX. Identifiers are matched case-sensitively, blanks included, and an identifier whose
 * flag is off, or which is empty, never matches.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

using test::ScanCase;

// The identifiers as the settings hold them; the flags follow from them.
UserDefinedComments identifiers(std::string_view single, std::string_view start,
                                std::string_view end) {
    // The single-line flag needs a non-empty single identifier and the block flag needs both start
    // and end, so a start without an end turns blocks off entirely.
    return UserDefinedComments{single, start, end, !single.empty(), !start.empty() && !end.empty()};
}

// A set of identifiers paired with the lines to scan and the tags and depths expected.
struct UserCase {
    UserDefinedComments user;
    ScanCase scan;
};

void PrintTo(const UserCase& userCase, std::ostream* os) {
    *os << userCase.scan.name;
}

class UserDefinedScannerTest : public ::testing::TestWithParam<UserCase> {};

TEST_P(UserDefinedScannerTest, TagsEveryLine) {
    ScanContext context{GetParam().user};
    test::expectScanCase(scanUserDefined, GetParam().scan, context);
}

// Three different identifiers that share no characters.
const UserDefinedComments kPlain = identifiers("##", "<<", ">>");

INSTANTIATE_TEST_SUITE_P(
    Lines, UserDefinedScannerTest,
    ::testing::Values(
        UserCase{kPlain, {"no identifier outside a block", {"a b"}, {"NNN"}, 0}},
        UserCase{kPlain, {"no identifier inside a block", {"a b"}, {"CCC"}, 2, 2}},
        UserCase{kPlain, {"empty line keeps depth", {""}, {""}, 3, 3}},
        UserCase{kPlain, {"code then start", {"a << b"}, {"NNCCCC"}, 1}},
        UserCase{kPlain, {"start text end code", {"<< x >> y"}, {"CCCCCCCNN"}, 0}},
        UserCase{kPlain, {"two starts count once", {"<< a << b"}, {"CCCCCCCCC"}, 1}},
        UserCase{kPlain, {"two ends count once", {">> a >> b"}, {"CCCCCCCCC"}, 1, 2}},
        UserCase{kPlain, {"second end takes the role left", {">> a >> b"}, {"CCNNNNNNN"}, 0, 1}},
        UserCase{kPlain, {"start then two ends", {"<< a >> b >> c"}, {"CCCCCCCNNNNNNN"}, 0}},
        UserCase{kPlain, {"end at depth zero", {"a >> b"}, {"NNNNNN"}, 0}},
        UserCase{kPlain, {"single-line comment", {"a ## b"}, {"NNCCCC"}, 0}},
        UserCase{kPlain,
                 {"single-line inside block hides end",
                  {"x ## y >> z", "w"},
                  {"CCCCCCCCCCC", "C"},
                  1,
                  1}},
        UserCase{kPlain,
                 {"block spans lines", {"a << b", "c", "d >> e"}, {"NNCCCC", "C", "CCCCNN"}, 0}},
        UserCase{kPlain,
                 {"nesting over lines", {"<< << a >>", "b >> c"}, {"CCCCCCCCCC", "CCCCNN"}, 0}},
        UserCase{identifiers("REM", "BEGIN", "END"),
                 {"case differs", {"rem x begin end"}, {"NNNNNNNNNNNNNNN"}, 0}},
        UserCase{identifiers("", "( ", " )"),
                 {"blanks belong to identifiers", {"f(x) ( note ) y"}, {"NNNNNCCCCCCCCNN"}, 0}},
        UserCase{
            identifiers("%%", "%%", "!!"),
            {"single equals start: no block opens", {"a %% b", "c !! d"}, {"NNCCCC", "NNNNNN"}, 0}},
        UserCase{identifiers("%%", "<<", "%%"),
                 {"single equals end: no block closes", {"<< a %% b", "c"}, {"CCCCCCCCC", "C"}, 1}},
        UserCase{identifiers("/", "/*", "*/"),
                 {"start beginning with single loses the tie", {"a /* b"}, {"NNCCCC"}, 0}},
        UserCase{identifiers("", "<<", "<"),
                 {"start wins a tie with end", {"a << b"}, {"NNCCCC"}, 1}},
        UserCase{identifiers("", "/*", "*/"),
                 {"end overlapping the start is not seen", {"/*/ x"}, {"CCCCC"}, 1}},
        UserCase{identifiers("", "/*", "*/"),
                 {"start directly followed by end", {"/**/x"}, {"CCCCN"}, 0}},
        UserCase{identifiers("", "<<", ""),
                 {"start without end is not used", {"a << b >> c"}, {"NNNNNNNNNNN"}, 0}},
        UserCase{identifiers("", "", ">>"),
                 {"end without start is not used", {"a << b >> c"}, {"CCCCCCCCCCC"}, 1, 1}},
        UserCase{UserDefinedComments{"", "", "", true, true},
                 {"empty identifiers never match", {"a b"}, {"NNN"}, 0}}),
    [](const auto& info) { return test::testName(info.param.scan.name); });

// As with Pascal, a depth already at INT16_MAX stays there when another start is seen.
TEST(UserDefinedScannerDepth, SaturatesInsteadOfOverflowing) {
    ScanContext context{kPlain};
    ScanState state{INT16_MAX, 0};
    EXPECT_EQ(test::scanTags(scanUserDefined, "<< a << b", state, context), "CCCCCCCCC");
    EXPECT_EQ(state.depth, INT16_MAX);
}

}  // namespace
}  // namespace corvena
