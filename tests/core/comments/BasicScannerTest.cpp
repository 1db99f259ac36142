/*
 * Runs scanBasic through the shared ScanHarness, one row per case with source lines, expected
 * tags, end depth and start depth. The rows check when REM and the apostrophe start a comment and
 * how strings shield them.
 */
#include <gtest/gtest.h>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

using test::ScanCase;

class BasicScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(BasicScannerTest, TagsEveryLine) {
    test::expectScanCase(scanBasic, GetParam());
}

// An upper-case REM followed by a blank starts a comment at its R, even at the end of an
// identifier such as PREM. A second R restarts the match, so RREM still counts, while a doubled E
// or M, a missing blank or a quote inside the word does not. An apostrophe outside a string starts
// a comment. Strings and keywords end with the line. A start depth of 3 or 1 comes back as 0, so
// every line leaves depth 0.
INSTANTIATE_TEST_SUITE_P(
    Lines, BasicScannerTest,
    ::testing::Values(
        ScanCase{"plain code", {"10 PRINT X"}, {"NNNNNNNNNN"}, 0},
        ScanCase{"empty line clears depth", {""}, {""}, 0, 3},
        ScanCase{"code line clears depth", {"X = 1"}, {"NNNNN"}, 0, 1},
        ScanCase{"REM at line start", {"REM note"}, {"CCCCCCCC"}, 0},
        ScanCase{"REM after line number", {"10 REM x"}, {"NNNCCCCC"}, 0},
        ScanCase{"REM alone stays normal", {"REM"}, {"NNN"}, 0},
        ScanCase{"lower-case rem is no keyword", {"rem x"}, {"NNNNN"}, 0},
        ScanCase{"identifier ending in REM starts comment at R", {"PREM x"}, {"NCCCCC"}, 0},
        ScanCase{"second R restarts the keyword", {"RREM x"}, {"NCCCCC"}, 0},
        ScanCase{"doubled E is no keyword", {"REEM x"}, {"NNNNNN"}, 0},
        ScanCase{"doubled M is no keyword", {"REMM x"}, {"NNNNNN"}, 0},
        ScanCase{"REM without blank is no keyword", {"REMARK = 1"}, {"NNNNNNNNNN"}, 0},
        ScanCase{"apostrophe comment", {"X = 1 ' note"}, {"NNNNNNCCCCCC"}, 0},
        ScanCase{"apostrophe inside string", {"PRINT \"it's\""}, {"NNNNNNNNNNNN"}, 0},
        ScanCase{"REM inside string", {"PRINT \"REM x\""}, {"NNNNNNNNNNNNN"}, 0},
        ScanCase{"apostrophe after string", {"PRINT \"a\" 'b"}, {"NNNNNNNNNNCC"}, 0},
        ScanCase{"REM right after string", {"A$=\"X\"REM c"}, {"NNNNNNCCCCC"}, 0},
        ScanCase{"quote breaks the keyword", {"RE\"M \" x"}, {"NNNNNNNN"}, 0},
        ScanCase{"keyword never joins across lines", {"X RE", "M Y"}, {"NNNN", "NNN"}, 0},
        ScanCase{"string never continues onto next line",
                 {"PRINT \"abc", "' note"},
                 {"NNNNNNNNNN", "CCCCCC"},
                 0}),
    [](const auto& info) { return test::testName(info.param.name); });

}  // namespace
}  // namespace corvena
