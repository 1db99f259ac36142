/*
 * Checks the margin rules of the print setup: the test device's minimum margins, how a margin is
 * formatted and rounded for display in inches or millimetres, and whether margin settings fit the
 * page. It also checks which characters a typed margin entry may hold and how DocumentNamer keeps
 * document names unique. Most cases run as gtest value-parameterized suites whose case names come
 * from the parameter's name field.
 */
#include "core/engine/MarginCheck.h"

#include "core/engine/DocumentNamer.h"

#include <gtest/gtest.h>

#include "support/JobHarness.h"

namespace corvena {
namespace {

TEST(MarginCheck, MinimumMarginsOfTheTestDevice) {
    NullTraceSink sink;
    TraceDevice device(sink);
    // The trace device writes to a sink that keeps nothing; each of its four minimum margins comes
    // out as 50/300 inch, about 0.1667, on an 8.5 by 11 inch page.
    const PrinterMargins m = minimumMargins(device);
    EXPECT_DOUBLE_EQ(m.left, 50.0 / 300);
    EXPECT_DOUBLE_EQ(m.top, 50.0 / 300);
    EXPECT_DOUBLE_EQ(m.right, 50.0 / 300);
    EXPECT_DOUBLE_EQ(m.bottom, 50.0 / 300);
    EXPECT_DOUBLE_EQ(m.pageWidth, 8.5);
    EXPECT_DOUBLE_EQ(m.pageHeight, 11.0);
}

TEST(MarginCheck, FormatsAsTheDialogShows) {
    EXPECT_EQ(formatMargin(1.0, 1), " 1.00");
    // Unit 2 shows millimetres, so 1 inch reads 25.4; at unit 1, 0.1667 rounds to 0.17.
    EXPECT_EQ(formatMargin(1.0, 2), " 25.4");
    EXPECT_EQ(formatMargin(50.0 / 300, 1), " 0.17");
    EXPECT_DOUBLE_EQ(displayedMargin(50.0 / 300, 1), 0.17);
    // 50/300 inch is 4.233 mm, displayed as 4.2, and that displayed figure converted back to
    // inches is 4.2 / 25.4.
    EXPECT_DOUBLE_EQ(displayedMargin(50.0 / 300, 2), 4.2 / 25.4);
}

struct MarginCase {
    const char* name;
    double left, right, top, bottom;
    MarginFit expected;
};

class CheckPrinterMargins : public ::testing::TestWithParam<MarginCase> {};

TEST_P(CheckPrinterMargins, AgainstTheTestDevice) {
    test::FakePrinterStore printer;
    ProgramSettings s = newFileSettings();
    s.LeftMargin = GetParam().left;
    s.RightMargin = GetParam().right;
    s.TopMargin = GetParam().top;
    s.BottomMargin = GetParam().bottom;
    EXPECT_EQ(checkPrinterMargins(printer, s), GetParam().expected);
}

// 0.17 lies above the exact 0.1667 minimum and fits, while 0.16 is outside. Left plus right of
// 4.25 + 4.25 equals the 8.5 inch width and still fits, 4.26 pushes past it, and top plus bottom
// of 6 + 5.5 exceeds the 11 inch height.
INSTANTIATE_TEST_SUITE_P(
    Margins, CheckPrinterMargins,
    ::testing::Values(MarginCase{"Defaults", 1, 1, 1, 1, MarginFit::Fits},
                      MarginCase{"EqualToTheDisplayedMinimum", 0.17, 0.17, 0.17, 0.17,
                                 MarginFit::Fits},
                      MarginCase{"BelowTheMinimum", 0.16, 1, 1, 1, MarginFit::Outside},
                      MarginCase{"BottomBelow", 1, 1, 1, 0.1, MarginFit::Outside},
                      MarginCase{"ExactlyThePageWidth", 4.25, 4.25, 1, 1, MarginFit::Fits},
                      MarginCase{"WiderThanThePage", 4.25, 4.26, 1, 1, MarginFit::Outside},
                      MarginCase{"TallerThanThePage", 1, 1, 6, 5.5, MarginFit::Outside}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CheckPrinterMarginsNoPrinter, TellsThereIsNone) {
    test::FakePrinterStore printer;
    printer.noDevice = true;
    // A store without a device gives NoPrinter even with the default margins.
    EXPECT_EQ(checkPrinterMargins(printer, newFileSettings()), MarginFit::NoPrinter);
}

struct EntryCase {
    const char* typed;
    bool refused;
    const char* kept;
};

class CheckNumericEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(CheckNumericEntry, RefusesAllButDigitsPointsAndPlus) {
    std::string buffer = GetParam().typed;
    // checkNumericEntry returns true when it refuses an entry, and a refused buffer is left
    // exactly as typed.
    EXPECT_EQ(checkNumericEntry(buffer), GetParam().refused) << GetParam().typed;
    EXPECT_EQ(buffer, GetParam().kept);
}

// Only the characters are checked, not the form, so 1..2+ passes. Trailing blanks are trimmed
// while a leading blank stays; minus signs, exponents, commas, inner blanks and letters are
// refused.
INSTANTIATE_TEST_SUITE_P(
    Entries, CheckNumericEntry,
    ::testing::Values(EntryCase{" 1.00", false, " 1.00"}, EntryCase{"25.4  ", false, "25.4"},
                      EntryCase{"", false, ""}, EntryCase{"   ", false, ""},
                      EntryCase{"1..2+", false, "1..2+"}, EntryCase{"-1", true, "-1"},
                      EntryCase{"1e3", true, "1e3"}, EntryCase{"1,5", true, "1,5"},
                      EntryCase{"1 5", true, "1 5"}, EntryCase{"abc", true, "abc"}));

TEST(DocumentNamer, NeverHandsOutANameTwice) {
    DocumentNamer namer;
    // Names compare case-sensitively, so main.c counts as new. Each repeat of a name takes the
    // next number, and a claimed name that already carries a suffix gets another one appended.
    // reset forgets every name handed out.
    EXPECT_EQ(namer.claim("MAIN.C"), "MAIN.C");
    EXPECT_EQ(namer.claim("MAIN.C"), "MAIN.C (2)");
    EXPECT_EQ(namer.claim("main.c"), "main.c");
    EXPECT_EQ(namer.claim("MAIN.C"), "MAIN.C (3)");
    EXPECT_EQ(namer.claim("MAIN.C (2)"), "MAIN.C (2) (2)");
    namer.reset();
    EXPECT_EQ(namer.claim("MAIN.C"), "MAIN.C");
}

}  // namespace
}  // namespace corvena
