/*
 * Runs scanCobol through the shared ScanHarness, one row per case with lines, expected tags, end
 * depth, start depth and an optional encoding. Depth 1 here means the last line was a comment
 * line, which lets a following continuation line be a comment too.
 */
#include <gtest/gtest.h>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

using test::ScanCase;

class CobolScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(CobolScannerTest, TagsEveryLine) {
    test::expectScanCase(scanCobol, GetParam());
}

// A '*' in column seven makes the rest of the line comment and sets depth 1. A '-' in column seven
// continues as a comment only after a comment line, as shown by the rows after "000100* a". Empty
// lines, lines shorter than seven columns and code lines reset the depth to 0. A '/' in column
// seven is code. A column is a character in UTF-8 but a byte in Windows-1252, so the two-byte
// letter moves the star from column seven to column eight.
INSTANTIATE_TEST_SUITE_P(
    Lines, CobolScannerTest,
    ::testing::Values(
        ScanCase{"code line", {"000100 MOVE A TO B."}, {"NNNNNNNNNNNNNNNNNNN"}, 0},
        ScanCase{"star in column seven", {"000100* note"}, {"NNNNNNCCCCCC"}, 1},
        ScanCase{"star is the seventh and last character", {"      *"}, {"NNNNNNC"}, 1},
        ScanCase{
            "star in another column", {"0001*00 X", "       * Y"}, {"NNNNNNNNN", "NNNNNNNNNN"}, 0},
        ScanCase{"empty line ends a run of comment lines", {""}, {""}, 0, 1},
        ScanCase{"short line ends a run of comment lines",
                 {"000100* a", "ABCDEF", "000300- b"},
                 {"NNNNNNCCC", "NNNNNN", "NNNNNNNNN"},
                 0},
        ScanCase{"continuation after a comment line",
                 {"000100* a", "000200- b", "000300- c"},
                 {"NNNNNNCCC", "NNNNNNCCC", "NNNNNNCCC"},
                 1},
        ScanCase{"continuation after a code line",
                 {"000100 MOVE", "000200- b"},
                 {"NNNNNNNNNNN", "NNNNNNNNN"},
                 0},
        ScanCase{"code line ends a run of comment lines",
                 {"000100* a", "000200 X", "000300- b"},
                 {"NNNNNNCCC", "NNNNNNNN", "NNNNNNNNN"},
                 0},
        ScanCase{"slash in column seven is code", {"000100/ page"}, {"NNNNNNNNNNNN"}, 0},
        // Columns count characters in UTF-8, bytes in Windows-1252.
        ScanCase{"utf8 star in the seventh character",
                 {"00010\xC3\xA9* not\xC3\xA9"},
                 {"NNNNNNCCCCCC"},
                 1,
                 0,
                 TextEncoding::Utf8},
        ScanCase{"the same bytes as windows put the star in column eight",
                 {"00010\xC3\xA9* not\xC3\xA9"},
                 {"NNNNNNNNNNNNNN"},
                 0}),
    [](const auto& info) { return test::testName(info.param.name); });

}  // namespace
}  // namespace corvena
