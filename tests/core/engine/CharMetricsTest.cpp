/*
 * Checks prepareCharMetrics on a trace device. The Fonts fixture builds a normal font of a chosen
 * height and pitch and a comment font of pitch 49, and each test reads the two heights, the two
 * 256-entry width tables and the indent unit from the result. The spacing factor scales widths and
 * indent alike.
 */
#include "core/engine/CharMetrics.h"

#include <gtest/gtest.h>

#include "devices/trace/TraceDevice.h"

namespace corvena {
namespace {

struct Fonts {
    NullTraceSink sink;
    TraceDevice device{sink};
    FontHandle normal;
    FontHandle comment;

    // Both fonts come from one LogicalFont, so the comment font differs from the normal one only
    // in height and pitch, and the face name carries over to both.
    Fonts(int normalHeight, std::uint8_t normalPitch, int commentHeight) {
        LogicalFont font;
        font.Height = normalHeight;
        font.PitchAndFamily = normalPitch;
        font.FaceName = "Courier New";
        normal = device.createFont(font);
        font.Height = commentHeight;
        font.PitchAndFamily = 49;
        comment = device.createFont(font);
    }
};

TEST(CharMetrics, FixedPitchFontsAtSpacingOne) {
    Fonts fonts(-42, 49, -58);
    const FontHandle before = fonts.device.selectedFont();
    const CharMetrics m = prepareCharMetrics(fonts.device, fonts.normal, fonts.comment, 1.0);
    EXPECT_EQ(m.normalHeight, 52);
    EXPECT_EQ(m.commentHeight, 72);
    EXPECT_EQ(m.indentUnit, 25);  // (1300 / 26 + 1) / 2
    EXPECT_EQ(m.normalWidths['x'], 25);
    // Indexes 0 and 255 show that the fixed-pitch cell fills each table from end to end.
    EXPECT_EQ(m.normalWidths[0], 25);
    EXPECT_EQ(m.commentWidths[255], 34);
    EXPECT_EQ(fonts.device.selectedFont(), before);
}

TEST(CharMetrics, ProportionalFontIndentIsTheAverageLetter) {
    Fonts fonts(-40, 2, -40);
    const CharMetrics m = prepareCharMetrics(fonts.device, fonts.normal, fonts.comment, 1.0);
    int letters = 0;
    for (char c : std::string("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
        letters += m.normalWidths[static_cast<unsigned char>(c)];
    }
    // The sum over both cases divided by 26 is twice the average letter, so (letters / 26 + 1) / 2
    // halves it, rounding up.
    EXPECT_EQ(m.indentUnit, (letters / 26 + 1) / 2);
    EXPECT_EQ(m.normalWidths['a'], 40 * (30 + (97 * 7) % 41) / 100);
}

struct FactorCase {
    double factor;
    int width;   // of a 25-unit character
    int indent;  // from the indent unit 25
};

class CharMetricsFactor : public ::testing::TestWithParam<FactorCase> {};

TEST_P(CharMetricsFactor, ScalesRoundsHalfUpAndNeverBelowOne) {
    Fonts fonts(-42, 49, -42);
    const CharMetrics m =
        prepareCharMetrics(fonts.device, fonts.normal, fonts.comment, GetParam().factor);
    EXPECT_EQ(m.normalWidths['x'], GetParam().width);
    EXPECT_EQ(m.commentWidths['x'], GetParam().width);
    EXPECT_EQ(m.indentUnit, GetParam().indent);
}

// At 1.5, a width of 25 becomes 37.5 and rounds up to 38. The factors 1.02 and 0.98 give 25.5 and
// 24.5, and both round up. The factors 0.01 and -2.0 keep widths at 1 while the indent drops to 0.
// The factor 1e30 saturates widths at 32767 and the indent at the int maximum.
INSTANTIATE_TEST_SUITE_P(Factors, CharMetricsFactor,
                         ::testing::Values(FactorCase{1.5, 38, 38}, FactorCase{1.02, 26, 26},
                                           FactorCase{0.98, 25, 25}, FactorCase{0.01, 1, 0},
                                           FactorCase{-2.0, 1, 0},
                                           FactorCase{1e30, 32767, 2147483647}));

}  // namespace
}  // namespace corvena
