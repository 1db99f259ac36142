/*
 * Drives the font chooser dialog through test controls. The chooser is built from a role, a
 * starting logical font, the catalogue's families, a fixed-pitch-only flag, the family that stands
 * for the starting face and the screen dpi. init then fills the family, style and size lists. Each
 * selection or edit must be followed by selectionChanged or edited, which refresh the sample. Only
 * the OK command checks the typed size, and once it passes, chosen() and pointSizeTenths() hold
 * the result.
 */
#include "core/dialogs/FontChooserDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/HelpTopics.h"
#include "support/FakeDialogs.h"
#include "support/FakeFontCatalogue.h"
#include "support/FakeMessageHost.h"

namespace corvena {
namespace {

using C = FontChooserDialog;
using testing::ElementsAre;

/// Courier New at 10 points on a 96 dpi screen, as the Font Summary hands
/// over the code font of a new configuration.
LogicalFont courierNew() {
    // At 96 dpi a height of -13 pixels is 13 × 72 / 96 = 9.75 points, which the chooser shows as
    // 10.
    LogicalFont font;
    font.Height = -13;
    font.Weight = 400;
    font.PitchAndFamily = 0x31;
    font.CharSet = 0;
    font.OutPrecision = 3;
    font.ClipPrecision = 2;
    font.Quality = 1;
    font.Escapement = 0;
    font.FaceName = "Courier New";
    return font;
}

class ChooserTest : public testing::Test {
protected:
    // Each call builds a new chooser and runs init on the same controls, so a test can reopen it
    // with other arguments.
    void open(FontRole role = FontRole::Normal, bool fixedOnly = false,
              LogicalFont font = courierNew()) {
        chooser =
            std::make_unique<C>(role, font, fonts.list, fixedOnly,
                                fonts.substituteFamily(font.FaceName), fonts.dpi, messages, help);
        chooser->init(c);
    }
    // The index is set on the control first because the chooser reads it back from the controls
    // when told of the change.
    void select(int id, std::size_t index) {
        c.setSelectedIndex(id, index);
        chooser->selectionChanged(id, c);
    }
    void typeSize(const std::string& size) {
        c.texts[C::kSize] = size;
        chooser->edited(C::kSize, c);
    }
    std::string selected(int id) {
        const auto index = c.selectedIndex(id);
        return index ? c.items(id).at(*index) : std::string("<none>");
    }

