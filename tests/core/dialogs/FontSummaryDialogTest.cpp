/*
 * Exercises the Font Summary dialog over settings loaded from a new configuration held in memory,
 * a test printer, a fixed font list and a test dialog host that plays queued turns, in order, for
 * each dialog it opens. Change opens the chooser and takes its face and style into the settings at
 * once, while the point size waits for OK. OK asks about fonts that are not fixed pitch, checks
 * both spacing texts, shows the font note, and only then saves. Cancel, and a printer or
 * font-system failure at Change, put the settings back and leave the file alone.
 */
#include "core/dialogs/FontSummaryDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/Settings.h"
#include "core/base/HelpTopics.h"
#include "core/dialogs/FontChooserDialog.h"
#include "core/dialogs/FontNoteDialog.h"
#include "support/FakeDialogs.h"
#include "support/FakeFontCatalogue.h"
#include "support/FakeMessageHost.h"
#include "support/JobHarness.h"
#include "support/MemoryProfileStorage.h"

namespace corvena {
namespace {

using F = FontSummaryDialog;
using C = FontChooserDialog;
using testing::ElementsAre;

// Message texts are compared exactly, word for word, against what the summary shows.
constexpr const char* kInvalid =
    "Entry must be positive and contain only numbers and optional decimal point.";
constexpr const char* kNormalNotFixed =
    "The 'Allow Fixed Pitch Only' button is checked, but the the font specified for un-commented "
    "code is not a fixed pitch font.  If you want to reselect the font, press Cancel.  "
    "Otherwise, press OK to continue";
constexpr const char* kCommentNotFixed =
    "The 'Allow Fixed Pitch Only' button is checked, but the the font specified for commented "
    "code is not a fixed pitch font.  If you want to reselect the font, press Cancel.  "
    "Otherwise, press OK to continue";
constexpr const char* kLineZero = "Line spacing factor must be greater than 0.";
constexpr const char* kCharZero = "Character spacing factor must be greater than 0.";
constexpr const char* kFontSystem =
    "A problem was encountered while accessing the Windows font system.";
constexpr const char* kNoPrinter = "Problems accessing information about your printer.";

FontSpec fontOf(std::uint8_t pitchAndFamily, std::int16_t weight, std::uint8_t italic,
                std::uint8_t underline) {
    // Points is set to 10, yet the cases show the second argument of summaryTexts instead, such as
    // 72 or 0.
    FontSpec font;
    font.Points = 10;
    font.Weight = weight;
    font.Italic = italic;
    font.Underline = underline;
    font.PitchAndFamily = pitchAndFamily;
    font.FaceName = "Some Face";
    return font;
}

struct SummaryCase {
    const char* name;
    FontSpec font;
    int points;
    std::array<std::string, 4> texts;
};

class SummaryTexts : public testing::TestWithParam<SummaryCase> {};

// summaryTexts gives face, points, weight word and style, in the order of the four summary fields.
TEST_P(SummaryTexts, NamePointsWeightAndStyle) {
    EXPECT_EQ(F::summaryTexts(GetParam().font, GetParam().points), GetParam().texts);
}

// A weight of 700 and above reads "Bold" and anything below reads "Normal", 600 and 0 included.
// Italic and underline read "Ital" and "UndrLn", joined by a comma, with two blanks in their place
// when neither is set. PitchAndFamily 0x31 and 0x01 read as fixed pitch, and 0x22, 0x02 and 0x00
// as variable.
INSTANTIATE_TEST_SUITE_P(
    Fonts, SummaryTexts,
    testing::Values(SummaryCase{"Bold700",
                                fontOf(0x31, 700, 0, 0),
                                10,
                                {"Some Face", "10", "Bold", "  (Fixed Pitch)"}},
                    SummaryCase{"Normal600",
                                fontOf(0x31, 600, 0, 0),
                                12,
                                {"Some Face", "12", "Normal", "  (Fixed Pitch)"}},
                    SummaryCase{"ItalicUnderlinedFixed",
                                fontOf(0x01, 400, 1, 1),
                                9,
                                {"Some Face", "9", "Normal", "Ital, UndrLn (Fixed Pitch)"}},
                    SummaryCase{"PlainVariable",
                                fontOf(0x22, 400, 0, 0),
                                10,
                                {"Some Face", "10", "Normal", "  (Variable Pitch)"}},
                    SummaryCase{"ItalicOnly",
                                fontOf(0x02, 900, 1, 0),
                                72,
                                {"Some Face", "72", "Bold", "Ital (Variable Pitch)"}},
                    SummaryCase{"UnderlineOnly",
                                fontOf(0x31, 400, 0, 1),
                                0,
                                {"Some Face", "0", "Normal", "UndrLn (Fixed Pitch)"}},
                    SummaryCase{"DefaultPitchIsVariable",
                                fontOf(0x00, 0, 0, 0),
                                10,
                                {"Some Face", "10", "Normal", "  (Variable Pitch)"}}),
    [](const auto& info) { return std::string(info.param.name); });

/// A user's turn in the chooser: picks a family, a style and a size by their
/// names, and presses OK.
test::FakeDialogHost::Turn choose(std::string family, std::string style, std::string size) {
    // The host plays this turn once it shows the chooser, so the picking, typing and OK all happen
    // while the summary's Change command is still running.
    return [=](DialogBehaviour& dialog, test::FakeDialogControls& c) {
        // Each pick goes through selectionChanged like a click; a name the list lacks fails the
        // test and returns from that pick only, so the turn goes on.
        auto pick = [&](int id, const std::string& name) {
            const auto items = c.items(id);
            const auto found = std::find(items.begin(), items.end(), name);
            ASSERT_NE(found, items.end()) << name;
            c.setSelectedIndex(id, static_cast<std::size_t>(found - items.begin()));
            dialog.selectionChanged(id, c);
        };
        pick(C::kFamily, family);
        pick(C::kStyle, style);
        c.texts[C::kSize] = size;
        dialog.edited(C::kSize, c);
        dialog.command(kOkButton, c);
    };
}

// A turn that sends a single command, such as OK or Cancel, to the next dialog the host opens.
test::FakeDialogHost::Turn press(int id) {
    return [id](DialogBehaviour& dialog, test::FakeDialogControls& c) { dialog.command(id, c); };
}

/// The Font Summary over a new configuration file's settings, the test
/// printer and a fixed list of fonts.
class FontsTest : public testing::Test {
protected:
    // Starts from what a first run has: the default configuration written, then read back into the
    // settings.
    FontsTest() {
        createDefaultConfig(config);
        settings = loadSettings(config);
    }

