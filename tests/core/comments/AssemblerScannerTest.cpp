#include <gtest/gtest.h>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

using test::ScanCase;

class AssemblerScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(AssemblerScannerTest, TagsEveryLine) {
    test::expectScanCase(scanAssembler, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, AssemblerScannerTest,
    ::testing::Values(
        ScanCase{"plain code", {"mov ax, bx"}, {"NNNNNNNNNN"}, 0},
        ScanCase{"semicolon comment", {"inc ax ; up"}, {"NNNNNNNCCCC"}, 0},
        ScanCase{"backslash comment", {"inc ax \\ up"}, {"NNNNNNNCCCC"}, 0},
        ScanCase{"semicolon inside quotes", {"db \"a;b\""}, {"NNNNNCCC"}, 0},
        ScanCase{"comment block over lines",
                 {"COMMENT ^ text", "inside ; x", "end ^ mov"},
                 {"NNNNNNNNCCCCCC", "CCCCCCCCCC", "CCCCCNNNN"},
                 0},
        ScanCase{"block opens and closes on one line", {"COMMENT ^ a ^ b"}, {"NNNNNNNNCCCCCNN"}, 0},
        ScanCase{"delimiter is a letter of the word", {"COMMENT M xM y"}, {"NNNNNNNNCCCCNN"}, 0},
        ScanCase{"several blanks before the delimiter", {"COMMENT   ~x"}, {"NNNNNNNNNNCC"}, 1},
        ScanCase{
            "word inside other text is still a directive", {"xCOMMENT ^ y"}, {"NNNNNNNNNCCC"}, 1},
        ScanCase{"lower-case word is no directive", {"comment ^ x"}, {"NNNNNNNNNNN"}, 0},
        ScanCase{"word without blank is no directive", {"COMMENT^ x"}, {"NNNNNNNNNN"}, 0},
        ScanCase{"word followed only by blanks opens nothing", {"COMMENT   "}, {"NNNNNNNNNN"}, 0},
        ScanCase{"blanks-only directive keeps the open block",
                 {"COMMENT ^ a", "x COMMENT   ", "b ^ c"},
                 {"NNNNNNNNCCC", "CCCCCCCCCCCC", "CCCNN"},
                 0},
        ScanCase{"semicolon before delimiter keeps block shut",
                 {"; COMMENT ^ x", "next"},
                 {"CCCCCCCCCCCCC", "NNNN"},
                 0},
        ScanCase{
            "semicolon as delimiter opens nothing", {"COMMENT ; x", "y"}, {"NNNNNNNNCCC", "N"}, 0},
        ScanCase{"after the closer a semicolon starts a line comment",
                 {"COMMENT ^ a", "b ^ c ; d ^ e"},
                 {"NNNNNNNNCCC", "CCCNNNCCCCCCC"},
                 0},
        ScanCase{"no block reopens after the closer",
                 {"COMMENT ^ a", "b ^ COMMENT ^ c"},
                 {"NNNNNNNNCCC", "CCCNNNNNNNNNNNN"},
                 0},
        ScanCase{"line comment characters mean nothing inside a block",
                 {"COMMENT ^", "a ; b \\ ^ c"},
                 {"NNNNNNNNC", "CCCCCCCCCNN"},
                 0},
        ScanCase{"new delimiter closes the open block before the word",
                 {"COMMENT ^ a", "x # COMMENT # y ^", "z ^ #"},
                 {"NNNNNNNNCCC", "CCCNNNNNNNNNNNNNN", "NNNNN"},
                 0}),
    [](const auto& info) { return test::testName(info.param.name); });

TEST(AssemblerScannerState, CarriesDelimiterWhileBlockIsOpen) {
    ScanState state;
    test::scanTags(scanAssembler, "COMMENT ~ x", state);
    EXPECT_EQ(state, (ScanState{1, '~'}));
    EXPECT_EQ(test::scanTags(scanAssembler, "a ^ b", state), "CCCCC");
    EXPECT_EQ(state, (ScanState{1, '~'}));
    EXPECT_EQ(test::scanTags(scanAssembler, "", state), "");
    EXPECT_EQ(state, (ScanState{1, '~'}));
    EXPECT_EQ(test::scanTags(scanAssembler, "a ~ b", state), "CCCNN");
    EXPECT_EQ(state, ScanState{});
}

}  // namespace
}  // namespace corvena
