/*
 * Checks that the generic scanner tags every byte of a line as code ('N'), even comment markers of
 * other languages and bytes above 127, and that it leaves the carried depth of the scan state as
 * it was.
 */
#include <gtest/gtest.h>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

using test::ScanCase;

class GenericScannerTest : public ::testing::TestWithParam<ScanCase> {};

TEST_P(GenericScannerTest, TagsEveryLine) {
    test::expectScanCase(scanGeneric, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GenericScannerTest,
    ::testing::Values(ScanCase{"comment forms of other languages",
                               {"/* a */ // b", "; c { d } ' e", "REM f"},
                               {"NNNNNNNNNNNN", "NNNNNNNNNNNNN", "NNNNN"},
                               0},
                      ScanCase{"depth left as it was", {"x", ""}, {"N", ""}, 3, 3},
                      ScanCase{"bytes above 127", {"\xe9\xff\x80"}, {"NNN"}, 0}),
    [](const auto& info) { return test::testName(info.param.name); });

// The '^' matches the state's delimiter, yet it is tagged as code and the state still compares
// equal afterwards.
TEST(GenericScannerState, LeavesDelimiterAlone) {
    ScanState state{1, '^'};
    EXPECT_EQ(test::scanTags(scanGeneric, "a ^ b", state), "NNNNN");
    EXPECT_EQ(state, (ScanState{1, '^'}));
}

}  // namespace
}  // namespace corvena
