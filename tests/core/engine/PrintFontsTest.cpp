/*
 * Tests making and releasing the two printing fonts on a trace device. The height comes from the
 * point size and the device resolution. Making the fonts leaves the device's initial font
 * selected, and releasing them at the end of their scope selects it again and frees both. Each
 * failure case makes one create or select call fail, and expects one message, no live fonts and
 * the initial font still selected.
 */
#include "core/engine/PrintFonts.h"

#include <gtest/gtest.h>

#include "support/FakeMessageHost.h"
#include "support/LayoutHarness.h"
#include "support/ScanHarness.h"

namespace corvena {
namespace {

TEST(PrintFonts, HeightComesFromPointsAndResolution) {
    FontSpec stored;
    stored.Points = 10;
    // Height is points × resolution / 72, stored negative: 10 × 300 / 72 = 41.67, rounded to 42;
    // at 600 it is 83.33, rounded to 83.
    EXPECT_EQ(logicalFontFor(stored, 300).Height, -42);  // 41.67 rounds to 42
    EXPECT_EQ(logicalFontFor(stored, 600).Height, -83);
    stored.Points = 9;
    // 9 × 300 / 72 = 37.5 exactly; the tie goes to 38, away from zero.
    EXPECT_EQ(logicalFontFor(stored, 300).Height, -38);  // 37.5 rounds away from zero
}

TEST(PrintFonts, MadeAndReleasedWithTheInitialFontSelectedAgain) {
    NullTraceSink sink;
    TraceDevice device(sink);
    const FontHandle initial = device.selectedFont();
    test::FakeMessageHost messages;
    const ProgramSettings settings = newFileSettings();
    {
        // Made in an inner scope so the object is released before the checks after the block.
        auto fonts = createPrintFonts(device, settings.NormalFont, settings.BoldFont, messages);
        ASSERT_TRUE(fonts.has_value());
        EXPECT_EQ(fonts->initial(), initial);
        EXPECT_EQ(device.selectedFont(), initial);
        // The normal font is made at weight 400 and the comment font at 700.
        EXPECT_EQ(device.fontDescription(fonts->normal())->Weight, 400);
        EXPECT_EQ(device.fontDescription(fonts->comment())->Weight, 700);
        EXPECT_EQ(device.liveFonts(), 2);
        // Leaves the comment font selected, so the release must select the initial font again
        // before freeing.
        device.selectFont(fonts->comment());  // the job leaves some font selected
    }
    EXPECT_EQ(device.selectedFont(), initial);
    EXPECT_EQ(device.liveFonts(), 0);
    EXPECT_TRUE(messages.shown.empty());
}

struct FontFailure {
    const char* name;
    TraceFailures failures;
    const char* message;
};

void PrintTo(const FontFailure& c, std::ostream* os) {
    *os << c.name;
}

class PrintFontsFailure : public ::testing::TestWithParam<FontFailure> {};

// Whichever step fails, the fonts already made are freed and the device's selection is as it was.
TEST_P(PrintFontsFailure, ShowsItsMessageAndLeavesNoFont) {
    NullTraceSink sink;
    // The third field picks the create call to fail and the fourth the selection call, counted as
    // in the note below.
    TraceDevice device(sink, {}, GetParam().failures);
    const FontHandle initial = device.selectedFont();
    test::FakeMessageHost messages;
    const ProgramSettings settings = newFileSettings();
    EXPECT_FALSE(createPrintFonts(device, settings.NormalFont, settings.BoldFont, messages));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], helpMessage(GetParam().message, 170));
    EXPECT_EQ(device.liveFonts(), 0);
    EXPECT_EQ(device.selectedFont(), initial);
}

// Selection calls: 1 normal, 2 back, 3 comment, 4 back.
INSTANTIATE_TEST_SUITE_P(
    Steps, PrintFontsFailure,
    ::testing::Values(
        FontFailure{"CreateNormal", TraceFailures{false, 0, 1, 0},
                    "Could not create font for 'normal' uncommented code.  Try re-specifying font "
                    "using Format - Fonts from the main window."},
        FontFailure{"SelectNormal", TraceFailures{false, 0, 0, 1},
                    "Could not select font for 'normal' uncommented code.  Try re-specifying font "
                    "using Format - Fonts from the main window."},
        FontFailure{"CreateComment", TraceFailures{false, 0, 2, 0},
                    "Could not create font for commented code.  Try re-specifying font using "
                    "Format - Fonts from the main window."},
        FontFailure{"SelectComment", TraceFailures{false, 0, 0, 3},
                    "Could not select font for commented code.  Try re-specifying font using "
                    "Format - Fonts from the main window."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvena
