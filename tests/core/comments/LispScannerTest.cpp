/*
 * Checks the Lisp scanner. A semicolon starts a comment ('C') that runs to the end of the line
 * unless it lies inside a double-quoted string. Strings end with their line, and an empty line
 * resets the carried depth to zero.
 */
#include <gtest/gtest.h>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

using test::ScanCase;

class LispScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(LispScannerTest, TagsEveryLine) {
    test::expectScanCase(scanLisp, GetParam());
}

// The last two numbers of a case are the depth expected after the last line and, when given, the
// depth to start from.
INSTANTIATE_TEST_SUITE_P(
    Lines, LispScannerTest,
    ::testing::Values(ScanCase{"plain code", {"(car x)"}, {"NNNNNNN"}, 0},
                      ScanCase{"empty line clears depth", {""}, {""}, 0, 4},
                      ScanCase{"comment after code", {"(car x) ; head"}, {"NNNNNNNNCCCCCC"}, 0},
                      ScanCase{"whole-line comment", {";;; title"}, {"CCCCCCCCC"}, 0},
                      ScanCase{"semicolon inside string", {"(print \";\")"}, {"NNNNNNNNNNN"}, 0},
                      ScanCase{"comment after closed string", {"\"a\" ; b"}, {"NNNNCCC"}, 0},
                      ScanCase{"quote inside comment", {"; \"x\" ; y"}, {"CCCCCCCCC"}, 0},
                      ScanCase{"two strings", {"\"a\" \";\" ;c"}, {"NNNNNNNNCC"}, 0},
                      ScanCase{"string never continues onto next line",
                               {"(s \"abc ;", "; x"},
                               {"NNNNNNNNN", "CCC"},
                               0}),
    [](const auto& info) { return test::testName(info.param.name); });

}  // namespace
}  // namespace corvena
