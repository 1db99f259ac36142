/*
 * Checks how WarningModes::fromSettings turns the two stored never-warn keys into a pair of modes,
 * binary first and page breaks second. Each key maps on its own: zero gives a warning per file,
 * and any other value gives never warn.
 */
#include "core/engine/WarningMode.h"

#include <gtest/gtest.h>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

// One table row holds the two stored key values and the mode pair they must yield; name only
// labels the case in test output.
struct StartCase {
    const char* name;
    std::int16_t neverWarnBinary;
    std::int16_t neverWarnPageBreaks;
    WarningModes expected;
};

// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class WarningModesTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(WarningModesTest, StartFromStoredKeys) {
    ProgramSettings settings;
    settings.NeverWarnBinary = GetParam().neverWarnBinary;
    settings.NeverWarnPageBreaks = GetParam().neverWarnPageBreaks;
    EXPECT_EQ(WarningModes::fromSettings(settings), GetParam().expected);
}

constexpr WarningMode kWarn = WarningMode::WarnPerFile;
constexpr WarningMode kNever = WarningMode::NeverWarn;

// The last row uses 2 and 32767, the largest int16_t, to show that the test is for nonzero and not
// for exactly 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, WarningModesTest,
    ::testing::Values(StartCase{"both warn", 0, 0, {kWarn, kWarn}},
                      StartCase{"binary never", 1, 0, {kNever, kWarn}},
                      StartCase{"page breaks never", 0, 1, {kWarn, kNever}},
                      StartCase{
                          "any value other than zero means never", 2, 32767, {kNever, kNever}}),
    [](const auto& info) { return test::testName(info.param.name); });

}  // namespace
}  // namespace corvena
