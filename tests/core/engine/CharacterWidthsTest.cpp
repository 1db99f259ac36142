#include "core/engine/CharacterWidths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devices/trace/TraceDevice.h"

namespace corvena {
namespace {

constexpr auto N = FontRole::Normal;
constexpr auto C = FontRole::Comment;

/// The trace device with a fixed-pitch normal font (em 42, cells of 25) and
/// a proportional comment font (em 40).
struct TwoFonts {
    NullTraceSink sink;
    TraceDevice device{sink};
    FontHandle normal;
    FontHandle comment;
    TwoFonts() {
        LogicalFont font;
        font.Height = -42;
        font.PitchAndFamily = 49;
        normal = device.createFont(font);
        font.Height = -40;
        font.PitchAndFamily = 2;
        comment = device.createFont(font);
    }
};

int proportional(char32_t code) {
    return 40 * (30 + static_cast<int>((code * 7) % 41)) / 100;
}

TEST(CharacterWidths, FirstByteCarriesTheWidthInTheFontOfItsTag) {
    TwoFonts fonts;
    CharacterWidths widths(fonts.device, fonts.normal, fonts.comment, 1.0);
    // a, e acute, sun (wide), combining acute; then the same in the comment font.
    const std::string line =
        "a\xC3\xA9\xE6\x97\xA5\xCC\x81"
        "a\xC3\xA9\xE6\x97\xA5\xCC\x81";
    std::vector<FontRole> tags = {N, N, N, N, N, N, N, N, C, C, C, C, C, C, C, C};
    // What a scanner leaves: the widths of the bytes in the 256-entry tables.
    std::vector<std::int16_t> lineWidths(line.size(), 7);
    lineWidths[0] = 25;
    lineWidths[8] = 99;
    const std::vector<FontRole> before = tags;
    widths.apply(line, tags, lineWidths);
    auto p = [](char32_t code) { return static_cast<std::int16_t>(proportional(code)); };
    // ASCII keeps what the scanner set; a wide character takes two cells, a
    // combining mark none in the fixed-pitch font.
    EXPECT_EQ(lineWidths,
              (std::vector<std::int16_t>{25, 25, 0, 50, 0, 0, 0, 0,  //
                                         99, p(0xE9), 0, p(0x65E5), 0, 0, p(0x301), 0}));
    EXPECT_EQ(tags, before);
}

TEST(CharacterWidths, OtherBytesTakeTheTagOfTheFirst) {
    TwoFonts fonts;
    CharacterWidths widths(fonts.device, fonts.normal, fonts.comment, 1.0);
    const std::string line = "\xE6\x97\xA5\xC3\xA9";
    std::vector<FontRole> tags = {C, N, N, N, C};
    std::vector<std::int16_t> lineWidths(line.size(), 1);
    widths.apply(line, tags, lineWidths);
    EXPECT_EQ(tags, (std::vector<FontRole>{C, C, C, N, N}));
    EXPECT_EQ(lineWidths, (std::vector<std::int16_t>{
                              static_cast<std::int16_t>(proportional(0x65E5)), 0, 0, 25, 0}));
}

TEST(CharacterWidths, InvalidBytesMeasureAsTheReplacementCharacter) {
    TwoFonts fonts;
    CharacterWidths widths(fonts.device, fonts.normal, fonts.comment, 1.0);
    const std::string line = "\xFF\xE6\x97x";
    std::vector<FontRole> tags(line.size(), C);
    std::vector<std::int16_t> lineWidths(line.size(), 1);
    widths.apply(line, tags, lineWidths);
    const auto replacement = static_cast<std::int16_t>(proportional(0xFFFD));
    EXPECT_EQ(lineWidths, (std::vector<std::int16_t>{replacement, replacement, replacement, 1}));
}

TEST(CharacterWidths, SpacingFactorScalesAsTheTablesDoButKeepsMarksWithoutWidth) {
    TwoFonts fonts;
    CharacterWidths widths(fonts.device, fonts.normal, fonts.comment, 1.5);
    EXPECT_EQ(widths.widthOf(N, U'\u00E9'), 38);  // 37.5 rounds up
    EXPECT_EQ(widths.widthOf(N, U'\u65E5'), 75);
    EXPECT_EQ(widths.widthOf(N, U'\u0301'), 0);
    EXPECT_EQ(widths.widthOf(N, U'\U0001F600'), 75);
    CharacterWidths tiny(fonts.device, fonts.normal, fonts.comment, 0.01);
    EXPECT_EQ(tiny.widthOf(C, U'\u00E9'), 1);  // never below 1
}

TEST(CharacterWidths, TheDeviceKeepsItsSelectedFont) {
    TwoFonts fonts;
    fonts.device.selectFont(fonts.comment);
    CharacterWidths widths(fonts.device, fonts.normal, fonts.comment, 1.0);
    widths.widthOf(N, U'\u00E9');
    EXPECT_EQ(fonts.device.selectedFont(), fonts.comment);
}

}  // namespace
}  // namespace corvena