    test::FakeFontCatalogue fonts;
    test::FakeMessageHost messages;
    test::FakeHelpViewer help;
    std::unique_ptr<C> chooser;
    test::FakeDialogControls c;
};

struct RoleCase {
    FontRole role;
    const char* sample;
    const char* caption;
};

class ChooserRole : public ChooserTest, public testing::WithParamInterface<RoleCase> {};

// The sample text and caption follow the role, while every control listed in kUnused is hidden
// whatever the role.
TEST_P(ChooserRole, NamesTheFontBeingChosenAndHidesWhatIsNotUsed) {
    open(GetParam().role);
    EXPECT_EQ(c.texts[C::kSample], GetParam().sample);
    EXPECT_EQ(c.caption, GetParam().caption);
    for (const int id : C::kUnused) {
        EXPECT_FALSE(c.isVisible(id)) << id;
    }
}

INSTANTIATE_TEST_SUITE_P(Roles, ChooserRole,
                         testing::Values(RoleCase{FontRole::Normal, "Un-commented Code 123",
                                                  "Change Font - Un-Commented Code"},
                                         RoleCase{FontRole::Comment, "Commented Code 123",
                                                  "Change Font - Commented Code"}));

// The family the catalogue substitutes for "Courier New" is selected, and face names match
// ignoring case, as "liberation serif" shows. Sizes come from pixel heights: -15 gives 15 × 72 /
// 96 = 11.25 points, shown as "11".
TEST_F(ChooserTest, OpensOnTheFontItIsGivenOrTheFamilyThatStandsForIt) {
    open();
    EXPECT_EQ(c.items(C::kFamily),
              (std::vector<std::string>{"DejaVu Sans Mono", "Liberation Mono", "Liberation Sans",
                                        "Liberation Serif"}));
    EXPECT_EQ(selected(C::kFamily), "Liberation Mono");  // "Courier New" is printed in it
    EXPECT_EQ(c.items(C::kStyle),
              (std::vector<std::string>{"Regular", "Italic", "Bold", "Bold Italic"}));
    EXPECT_EQ(selected(C::kStyle), "Regular");
    EXPECT_EQ(c.texts[C::kSize], "10");
    EXPECT_EQ(selected(C::kSize), "10");
    EXPECT_FALSE(c.isChecked(C::kUnderline));

    LogicalFont bold = courierNew();
    bold.FaceName = "liberation serif";
    bold.Weight = 700;
    bold.Italic = 1;
    bold.Underline = 1;
    bold.Height = -15;  // 11.25 points shows as 11
    open(FontRole::Comment, false, bold);
    EXPECT_EQ(selected(C::kFamily), "Liberation Serif");
    EXPECT_EQ(selected(C::kStyle), "Bold Italic");
    EXPECT_EQ(c.texts[C::kSize], "11");
    EXPECT_TRUE(c.isChecked(C::kUnderline));
}

// An unknown face falls back to the first family. The size 13 is written into the box even though
// no list entry matches it, so the size list has no selection.
TEST_F(ChooserTest, AFaceTheSystemDoesNotKnowOpensOnTheFirstFamily) {
    LogicalFont gone = courierNew();
    gone.FaceName = "Gone Mono";
    gone.Height = -17;  // 12.75 points: 13 is not among the sizes offered
    open(FontRole::Normal, false, gone);
    EXPECT_EQ(selected(C::kFamily), "DejaVu Sans Mono");
    EXPECT_EQ(selected(C::kStyle), "Book");
    EXPECT_EQ(c.texts[C::kSize], "13");
    EXPECT_FALSE(c.selectedIndex(C::kSize));
}

// With fixed pitch only, just the fixed-pitch families are listed; when none is left, hasFonts()
// is false.
TEST_F(ChooserTest, FixedPitchOnlyOffersFixedPitchFamiliesOnly) {
    open(FontRole::Normal, true);
    EXPECT_THAT(c.items(C::kFamily), ElementsAre("DejaVu Sans Mono", "Liberation Mono"));
    fonts.list = {test::fourStyleFamily("Liberation Sans", false)};
    open(FontRole::Normal, true);
    EXPECT_FALSE(chooser->hasFonts());
    open(FontRole::Normal, false);
    EXPECT_TRUE(chooser->hasFonts());
}

// Face names of 32 characters or more, and empty ones, are dropped while 31 is kept. Families
// whose names differ only in case merge under the first spelling and offer the styles of both.
TEST_F(ChooserTest, NamesALogicalFontCannotHoldAreLeftOutAndRepeatedFamiliesMerged) {
    fonts.list = {test::fourStyleFamily(std::string(31, 'A'), true),
                  test::fourStyleFamily(std::string(32, 'B'), true),
                  test::fourStyleFamily("", true),
                  FontFamilyInfo{"Twice", true, {{"Regular", 400, false}}},
                  FontFamilyInfo{"twice", true, {{"Bold", 700, false}}}};
    open();
    EXPECT_THAT(c.items(C::kFamily), ElementsAre(std::string(31, 'A'), "Twice"));
    select(C::kFamily, 1);
    EXPECT_THAT(c.items(C::kStyle), ElementsAre("Regular", "Bold"));
}

// Styles are cut to one per weight and slant, ordered by weight and then upright before slanted,
// each keeping its shortest name: "Book" beats "Condensed" at 400 and "Bold" beats "Condensed
// Bold" at 700.
TEST_F(ChooserTest, OneStyleForEachWeightAndSlantTheShortestNamed) {
    fonts.list = {FontFamilyInfo{"DejaVu Sans",
                                 false,
                                 {{"Condensed Bold", 700, false},
                                  {"Book", 400, false},
                                  {"Condensed", 400, false},
                                  {"ExtraLight", 200, false},
                                  {"Bold Oblique", 700, true},
                                  {"Oblique", 400, true},
                                  {"Bold", 700, false},
                                  {"Condensed Oblique", 400, true}}}};
    open();
    EXPECT_THAT(c.items(C::kStyle),
                ElementsAre("ExtraLight", "Book", "Oblique", "Bold", "Bold Oblique"));
}

// 40 widths × 9 weights × 2 slants give 720 styles, which are cut to 18. Weight 650 lies halfway
// between 600 and 700 and the chooser picks 600, named by its shortest "Width0" entry. The last
// entry, index 17, is 900 italic.
TEST_F(ChooserTest, AFamilyWithHundredsOfStylesOffersWhatALogicalFontCanAskFor) {
    FontFamilyInfo huge{"Variable Sans", false, {}};
    for (int width = 0; width < 40; ++width) {
        for (int weight = 100; weight <= 900; weight += 100) {
            for (const bool italic : {false, true}) {
                huge.styles.push_back({"Width" + std::to_string(width) + " W" +
                                           std::to_string(weight) + (italic ? " Italic" : ""),
                                       weight, italic});
            }
        }
    }
    ASSERT_EQ(huge.styles.size(), 720u);
    fonts.list = {huge};
    LogicalFont font = courierNew();
    font.FaceName = "Variable Sans";
    font.Weight = 650;
    open(FontRole::Normal, false, font);
    ASSERT_EQ(c.items(C::kStyle).size(), 18u);
    EXPECT_EQ(selected(C::kStyle), "Width0 W600");
    select(C::kStyle, 17);
    chooser->command(kOkButton, c);
    ASSERT_EQ(c.result, kOkButton);
    EXPECT_EQ(chooser->chosen().Weight, 900);
    EXPECT_EQ(chooser->chosen().Italic, 1);
}

// Bold Italic of Liberation Mono carries over as the same weight and slant, which DejaVu Sans Mono
// names "Bold Oblique".
TEST_F(ChooserTest, AnotherFamilyKeepsTheNearestStyle) {
    open();
    select(C::kStyle, 3);   // Bold Italic
    select(C::kFamily, 0);  // DejaVu Sans Mono
    EXPECT_EQ(selected(C::kStyle), "Bold Oblique");
    EXPECT_EQ(c.fonts[C::kSample].FaceName, "DejaVu Sans Mono");
    EXPECT_EQ(c.fonts[C::kSample].Weight, 700);
    EXPECT_EQ(c.fonts[C::kSample].Italic, 1);
}

// Sizes reach the sample as pixel heights at 96 dpi: 72 points give -96, and 10.5 gives -14. Text
// that does not parse yet leaves the sample alone, and no message appears before OK.
TEST_F(ChooserTest, TheSampleFollowsEveryChange) {
    open();
    EXPECT_EQ(c.fonts[C::kSample].FaceName, "Liberation Mono");
    EXPECT_EQ(c.fonts[C::kSample].Height, -13);
    select(C::kSize, 15);  // 72 points
    EXPECT_EQ(c.texts[C::kSize], "72");
    EXPECT_EQ(c.fonts[C::kSample].Height, -96);
    typeSize("10.5");
    EXPECT_EQ(c.fonts[C::kSample].Height, -14);
    typeSize("1x");  // not a size yet: the sample keeps the last one
    EXPECT_EQ(c.fonts[C::kSample].Height, -14);
    c.checks[C::kUnderline] = true;
    chooser->command(C::kUnderline, c);
    EXPECT_EQ(c.fonts[C::kSample].Underline, 1);
    select(C::kStyle, 2);
    EXPECT_EQ(c.fonts[C::kSample].Weight, 700);
    EXPECT_TRUE(messages.shown.empty());
}

// On OK the chosen font keeps every field of the starting font except face, style, underline and
// height. Its pitch becomes kVariablePitchFamily or kFixedPitchFamily after the family. The size
// comes back separately in tenths, so 10.5 gives 105.
TEST_F(ChooserTest, OkGivesTheChoiceAsALogicalFontAndTenthsOfAPoint) {
    open();
    select(C::kFamily, 3);  // Liberation Serif
    select(C::kStyle, 1);   // Italic
    typeSize("10.5");
    c.checks[C::kUnderline] = true;
    chooser->command(kOkButton, c);
    ASSERT_EQ(c.result, kOkButton);
    EXPECT_EQ(chooser->pointSizeTenths(), 105);
    LogicalFont expected = courierNew();
    expected.FaceName = "Liberation Serif";
    expected.Italic = 1;
    expected.Underline = 1;
    expected.PitchAndFamily = C::kVariablePitchFamily;
    expected.Height = -14;
    EXPECT_EQ(chooser->chosen(), expected);

    open();
    chooser->command(kOkButton, c);
    EXPECT_EQ(chooser->chosen().FaceName, "Liberation Mono");
    EXPECT_EQ(chooser->chosen().PitchAndFamily, C::kFixedPitchFamily);
    EXPECT_EQ(chooser->pointSizeTenths(), 100);
}

struct SizeCase {
    const char* typed;
    // A null message means the typed size is accepted with the given tenths.
    const char* message;  ///< none: accepted
    int tenths;
};

class ChooserSize : public ChooserTest, public testing::WithParamInterface<SizeCase> {};

// A rejected size shows one message under the Fonts help topic, leaves the dialog open with result
// 0 and moves the focus to the size box.
TEST_P(ChooserSize, TypedSizesAreCheckedOnOk) {
    open();
    typeSize(GetParam().typed);
    chooser->command(kOkButton, c);
    if (GetParam().message == nullptr) {
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_EQ(c.result, kOkButton);
        EXPECT_EQ(chooser->pointSizeTenths(), GetParam().tenths);
    } else {
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text, GetParam().message);
        EXPECT_EQ(messages.shown[0].helpTopic, topic::Fonts);
        EXPECT_EQ(c.result, 0);
        EXPECT_EQ(c.focused, C::kSize);
    }
}

constexpr const char* kInvalid =
    "Entry must be positive and contain only numbers and optional decimal point.";
constexpr const char* kRange = "Size must be between 1 and 1638 points.";

// Blanks around the number are ignored and tenths are rounded, so " 9.25 " gives 93. Signs,
// exponents and words are entry faults, while an empty box, 0.9, 1638.5 and a twenty-digit number
// fall outside 1 to 1638.
INSTANTIATE_TEST_SUITE_P(Sizes, ChooserSize,
                         testing::Values(SizeCase{"12", nullptr, 120},
                                         SizeCase{" 9.25 ", nullptr, 93},
                                         SizeCase{"1", nullptr, 10},
                                         SizeCase{"1638", nullptr, 16380},
                                         SizeCase{"-3", kInvalid, 0}, SizeCase{"1e2", kInvalid, 0},
                                         SizeCase{"ten", kInvalid, 0}, SizeCase{"", kRange, 0},
                                         SizeCase{"0.9", kRange, 0}, SizeCase{"1638.5", kRange, 0},
                                         SizeCase{"99999999999999999999", kRange, 0}));

// Help opens the Fonts topic without ending the dialog; Cancel then ends it with kCancelButton.
TEST_F(ChooserTest, CancelAndHelp) {
    open();
    chooser->command(kHelpButton, c);
    EXPECT_EQ(help.topics, (std::vector<int>{topic::Fonts}));
    EXPECT_EQ(c.result, 0);
    chooser->command(kCancelButton, c);
    EXPECT_EQ(c.result, kCancelButton);
}

}  // namespace
}  // namespace corvena
