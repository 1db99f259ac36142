/*
 * Checks the Pascal scanner. Braces open and close comments that nest, counted by a depth carried
 * between lines. A closing brace at depth zero is tagged as comment but leaves the depth at zero.
 * Double quotes make a string only outside comments and only to the end of the line, while
 * apostrophes, "(*" and "//" are ordinary characters.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

using test::ScanCase;

class PascalScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(PascalScannerTest, TagsEveryLine) {
    test::expectScanCase(scanPascal, GetParam());
}

// Nesting is why "{ { a } b" ends at depth one and tags the whole next line as comment too.
INSTANTIATE_TEST_SUITE_P(
    Lines, PascalScannerTest,
    ::testing::Values(
        ScanCase{"plain code", {"x := y + 1;"}, {"NNNNNNNNNNN"}, 0},
        ScanCase{"empty line keeps depth", {""}, {""}, 2, 2},
        ScanCase{"comment on one line", {"x {c} y"}, {"NNCCCNN"}, 0},
        ScanCase{"closing brace that closes nothing", {"a } b"}, {"NNCNN"}, 0},
        ScanCase{"nesting leaves depth one", {"{ { a } b", "next"}, {"CCCCCCCCC", "CCCC"}, 1},
        ScanCase{"comment spans lines", {"x { a", "b", "c } y"}, {"NNCCC", "C", "CCCNN"}, 0},
        ScanCase{
            "brace between apostrophes opens", {"c := '{';", "x } y"}, {"NNNNNNCCC", "CCCNN"}, 0},
        ScanCase{"brace inside string opens nothing", {"s := \"{\";", "x"}, {"NNNNNNNNN", "N"}, 0},
        ScanCase{"closing brace inside string", {"s := \"}\" {x", "y"}, {"NNNNNNNNNCC", "C"}, 1},
        ScanCase{"quote inside comment is ordinary", {"{ \" } x"}, {"CCCCCNN"}, 0},
        ScanCase{"quote at depth carried from line before", {"\"} x"}, {"CCNN"}, 0, 1},
        ScanCase{"string then comment", {"\"a\" {b}"}, {"NNNNCCC"}, 0},
        ScanCase{"string never continues onto next line",
                 {"s := \"abc", "{ x }"},
                 {"NNNNNNNNN", "CCCCC"},
                 0},
        ScanCase{"parenthesis star is ordinary",
                 {"(* x *) // y", "{ (* x *) }"},
                 {"NNNNNNNNNNNN", "CCCCCCCCCCC"},
                 0}),
    [](const auto& info) { return test::testName(info.param.name); });

// A depth already at INT16_MAX stays there when another brace opens, and the line is still tagged
// as comment.
TEST(PascalScannerDepth, SaturatesInsteadOfOverflowing) {
    ScanState state{INT16_MAX, 0};
    EXPECT_EQ(test::scanTags(scanPascal, "{ again", state), "CCCCCCC");
    EXPECT_EQ(state.depth, INT16_MAX);
}

}  // namespace
}  // namespace corvena