    // Each open builds a new summary over the same settings and file with fresh controls, so an
    // earlier open leaves traces only in the settings, the file and the test objects.
    void open() {
        summary = std::make_unique<F>(settings, config, printer, fonts, dialogs, messages, help);
        c = test::FakeDialogControls{};
        summary->init(c);
    }
    // Sends a command to the summary; inside the fixture this name hides the free press(), which
    // is why turns are built with ::corvena::press.
    void press(int id) { summary->command(id, c); }

    std::vector<std::string> texts() const {
        std::vector<std::string> shown;
        for (const Message& message : messages.shown) {
            shown.push_back(message.text);
        }
        return shown;
    }
    std::vector<int> topics() const {
        std::vector<int> shown;
        for (const Message& message : messages.shown) {
            shown.push_back(message.helpTopic);
        }
        return shown;
    }
    std::string key(std::string_view section, std::string_view name) {
        // Keys that are not in the file read as "<missing>".
        return config.getString(section, name, "<missing>", 64);
    }
    /// The note is answered with OK, its box left as it is.
    void noteAnsweredOk() { dialogs.turns.push_back(::corvena::press(kOkButton)); }

    // config and any ProfileFile opened later under the same name share this storage, which is how
    // a reread sees what OK saved.
    test::MemoryProfileStorage storage;
    ProfileFile config{"CORV20.INI", storage};
    ProgramSettings settings;
    test::FakePrinterStore printer;
    test::FakeFontCatalogue fonts;
    test::FakeDialogHost dialogs;
    test::FakeMessageHost messages;
    test::FakeHelpViewer help;
    std::unique_ptr<F> summary;
    test::FakeDialogControls c;
};

// Spacings show with a leading blank and two decimals, so 1.25 becomes " 1.25"; the commented-code
// font of a new file is bold.
TEST_F(FontsTest, OpensWithBothFontsTheFixedPitchBoxAndTheSpacings) {
    settings.LineSpacingFactor = 1.25;
    open();
    EXPECT_EQ(c.texts, (std::map<int, std::string>{{F::kNormalName, "Courier New"},
                                                   {F::kNormalPoints, "10"},
                                                   {F::kNormalWeight, "Normal"},
                                                   {F::kNormalStyle, "  (Fixed Pitch)"},
                                                   {F::kCommentName, "Courier New"},
                                                   {F::kCommentPoints, "10"},
                                                   {F::kCommentWeight, "Bold"},
                                                   {F::kCommentStyle, "  (Fixed Pitch)"},
                                                   {F::kLineSpacing, " 1.25"},
                                                   {F::kCharSpacing, " 1.00"}}));
    EXPECT_TRUE(c.isChecked(F::kFixedPitchOnly));
    settings.FixedPitchOnly = 0;
    open();
    EXPECT_FALSE(c.isChecked(F::kFixedPitchOnly));
}

// After the chooser's OK, the face and weight are in the settings and on the summary at once,
// while Points keeps 10 until the summary's own OK. "10.5" shows as "10" and is saved as 10.
// PitchAndFamily is saved in decimal: 2 for the variable serif and 49, which is 0x31, for the
// fixed font.
TEST_F(FontsTest, ChangeTakesTheChoiceAtOnceAndOkSavesItWithItsSize) {
    settings.FixedPitchOnly = 0;
    open();
    dialogs.turns.push_back(choose("Liberation Serif", "Bold Italic", "10.5"));
    press(F::kChangeNormal);
    // "BWCCChooseFont" is the name the host is asked to open for the chooser.
    ASSERT_THAT(dialogs.opened, ElementsAre("BWCCChooseFont"));
    // The chooser started from the saved font, at 10 points on the screen.
    EXPECT_EQ(dialogs.lastControls[0].texts[C::kSize], "10");
    EXPECT_EQ(dialogs.lastControls[0].caption, "Change Font - Un-Commented Code");
    EXPECT_EQ(settings.NormalFont.FaceName, "Liberation Serif");
    EXPECT_EQ(settings.NormalFont.Weight, 700);
    EXPECT_EQ(settings.NormalFont.Points, 10);  // the size waits for OK
    EXPECT_EQ(c.texts[F::kNormalName], "Liberation Serif");
    EXPECT_EQ(c.texts[F::kNormalPoints], "10");
    EXPECT_EQ(c.texts[F::kNormalWeight], "Bold");
    EXPECT_EQ(c.texts[F::kNormalStyle], "Ital (Variable Pitch)");

    dialogs.turns.push_back(choose("DejaVu Sans Mono", "Book", "12"));
    press(F::kChangeComment);
    EXPECT_EQ(c.texts[F::kCommentPoints], "12");
    EXPECT_EQ(settings.BoldFont.Points, 10);

    noteAnsweredOk();
    press(kOkButton);
    ASSERT_EQ(c.result, kOkButton);
    EXPECT_EQ(settings.NormalFont.Points, 10);  // 10.5 is kept as 10
    EXPECT_EQ(settings.BoldFont.Points, 12);
    EXPECT_EQ(key("NormalFont", "FaceName"), "Liberation Serif");
    EXPECT_EQ(key("NormalFont", "Weight"), "700");
    EXPECT_EQ(key("NormalFont", "Italic"), "1");
    EXPECT_EQ(key("NormalFont", "PitchAndFamily"), "2");
    EXPECT_EQ(key("BoldFont", "FaceName"), "DejaVu Sans Mono");
    EXPECT_EQ(key("BoldFont", "Points"), "12");
    EXPECT_EQ(key("BoldFont", "Weight"), "400");
    EXPECT_EQ(key("BoldFont", "PitchAndFamily"), "49");
    // What the next start reads is what is in memory now.
    ProfileFile reread("CORV20.INI", storage);
    const ProgramSettings loaded = loadSettings(reread);
    EXPECT_EQ(loaded.NormalFont, settings.NormalFont);
    EXPECT_EQ(loaded.BoldFont, settings.BoldFont);
}

// Starting from an empty file shows the order and form of what OK writes. The untouched line
// spacing is written in quotes with its leading blank, the typed "0.9  " loses its trailing
// blanks, and the unchanged normal font gets no section. With the note off, no Misc section
// appears either.
TEST_F(FontsTest, OkWritesTheKeysInTheirOrder) {
    // A file without the sections shows the order of the keys written.
    storage.files.clear();
    ProfileFile empty("CORV20.INI", storage);
    settings = newFileSettings();
    settings.ShowFontWarning = 0;
    summary = std::make_unique<F>(settings, empty, printer, fonts, dialogs, messages, help);
    summary->init(c);
    dialogs.turns.push_back(choose("Liberation Mono", "Bold", "11"));
    press(F::kChangeComment);
    c.texts[F::kCharSpacing] = "0.9  ";
    press(kOkButton);
    ASSERT_EQ(c.result, kOkButton);
    EXPECT_EQ(storage.files["CORV20.INI"],
              "[Fonts]\nLineSpacingFactor=\" 1.00\"\nCharSpacingFactor=0.9\n\n"
              "[Preferences]\nFixedPitchOnly=1\n\n"
              "[BoldFont]\nPoints=11\nWidth=0\nEscapement=0\nOrientation=0\nWeight=700\n"
              "Italic=0\nUnderline=0\nStrikeOut=0\nCharSet=0\nOutPrecision=0\nClipPrecision=0\n"
              "Quality=0\nPitchAndFamily=49\nFaceName=Liberation Mono\n");
    EXPECT_DOUBLE_EQ(settings.CharSpacingFactor, 0.9);
}

// Cancel takes back both chosen fonts as well as the box and the spacing text; the whole settings
// and the file text are compared with what they were before.
TEST_F(FontsTest, CancelTakesBothFontsBackAndWritesNothing) {
    settings.FixedPitchOnly = 0;
    open();
    const ProgramSettings before = settings;
    const std::string file = config.text();
    dialogs.turns.push_back(choose("Liberation Sans", "Italic", "14"));
    press(F::kChangeComment);
    dialogs.turns.push_back(choose("Liberation Serif", "Regular", "9"));
    press(F::kChangeNormal);
    ASSERT_NE(settings.BoldFont, before.BoldFont);
    c.checks[F::kFixedPitchOnly] = true;
    c.texts[F::kLineSpacing] = "2";
    press(kCancelButton);
    EXPECT_EQ(c.result, kCancelButton);
    EXPECT_EQ(settings, before);
    EXPECT_EQ(config.text(), file);
}

// A cancelled chooser changes neither the settings nor the shown name, and with the note off, OK
// saves the same face and shows no message.
TEST_F(FontsTest, CancellingTheChooserLeavesTheFontAsItWas) {
    open();
    const std::string file = config.text();
    dialogs.turns.push_back(::corvena::press(kCancelButton));
    press(F::kChangeNormal);
    EXPECT_EQ(settings.NormalFont, newFileSettings().NormalFont);
    EXPECT_EQ(c.texts[F::kNormalName], "Courier New");
    settings.ShowFontWarning = 0;
    press(kOkButton);
    EXPECT_EQ(c.result, kOkButton);
    EXPECT_EQ(key("NormalFont", "FaceName"), "Courier New");
    EXPECT_TRUE(messages.shown.empty());
}

// Cancelling a later chooser does not undo an earlier accepted choice, and the 14 points of that
// choice still reach the file on OK.
TEST_F(FontsTest, AFontChosenEarlierStaysChosenWhenItsChooserIsCancelledLater) {
    settings.ShowFontWarning = 0;
    open();
    dialogs.turns.push_back(choose("DejaVu Sans Mono", "Bold", "14"));
    press(F::kChangeNormal);
    dialogs.turns.push_back(::corvena::press(kCancelButton));
    press(F::kChangeNormal);
    EXPECT_EQ(c.texts[F::kNormalName], "DejaVu Sans Mono");
    EXPECT_EQ(c.texts[F::kNormalPoints], "14");
    press(kOkButton);
    EXPECT_EQ(settings.NormalFont.FaceName, "DejaVu Sans Mono");
    EXPECT_EQ(settings.NormalFont.Points, 14);
    EXPECT_EQ(key("NormalFont", "Points"), "14");
    EXPECT_EQ(key("NormalFont", "FaceName"), "DejaVu Sans Mono");
}

// The chooser's fixed-pitch filter follows the box as it is ticked when Change is pressed, not the
// saved setting; with the box cleared, all four families are offered.
TEST_F(FontsTest, TheChooserOffersFixedPitchFontsWhenTheBoxWasCheckedAtChange) {
    open();
    dialogs.turns.push_back(::corvena::press(kCancelButton));
    press(F::kChangeNormal);
    EXPECT_THAT(dialogs.lastControls.back().items(C::kFamily),
                ElementsAre("DejaVu Sans Mono", "Liberation Mono"));
    c.checks[F::kFixedPitchOnly] = false;
    dialogs.turns.push_back(::corvena::press(kCancelButton));
    press(F::kChangeComment);
    EXPECT_EQ(dialogs.lastControls.back().items(C::kFamily).size(), 4u);
    EXPECT_EQ(dialogs.lastControls.back().caption, "Change Font - Commented Code");
}

/// The fixed-pitch box, the pitch of both fonts, the answers and the
/// spacing texts when OK is pressed, and what follows.
struct OkCase {
    const char* name;
    bool fixedBox;
    bool normalFixed;
    bool commentFixed;
    // Replies given, in order, to the questions about fonts that are not fixed pitch.
    std::vector<MessageAnswer> answers;
    std::string lineSpacing;
    std::string charSpacing;
    // Every message expected in order, with its help topic in the same place of topics.
    std::vector<std::string> messages;
    std::vector<int> topics;
    // The control expected to hold the focus afterwards, 0 where no spacing check failed.
    int focused;
    // Whether OK ends the summary, opens the note and saves.
    bool accepted;
};

class FontsOk : public FontsTest, public testing::WithParamInterface<OkCase> {};

// The pitch of both fonts is set before opening and the box after, so the questions depend on the
// box at OK rather than on the saved setting. The note is queued in every case but must open only
// when every check has passed.
TEST_P(FontsOk, AsksAndChecksInOrderAndSavesOnlyWhenAllPass) {
    const OkCase& k = GetParam();
    // 0x31 reads as a fixed-pitch font and 0x22 as a variable one, as the summary texts show.
    settings.NormalFont.PitchAndFamily = k.normalFixed ? 0x31 : 0x22;
    settings.BoldFont.PitchAndFamily = k.commentFixed ? 0x31 : 0x22;
    settings.FixedPitchOnly = 0;
    open();
    c.checks[F::kFixedPitchOnly] = k.fixedBox;
    c.texts[F::kLineSpacing] = k.lineSpacing;
    c.texts[F::kCharSpacing] = k.charSpacing;
    messages.answers.assign(k.answers.begin(), k.answers.end());
    noteAnsweredOk();
    const ProgramSettings before = settings;
    const std::string file = config.text();
    press(kOkButton);

    EXPECT_EQ(texts(), k.messages);
    EXPECT_EQ(topics(), k.topics);
    EXPECT_EQ(c.focused, k.focused);
    if (k.accepted) {
        EXPECT_EQ(c.result, kOkButton);
        EXPECT_THAT(dialogs.opened, ElementsAre("FontWarnDlg"));
        EXPECT_EQ(settings.FixedPitchOnly, k.fixedBox ? 1 : 0);
        EXPECT_EQ(key("Preferences", "FixedPitchOnly"), k.fixedBox ? "1" : "0");
        // The fonts were accepted unchanged.
        EXPECT_EQ(settings.NormalFont, before.NormalFont);
        EXPECT_EQ(settings.BoldFont, before.BoldFont);
    } else {
        EXPECT_EQ(c.result, 0);
        EXPECT_TRUE(dialogs.opened.empty()) << "the note comes after every check";
        EXPECT_EQ(settings, before);
        EXPECT_EQ(config.text(), file);
    }
}

// Checks run in this order. First comes a question for the un-commented font, then one for the
// commented font, and a Cancel on either stops at once. Then line spacing is checked, then
// character spacing, and a failing check shows one message and focuses its box. An empty text
// reads as zero, while "-1" and "1,5" are entry faults. A question answered OK saves nothing if a
// later check fails.
INSTANTIATE_TEST_SUITE_P(
    Cases, FontsOk,
    testing::Values(OkCase{"NothingToAsk", true, true, true, {}, " 1.00", " 1.00", {}, {}, 0, true},
                    OkCase{
                        "BoxClearAsksNothing", false, false, false, {}, "1", "1", {}, {}, 0, true},
                    OkCase{"CodeFontNotFixedAccepted",
                           true,
                           false,
                           true,
                           {MessageAnswer::Ok},
                           "1",
                           "1",
                           {kNormalNotFixed},
                           {170},
                           0,
                           true},
                    OkCase{"CodeFontNotFixedCancelled",
                           true,
                           false,
                           false,
                           {MessageAnswer::Cancel},
                           "1",
                           "1",
                           {kNormalNotFixed},
                           {170},
                           0,
                           false},
                    OkCase{"BothNotFixedBothAccepted",
                           true,
                           false,
                           false,
                           {MessageAnswer::Ok, MessageAnswer::Ok},
                           "1",
                           "1",
                           {kNormalNotFixed, kCommentNotFixed},
                           {170, 170},
                           0,
                           true},
                    OkCase{"CommentFontNotFixedCancelled",
                           true,
                           true,
                           false,
                           {MessageAnswer::Cancel},
                           "1",
                           "1",
                           {kCommentNotFixed},
                           {170},
                           0,
                           false},
                    OkCase{"LineSpacingZero",
                           false,
                           true,
                           true,
                           {},
                           "0",
                           "1",
                           {kLineZero},
                           {180},
                           F::kLineSpacing,
                           false},
                    OkCase{"LineSpacingEmptyReadsZero",
                           false,
                           true,
                           true,
                           {},
                           "",
                           "1",
                           {kLineZero},
                           {180},
                           F::kLineSpacing,
                           false},
                    OkCase{"LineSpacingMinusIsAnEntryFault",
                           false,
                           true,
                           true,
                           {},
                           "-1",
                           "1",
                           {kInvalid},
                           {180},
                           F::kLineSpacing,
                           false},
                    OkCase{"CharSpacingZero",
                           false,
                           true,
                           true,
                           {},
                           "1",
                           "0.00",
                           {kCharZero},
                           {185},
                           F::kCharSpacing,
                           false},
                    OkCase{"CharSpacingComma",
                           false,
                           true,
                           true,
                           {},
                           "1",
                           "1,5",
                           {kInvalid},
                           {185},
                           F::kCharSpacing,
                           false},
                    OkCase{"LineBeforeChar",
                           false,
                           true,
                           true,
                           {},
                           "x",
                           "y",
                           {kInvalid},
                           {180},
                           F::kLineSpacing,
                           false},
                    OkCase{"QuestionThenSpacingFault",
                           true,
                           false,
                           true,
                           {MessageAnswer::Ok},
                           "1",
                           "0",
                           {kNormalNotFixed, kCharZero},
                           {170, 185},
                           F::kCharSpacing,
                           false}),
    [](const testing::TestParamInfo<OkCase>& info) { return std::string(info.param.name); });

// The line spacing text is cut to eight characters, "1.2345678999" to "1.234567", and the value
// kept in the settings matches that cut text; the untouched character spacing stays " 1.00".
TEST_F(FontsTest, SpacingTextsAreSavedAsLeftWithinEightCharacters) {
    open();
    c.texts[F::kLineSpacing] = "1.2345678999";
    noteAnsweredOk();
    press(kOkButton);
    ASSERT_EQ(c.result, kOkButton);
    EXPECT_EQ(key("Fonts", "LineSpacingFactor"), "1.234567");
    EXPECT_EQ(key("Fonts", "CharSpacingFactor"), " 1.00");
    EXPECT_DOUBLE_EQ(settings.LineSpacingFactor, 1.234567);
}

// The note opens on each OK while ShowFontWarning is 1. Its topic button opens the FontNote help,
// and OK with the box ticked saves 0 under Misc, after which a third OK opens no dialog.
TEST_F(FontsTest, TheNoteShowsOnEveryOkUntilItIsTurnedOff) {
    open();
    noteAnsweredOk();
    press(kOkButton);
    EXPECT_THAT(dialogs.opened, ElementsAre("FontWarnDlg"));
    EXPECT_EQ(dialogs.lastControls[0].texts[FontNoteDialog::kText],
              "Please read the short help topic regarding an un-resolved problem that may cause "
              "some combinations of fonts and printers to result in a printer error.");
    EXPECT_FALSE(dialogs.lastControls[0].isChecked(FontNoteDialog::kDontShowAgain));

    open();
    dialogs.turns.push_back([](DialogBehaviour& note, test::FakeDialogControls& n) {
        note.command(FontNoteDialog::kShowTopic, n);
        n.checks[FontNoteDialog::kDontShowAgain] = true;
        note.command(kOkButton, n);
    });
    press(kOkButton);
    EXPECT_EQ(dialogs.opened.size(), 2u);
    EXPECT_EQ(help.topics, (std::vector<int>{topic::FontNote}));
    EXPECT_EQ(settings.ShowFontWarning, 0);
    EXPECT_EQ(key("Misc", "ShowFontWarning"), "0");

    open();
    press(kOkButton);
    EXPECT_EQ(c.result, kOkButton);
    EXPECT_EQ(dialogs.opened.size(), 2u);
}

// Closing the note with Cancel ignores its ticked box; the summary still ends with OK, and
// ShowFontWarning stays 1 in memory and in the file.
TEST_F(FontsTest, EscapeInTheNoteKeepsItOn) {
    open();
    dialogs.turns.push_back([](DialogBehaviour& note, test::FakeDialogControls& n) {
        n.checks[FontNoteDialog::kDontShowAgain] = true;
        note.command(kCancelButton, n);
    });
    press(kOkButton);
    EXPECT_EQ(c.result, kOkButton);
    EXPECT_EQ(settings.ShowFontWarning, 1);
    EXPECT_EQ(key("Misc", "ShowFontWarning"), "1");
}

// A printer failure found at Change ends the whole summary with Cancel after one message, undoing
// the commented-code font chosen earlier in the same session.
TEST_F(FontsTest, NoPrinterAtChangeTakesBothFontsBackAndEnds) {
    settings.FixedPitchOnly = 0;
    open();
    const ProgramSettings before = settings;
    dialogs.turns.push_back(choose("Liberation Sans", "Bold", "20"));
    press(F::kChangeComment);
    printer.noDevice = true;
    press(F::kChangeNormal);
    EXPECT_EQ(messages.shown,
              (std::vector<Message>{helpMessage(kNoPrinter, topic::PrinterProblems)}));
    EXPECT_EQ(c.result, kCancelButton);
    EXPECT_EQ(settings, before);
}

// With the box set and only a variable-pitch family listed, Change has nothing to offer. It
// reports a font-system problem without opening the chooser and cancels the summary.
TEST_F(FontsTest, NoFontToOfferIsAFontSystemProblem) {
    fonts.list = {test::fourStyleFamily("Liberation Sans", false)};
    open();  // fixed pitch only: nothing to offer
    const ProgramSettings before = settings;
    press(F::kChangeNormal);
    EXPECT_EQ(messages.shown,
              (std::vector<Message>{helpMessage(kFontSystem, topic::FontSystemProblem)}));
    EXPECT_EQ(c.result, kCancelButton);
    EXPECT_TRUE(dialogs.opened.empty());
    EXPECT_EQ(settings, before);
}

// A chooser that ends with -1 counts as failing to show, not as a cancel: the summary reports the
// font-system problem, cancels and takes back the earlier choice.
TEST_F(FontsTest, AChooserThatCannotBeShownIsAFontSystemProblem) {
    settings.FixedPitchOnly = 0;
    open();
    const ProgramSettings before = settings;
    dialogs.turns.push_back(choose("Liberation Sans", "Bold", "20"));
    press(F::kChangeComment);
    dialogs.turns.push_back([](DialogBehaviour&, test::FakeDialogControls& n) { n.end(-1); });
    press(F::kChangeNormal);
    EXPECT_EQ(texts(), (std::vector<std::string>{kFontSystem}));
    EXPECT_EQ(c.result, kCancelButton);
    EXPECT_EQ(settings, before);
}

// Help opens the Fonts topic and leaves the summary open.
TEST_F(FontsTest, HelpOpensTheFontsTopic) {
    open();
    press(F::kHelp);
    EXPECT_EQ(help.topics, (std::vector<int>{topic::Fonts}));
    EXPECT_EQ(c.result, 0);
}

}  // namespace
}  // namespace corvena
