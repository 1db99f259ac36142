/*
 * Runs scanAssembler through the shared ScanHarness. Each table row gives source lines and one tag
 * per character, with C marking comment text and N everything else. The first number after the
 * tags is the depth expected after the last line, the second is the depth the scan starts from,
 * and an optional encoding comes last. Separate tests look at the ScanState that is carried
 * between lines: while a COMMENT block is open it holds depth 1 and the delimiter as a code point.
 */
#include <gtest/gtest.h>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

using test::ScanCase;

class AssemblerScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(AssemblerScannerTest, TagsEveryLine) {
    test::expectScanCase(scanAssembler, GetParam());
}

// A ';' or '\' starts a line comment even between quotes. The upper-case word COMMENT, followed by
// at least one blank, opens a block at its first non-blank delimiter, even when the word sits
// inside other text. The block ends after the next copy of that delimiter, on the same or a later
// line. After the closer the rest of the line is code, where ';' still starts a comment but
// COMMENT opens nothing. ';' cannot be a delimiter, and a word followed only by blanks leaves any
// open block as it was.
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

// In UTF-8 the delimiter is a whole character, and only a whole character
// closes the block.
INSTANTIATE_TEST_SUITE_P(Utf8Lines, AssemblerScannerTest,
                         ::testing::Values(ScanCase{"letter of several bytes as delimiter",
                                                    {"COMMENT \xC3\xA9 t\xC3\xA8xt",
                                                     "inside \xC3\xA8", "end \xC3\xA9 mov"},
                                                    {"NNNNNNNNCCCCCC", "CCCCCCCC", "CCCCCNNNN"},
                                                    0,
                                                    0,
                                                    TextEncoding::Utf8},
                                           ScanCase{"a letter sharing its last byte does not close",
                                                    {"COMMENT \xC3\xA9 a", "\xC2\xA9 b \xC3\xA9 c"},
                                                    {"NNNNNNNNCCC", "CCCCCNN"},
                                                    0,
                                                    0,
                                                    TextEncoding::Utf8},
                                           ScanCase{
                                               "an invalid byte as delimiter closes only as itself",
                                               {"COMMENT \xA9 x", "caf\xC3\xA9 \xA9 y"},
                                               {"NNNNNNNNCCC", "CCCCCCNN"},
                                               0,
                                               0,
                                               TextEncoding::Utf8}),
                         [](const auto& info) { return test::testName(info.param.name); });

TEST(AssemblerScannerState, CarriesACharacterOfSeveralBytesAsItsCodePoint) {
    ScanState state;
    // The euro sign takes three bytes but is stored as one code point, so a later line can close
    // the block only with that whole character.
    test::scanTags(scanAssembler, "COMMENT \xE2\x82\xAC x", state, {}, TextEncoding::Utf8);
    EXPECT_EQ(state, (ScanState{1, U'\u20AC'}));
}

TEST(AssemblerScannerState, CarriesDelimiterWhileBlockIsOpen) {
    ScanState state;
    test::scanTags(scanAssembler, "COMMENT ~ x", state);
    EXPECT_EQ(state, (ScanState{1, '~'}));
    // A character other than the stored delimiter, here '^', closes nothing, and the whole line
    // stays comment.
    EXPECT_EQ(test::scanTags(scanAssembler, "a ^ b", state), "CCCCC");
    EXPECT_EQ(state, (ScanState{1, '~'}));
    // An empty line keeps both the depth and the delimiter.
    EXPECT_EQ(test::scanTags(scanAssembler, "", state), "");
    EXPECT_EQ(state, (ScanState{1, '~'}));
    // The '~' at index 2 closes the block: "a ~" is comment, " b" is code, and the state goes back
    // to its default.
    EXPECT_EQ(test::scanTags(scanAssembler, "a ~ b", state), "CCCNN");
    EXPECT_EQ(state, ScanState{});
}

}  // namespace
}  // namespace corvena
