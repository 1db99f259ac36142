/*
 * Runs scanFortran through the shared ScanHarness, one row per case with lines, expected tags, end
 * depth, start depth and an optional encoding. The rows cover the column-one comment marker, '!'
 * as the first non-blank, and the comment starters that count only from column seven.
 */
#include <gtest/gtest.h>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

using test::ScanCase;

class FortranScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(FortranScannerTest, TagsEveryLine) {
    test::expectScanCase(scanFortran, GetParam());
}

// Any character other than blank or tab in column one makes the whole line comment, digits
// included. A '!' as the first non-blank is a comment unless it stands in column six, where it
// marks a continuation. From column seven on, the first '!' or ';' outside '...' starts a comment.
// A '!' before column seven after code stays code. An empty line resets depth 2 to 0. In UTF-8 the
// two-byte letters count as one column each, so the '!' lands in column five, not seven.
INSTANTIATE_TEST_SUITE_P(
    Lines, FortranScannerTest,
    ::testing::Values(
        ScanCase{"statement", {"      X = 1"}, {"NNNNNNNNNNN"}, 0},
        ScanCase{"empty line clears depth", {""}, {""}, 0, 2},
        ScanCase{"C in column one", {"C note"}, {"CCCCCC"}, 0},
        ScanCase{"label in column one", {"100   CONTINUE"}, {"CCCCCCCCCCCCCC"}, 0},
        ScanCase{"tab in column one is no comment", {"\tX = 1"}, {"NNNNNN"}, 0},
        ScanCase{"bang as first non-blank", {"   ! note"}, {"CCCCCCCCC"}, 0},
        ScanCase{"bang as first non-blank of a short line", {" !"}, {"CC"}, 0},
        ScanCase{"bang in column six is a continuation", {"     !X = 1"}, {"NNNNNNNNNNN"}, 0},
        ScanCase{"continuation with a later bang", {"     !X = 1 ! c"}, {"NNNNNNNNNNNNCCC"}, 0},
        ScanCase{"bang from column seven", {"      X = 1 ! note"}, {"NNNNNNNNNNNNCCCCCC"}, 0},
        ScanCase{"semicolon from column seven", {"      X = 1 ; Y"}, {"NNNNNNNNNNNNCCC"}, 0},
        ScanCase{"semicolon before bang", {"      A ; B ! C"}, {"NNNNNNNNCCCCCCC"}, 0},
        ScanCase{"bang before semicolon", {"      A ! B ; C"}, {"NNNNNNNNCCCCCCC"}, 0},
        ScanCase{"bang inside character constant",
                 {"      PRINT *, 'a!b'"},
                 {"NNNNNNNNNNNNNNNNNCCC"},
                 0},
        ScanCase{"bang before column seven after code", {"  X !  Y"}, {"NNNNNNNN"}, 0},
        ScanCase{"short statement", {"   X"}, {"NNNN"}, 0},
        // The statement column counts characters in UTF-8, bytes in Windows-1252.
        ScanCase{"utf8 bang in the fifth character is code",
                 {"  \xC3\xA9\xC3\xA9! Y"},
                 {"NNNNNNN"},
                 0,
                 0,
                 TextEncoding::Utf8},
        ScanCase{"the same bytes as windows put the bang in column seven",
                 {"  \xC3\xA9\xC3\xA9! Y"},
                 {"NNNNNNCCC"},
                 0},
        ScanCase{"utf8 bang from the seventh character",
                 {"      \xCE\xA9 ! \xCE\xB1\xCE\xB2"},
                 {"NNNNNNNNCCCC"},
                 0,
                 0,
                 TextEncoding::Utf8}),
    [](const auto& info) { return test::testName(info.param.name); });

}  // namespace
}  // namespace corvena
