/*
 * Runs scanCFamily and scanClipper through the shared ScanHarness, one row per case with lines,
 * expected tags, end depth and start depth. The depth is the count of nested block comments
 * carried from line to line. The last test checks that this count stops at INT16_MAX.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

using test::ScanCase;

class CFamilyScannerTest : public ::testing::TestWithParam<test::ScanCase> {};

TEST_P(CFamilyScannerTest, TagsEveryLine) {
    test::expectScanCase(scanCFamily, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CFamilyScannerTest,
    ::testing::Values(
        ScanCase{"plain code", {"int x = 1;"}, {"NNNNNNNNNN"}, 0},
        ScanCase{"empty line keeps depth", {""}, {""}, 2, 2},
        ScanCase{"line comment", {"x; // note"}, {"NNNCCCCCCC"}, 0},
        ScanCase{"block comment closes on the line", {"a /* b */ c"}, {"NNCCCCCCCNN"}, 0},
        ScanCase{"nesting leaves depth one",
                 {"/* /* x */ y", "still"},
                 {"CCCCCCCCCCCC", "CCCCC"},
                 1},
        ScanCase{"opener then closer", {"/**/x"}, {"CCCCN"}, 0},
        ScanCase{"slash star slash opens only", {"/*/x"}, {"CCCC"}, 1},
        ScanCase{"closer at depth zero", {"a */ b"}, {"NNNCNN"}, 0},
        ScanCase{"line comment inside block hides closer",
                 {"x // y */ z", "w */ v"},
                 {"CCCCCCCCCCC", "CCCCNN"},
                 0,
                 1},
        ScanCase{"character constant with quote opens string",
                 {"c = '\"'; // x"},
                 {"NNNNNNNNNNNNN"},
                 0},
        ScanCase{"escaped quote ends string early",
                 {"s = \"a\\\"b\"; // c"},
                 {"NNNNNNNNNNNNNNNN"},
                 0},
        ScanCase{"comment opener inside string",
                 {"p(\"/* no */\"); /* yes */"},
                 {"NNNNNNNNNNNNNNNCCCCCCCCC"},
                 0},
        ScanCase{"quote inside block comment is ordinary",
                 {"/* \" */ x"},
                 {"CCCCCCCNN"},
                 0},
        ScanCase{"slash at end does not join next line's star",
                 {"a /", "* b"},
                 {"NNN", "NNN"},
                 0},
        ScanCase{"string never continues onto next line",
                 {"s = \"open", "// comment"},
                 {"NNNNNNNNN", "CCCCCCCCCC"},
                 0},
        ScanCase{"block spans lines", {"x /* a", "b", "c */ y"}, {"NNCCCC", "C", "CCCCNN"}, 0},
        ScanCase{"star slash star", {"/* a *", "/ b"}, {"CCCCCC", "CCC"}, 1}),
    [](const auto& info) { return test::testName(info.param.name); });

class ClipperScannerTest : public ::testing::TestWithParam<test::ScanCase> {};

TEST_P(ClipperScannerTest, TagsEveryLine) {
    test::expectScanCase(scanClipper, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ClipperScannerTest,
    ::testing::Values(
        ScanCase{"star line", {"  * note"}, {"CCCCCCCC"}, 0},
        ScanCase{"lone star line", {"*"}, {"C"}, 0},
        ScanCase{"star slash closes block", {"*/ x := 1"}, {"CCNNNNNNN"}, 0, 1},
        ScanCase{"double ampersand", {"x := 1 && y"}, {"NNNNNNNCCCC"}, 0},
        ScanCase{"star line inside block hides closer", {" * text */"}, {"CCCCCCCCCC"}, 1, 1},
        ScanCase{"slash amp slash is no comment", {"a/&/b"}, {"NNNNN"}, 0},
        ScanCase{"star amp slash does not close", {"x *&/ b"}, {"CCCCCCC"}, 1, 1},
        ScanCase{"amp inside string", {"? \"&&\" && c"}, {"NNNNNNNCCCC"}, 0},
        ScanCase{"c forms still work", {"a // b", "/* c */ d"}, {"NNCCCC", "CCCCCCCNN"}, 0}),
    [](const auto& info) { return test::testName(info.param.name); });

TEST(CFamilyScannerDepth, SaturatesInsteadOfOverflowing) {
    // Starts at the largest value the depth field can hold, then adds one more opener.
    ScanState state{INT16_MAX, 0};
    test::scanTags(scanCFamily, "/* again", state);
    EXPECT_EQ(state.depth, INT16_MAX);
}

}  // namespace
}  // namespace corvena
