/*
 * Checks that deriveCustomFlags sets CustomSingleOn whenever CustomSingle is non-empty, even a
 * lone blank, and sets CustomBlockOn only when CustomStart and CustomEnd are both non-empty.
 */
#include "core/app/ProgramSettings.h"

#include <gtest/gtest.h>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

// One table row: the three identifier strings and the two flag values expected after deriving.
struct FlagsCase {
    const char* name;
    const char* single;
    const char* start;
    const char* end;
    std::int16_t singleOn;
    std::int16_t blockOn;
};

void PrintTo(const FlagsCase& c, std::ostream* os) {
    *os << c.name;
}

class DeriveCustomFlagsTest : public ::testing::TestWithParam<FlagsCase> {};

TEST_P(DeriveCustomFlagsTest, FollowIdentifiers) {
    ProgramSettings settings;
    settings.CustomSingle = GetParam().single;
    settings.CustomStart = GetParam().start;
    settings.CustomEnd = GetParam().end;
    // Both flags start at 7, a value no case expects, so a flag the function leaves unset fails
    // the check.
    settings.CustomSingleOn = 7;
    settings.CustomBlockOn = 7;
    deriveCustomFlags(settings);
    EXPECT_EQ(settings.CustomSingleOn, GetParam().singleOn);
    EXPECT_EQ(settings.CustomBlockOn, GetParam().blockOn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeriveCustomFlagsTest,
    ::testing::Values(FlagsCase{"nothing", "", "", "", 0, 0},
                      FlagsCase{"single only", "//", "", "", 1, 0},
                      FlagsCase{"block opener without closer", "//", "/*", "", 1, 0},
                      FlagsCase{"block closer without opener", "", "", "*)", 0, 0},
                      FlagsCase{"block only", "", "(*", "*)", 0, 1},
                      FlagsCase{"both", ";", "{", "}", 1, 1},
                      FlagsCase{"blank identifier counts", " ", "", "", 1, 0}),
    [](const auto& info) { return test::testName(info.param.name); });

}  // namespace
}  // namespace corvena
