/*
 * Tests the margins dialog over a fake 300 dpi printer with an 8.5 by 11 inch page, a fake message
 * host, a fake help viewer and a profile file in memory. The message host records every box and
 * answers questions from a queue. open() builds a fresh dialog on the fixture's settings and runs
 * init, which fills the texts from the settings and the printer's minimums in inches or
 * millimetres. The units button converts the shown texts and sets Units at once. OK validates
 * entries, asks about tab-stop rounding and checks printer limits and page size, writing
 * PageLayout and Preferences only when all of these pass.
 */
#include "core/dialogs/MarginsDialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/app/Settings.h"
#include "core/base/HelpTopics.h"
#include "core/engine/MarginCheck.h"
#include "support/FakeDialogs.h"
#include "support/FakeMessageHost.h"
#include "support/JobHarness.h"
#include "support/MemoryProfileStorage.h"

namespace corvena {
namespace {

using D = MarginsDialog;

// The exact texts the message host must record; the tests compare them verbatim.
constexpr const char* kInvalid =
    "Entry must be positive and contain only numbers and optional decimal point.";
constexpr const char* kRoundUp = "Tab Stop will be rounded up to nearest integer.";
constexpr const char* kRoundDown = "Tab Stop will be rounded down to nearest integer.";
constexpr const char* kRoundToOne = "Tab Stop will be rounded up to 1.";
constexpr const char* kTabBelowOne = "Tab Stops must be greater than or equal to 1.";
constexpr const char* kLeftLow = "Left margin is less than minimum allowed by printer driver.";
constexpr const char* kRightLow = "Right margin is less than minimum allowed by printer driver.";
constexpr const char* kTopLow = "Top margin is less than minimum allowed by printer driver.";
constexpr const char* kBottomLow = "Bottom margin is less than minimum allowed by printer driver.";
constexpr const char* kTooWide = "Left margin plus right margin is greater than page width.";
constexpr const char* kTooTall = "Top margin plus bottom margin is greater than page height.";
constexpr const char* kNoPrinter = "Problems accessing information about your printer.";

/// The dialog over the test printer (300 dpi, 8.5 x 11 inches, a sixth of an
/// inch it cannot reach on every side: " 0.17" or "  4.2" as shown) and a
/// configuration file in memory holding a new file's settings.
class MarginsTest : public testing::Test {
protected:
    // A new file's keys go into the memory file first, so every test starts from the same
    // settings: one-inch margins, tab stop 3, inches.
    MarginsTest() {
        createDefaultConfig(config);
        settings = loadSettings(config);
    }

    // Builds a new dialog on each call, so a test can reopen after OK or Cancel and see what init
    // reads then. "Portrait" is passed through as the orientation text shown.
    void open() {
        dialog = std::make_unique<D>(settings, config, printer, "Portrait", messages, help);
        dialog->init(c);
    }
    void press(int id) { dialog->command(id, c); }

    // The texts of all boxes shown so far, in order; topics() gives their help topics in the same
    // order.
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
    // Returns "<missing>" when the key is absent, so a missing key cannot pass for an empty value.
    std::string key(std::string_view section, std::string_view name) {
        return config.getString(section, name, "<missing>", 64);
    }

    test::MemoryProfileStorage storage;
    ProfileFile config{"CORV20.INI", storage};
    ProgramSettings settings;
    test::FakePrinterStore printer;
    test::FakeMessageHost messages;
    test::FakeHelpViewer help;
    // Held by pointer so open() can replace it. A test must call open() before press.
    std::unique_ptr<D> dialog;
    test::FakeDialogControls c;
};

// 300 dpi divided by six is 50 dots, or 0.1667 inch, shown with two decimals in five columns as "
// 0.17".
TEST_F(MarginsTest, OpensWithTheMarginsAndThePrintersMinimumsInInches) {
    open();
    EXPECT_EQ(c.texts, (std::map<int, std::string>{{D::kLeft, " 1.00"},
                                                   {D::kTop, " 1.00"},
                                                   {D::kRight, " 1.00"},
                                                   {D::kBottom, " 1.00"},
                                                   {D::kTabStops, "3"},
                                                   {D::kMinimumLeft, " 0.17"},
                                                   {D::kMinimumTop, " 0.17"},
                                                   {D::kMinimumRight, " 0.17"},
                                                   {D::kMinimumBottom, " 0.17"},
                                                   {D::kOrientation, "Portrait"},
                                                   {D::kUnits, "inches"}}));
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(c.result, 0);
}

TEST_F(MarginsTest, OpensInMillimetresForAnyUnitsButOne) {
    // Units 1 means inches; 2 and 3 both open in millimetres with one decimal. 1 inch shows as "
    // 25.4", and 0.1667 inch, which is 4.23 mm, shows as "  4.2".
    for (const std::int16_t units : {2, 3}) {
        settings.Units = units;
        open();
        EXPECT_EQ(c.texts[D::kLeft], " 25.4");
        EXPECT_EQ(c.texts[D::kMinimumBottom], "  4.2");
        EXPECT_EQ(c.texts[D::kUnits], "millimeters");
    }
}

TEST_F(MarginsTest, UnitsSwitchConvertsTheShownTextsBothWays) {
    open();
    // The switch converts what is typed, not the stored margin: "2" inches becomes " 50.8", while
    // Top, never edited, shows its 1 inch as " 25.4". The tab stop reads the same in both units.
    c.texts[D::kLeft] = "2";
    press(D::kUnits);
    EXPECT_EQ(c.texts[D::kUnits], "millimeters");
    EXPECT_EQ(settings.Units, 2);
    EXPECT_EQ(c.texts[D::kLeft], " 50.8");
    EXPECT_EQ(c.texts[D::kTop], " 25.4");
    EXPECT_EQ(c.texts[D::kMinimumLeft], "  4.3");  // " 0.17" as shown, not the printer's 0.1667
    EXPECT_EQ(c.texts[D::kTabStops], "3");
    press(D::kUnits);
    EXPECT_EQ(c.texts[D::kUnits], "inches");
    EXPECT_EQ(settings.Units, 1);
    // Back in inches, 50.8/25.4 gives " 2.00", and "  4.3" returns to " 0.17" because 4.3/25.4 is
    // 0.169.
    EXPECT_EQ(c.texts[D::kLeft], " 2.00");
    EXPECT_EQ(c.texts[D::kTop], " 1.00");
    EXPECT_EQ(c.texts[D::kMinimumLeft], " 0.17");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MarginsTest, UnitsSwitchRefusesABadEntryAndKeepsTheUnit) {
    open();
    c.texts[D::kRight] = "-1";
    // Both Right and Top are bad, but the message and focus go to Top, which is checked first.
    // Nothing is converted and the unit stays.
    c.texts[D::kTop] = "1x";  // checked before Right
    press(D::kUnits);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (Message{kInvalid, "Oh Oh", MessageButtons::Ok, 0, true}));
    EXPECT_EQ(c.focused, D::kTop);
    EXPECT_EQ(c.texts[D::kUnits], "inches");
    EXPECT_EQ(settings.Units, 1);
    EXPECT_EQ(c.texts[D::kLeft], " 1.00");
}

TEST_F(MarginsTest, UnitsSwitchOfHugeAndOddTextsNeverCrashes) {
    open();
    // Fourteen digits, repeated points, an empty text and blanks. Five presses end in millimetres;
    // "1..5+" reads as 1, empty and blank texts read as 0, and none of them raises a message on a
    // switch.
    c.texts[D::kLeft] = "99999999999999";
    c.texts[D::kTop] = "1..5+";
    c.texts[D::kRight] = "";
    c.texts[D::kBottom] = "   ";
    for (int i = 0; i < 5; ++i) {
        press(D::kUnits);
    }
    EXPECT_EQ(c.texts[D::kUnits], "millimeters");
    EXPECT_EQ(c.texts[D::kTop], " 25.4");
    EXPECT_EQ(c.texts[D::kRight], "  0.0");
    EXPECT_EQ(c.texts[D::kBottom], "  0.0");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(MarginsTest, CancelAfterASwitchPutsTheUnitBackAndWritesNothing) {
    open();
    // The switch has already set Units to 2 in memory, so Cancel must put 1 back and leave the
    // file text and the replace count as they were.
    const std::string before = config.text();
    const int replaces = storage.replaces;
    press(D::kUnits);
    c.texts[D::kLeft] = "50";
    press(kCancelButton);
    EXPECT_EQ(c.result, kCancelButton);
    EXPECT_EQ(settings.Units, 1);
    EXPECT_EQ(settings.LeftMargin, 1.0);
    EXPECT_EQ(config.text(), before);
    EXPECT_EQ(storage.replaces, replaces);
    // Reopening shows inches, which proves the unit restored on Cancel is the one init reads.
    open();
    EXPECT_EQ(c.texts[D::kUnits], "inches");
}

TEST_F(MarginsTest, HelpOpensTheMarginsTopic) {
    open();
    press(D::kHelp);
    EXPECT_EQ(help.topics, (std::vector<int>{topic::Margins}));
    EXPECT_EQ(c.result, 0);
}

/// What the user leaves in the dialog before pressing OK, and what follows.
struct OkCase {
    // Cases may leave out the later fields. The defaults describe an OK that is refused with no
    // focus, tab stop 3, a left margin of 1 inch, opened in inches.
    const char* name;
    std::map<int, std::string> typed;    ///< over the texts shown on opening
    std::vector<MessageAnswer> answers;  ///< to the questions, in order
    std::vector<std::string> messages;   ///< every box shown, in order
    std::vector<int> topics;             ///< their help topics
    int focused = 0;                     ///< the field sent back to; 0: none
    bool accepted = false;
    int tabStop = 3;         ///< in memory after OK
    double left = 1.0;       ///< in memory after OK
    std::int16_t units = 1;  ///< Units on opening
};

void PrintTo(const OkCase& c, std::ostream* out) {
    *out << c.name;
}

class MarginsOk : public MarginsTest, public testing::WithParamInterface<OkCase> {};

// Two worked limits from the cases: "40000.7" triggers the round-up question and is then clamped
// to 32767, while "12345678901234567" is cut to 14 characters, 12345678901234, and clamped without
// a question because it is already whole.
TEST_P(MarginsOk, ChecksInOrderAndSavesOnlyWhenAllPass) {
    const OkCase& k = GetParam();
    settings.Units = k.units;
    open();
    for (const auto& [id, text] : k.typed) {
        c.texts[id] = text;
    }
    // Answers are handed out in order. With the queue empty, a question lets OK go on, as the
    // accepted rounding cases show.
    messages.answers.assign(k.answers.begin(), k.answers.end());
    const ProgramSettings before = settings;
    // Snapshots taken so that a refused OK can be compared against both the whole settings and the
    // whole file.
    const std::string fileBefore = config.text();
    press(kOkButton);

    EXPECT_EQ(texts(), k.messages);
    EXPECT_EQ(topics(), k.topics);
    EXPECT_EQ(c.focused, k.focused);
    if (k.accepted) {
        EXPECT_EQ(c.result, kOkButton);
        EXPECT_EQ(settings.TabStop, k.tabStop);
        EXPECT_DOUBLE_EQ(settings.LeftMargin, k.left);
        // The tab stop is written as a plain integer, after any rounding or clamping.
        EXPECT_EQ(key("PageLayout", "TabStop"), std::to_string(k.tabStop));
    } else {
        // Nothing half-done: not a key, not a setting.
        EXPECT_EQ(c.result, 0);
        EXPECT_EQ(settings, before);
        EXPECT_EQ(config.text(), fileBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarginsOk,
    testing::Values(
        OkCase{"AsOpened", {}, {}, {}, {}, 0, true},
        OkCase{
            "TabStop2Point5RoundsUpTo3", {{D::kTabStops, "2.5"}}, {}, {kRoundUp}, {50}, 0, true, 3},
        OkCase{"TabStop2Point49RoundsDownTo2",
               {{D::kTabStops, "2.49"}},
               {},
               {kRoundDown},
               {50},
               0,
               true,
               2},
        OkCase{"TabStopPoint5RoundsUpTo1First",
               {{D::kTabStops, "0.5"}},
               {},
               {kRoundToOne},
               {50},
               0,
               true,
               1},
        OkCase{"TabStopLonePointFive", {{D::kTabStops, ".5"}}, {}, {kRoundToOne}, {50}, 0, true, 1},
        OkCase{"TabStop4Point0AsksNothing", {{D::kTabStops, "4.0"}}, {}, {}, {}, 0, true, 4},
        OkCase{"TabStopWithPlus", {{D::kTabStops, "+6"}}, {}, {}, {}, 0, true, 6},
        OkCase{"RoundingCancelled",
               {{D::kTabStops, "2.5"}},
               {MessageAnswer::Cancel},
               {kRoundUp},
               {50},
               D::kTabStops},
        OkCase{"TabStopZero", {{D::kTabStops, "0"}}, {}, {kTabBelowOne}, {50}, D::kTabStops},
        OkCase{"TabStopLonePoint", {{D::kTabStops, "."}}, {}, {kTabBelowOne}, {50}, D::kTabStops},
        OkCase{"TabStopEmpty", {{D::kTabStops, ""}}, {}, {kTabBelowOne}, {50}, D::kTabStops},
        OkCase{"TabStopBlanks", {{D::kTabStops, "   "}}, {}, {kTabBelowOne}, {50}, D::kTabStops},
        OkCase{"TabStopAboveTheLargest",
               {{D::kTabStops, "40000.7"}},
               {},
               {kRoundUp},
               {50},
               0,
               true,
               32767},
        OkCase{"TabStopOf14DigitsIsCut",
               {{D::kTabStops, "12345678901234567"}},
               {},
               {},
               {},
               0,
               true,
               32767},
        OkCase{"TabStopMinus", {{D::kTabStops, "-3"}}, {}, {kInvalid}, {50}, D::kTabStops},
        OkCase{"MinusMarginIsAnEntryFault", {{D::kLeft, "-1"}}, {}, {kInvalid}, {45}, D::kLeft},
        OkCase{"CommaMargin", {{D::kBottom, "1,5"}}, {}, {kInvalid}, {45}, D::kBottom},
        OkCase{"ExponentMargin", {{D::kTop, "1e0"}}, {}, {kInvalid}, {45}, D::kTop},
        OkCase{"HugeExponentMargin", {{D::kLeft, "1e308"}}, {}, {kInvalid}, {45}, D::kLeft},
        OkCase{"BlankInsideMargin", {{D::kRight, "1 5"}}, {}, {kInvalid}, {45}, D::kRight},
        OkCase{"TrailingBlanksAreFine", {{D::kLeft, " 1.5   "}}, {}, {}, {}, 0, true, 3, 1.5},
        OkCase{"PointsAndPlusSignsReadAsAtofReads",
               {{D::kLeft, "1..2+"}},
               {},
               {},
               {},
               0,
               true,
               3,
               1.0},
        OkCase{"OnlyTheFirst14CharactersCount",
               {{D::kLeft, "1.000000000000999"}},
               {},
               {},
               {},
               0,
               true,
               3,
               1.0},
        OkCase{"EntriesBeforeLimits",
               {{D::kLeft, "0.1"}, {D::kRight, "x"}},
               {},
               {kInvalid},
               {45},
               D::kRight},
        OkCase{"EntriesInTheOrderLeftRightTopBottom",
               {{D::kTop, "-1"}, {D::kRight, "-1"}},
               {},
               {kInvalid},
               {45},
               D::kRight},
        OkCase{"MarginEntryBeforeTabStopEntry",
               {{D::kBottom, "?"}, {D::kTabStops, "?"}},
               {},
               {kInvalid},
               {45},
               D::kBottom},
        OkCase{"LeftBelowMinimum", {{D::kLeft, "0.16"}}, {}, {kLeftLow}, {45}, D::kLeft},
        OkCase{"TopBelowMinimum", {{D::kTop, "0.1"}}, {}, {kTopLow}, {45}, D::kTop},
        OkCase{"RightBelowMinimum", {{D::kRight, "0.1"}}, {}, {kRightLow}, {45}, D::kRight},
        OkCase{"BottomBelowMinimum", {{D::kBottom, "0.1"}}, {}, {kBottomLow}, {45}, D::kBottom},
        OkCase{"EmptyMarginReadsZero", {{D::kBottom, ""}}, {}, {kBottomLow}, {45}, D::kBottom},
        OkCase{"LimitsInTheOrderLeftTopRightBottom",
               {{D::kRight, "0.1"}, {D::kTop, "0.1"}, {D::kBottom, "0.1"}},
               {},
               {kTopLow},
               {45},
               D::kTop},
        OkCase{"EqualToTheShownMinimumIsAccepted",
               {{D::kLeft, "0.17"}, {D::kRight, "0.17"}, {D::kTop, "0.17"}, {D::kBottom, "0.17"}},
               {},
               {},
               {},
               0,
               true,
               3,
               0.17},
        OkCase{"ExactlyThePageWidth",
               {{D::kLeft, "4.25"}, {D::kRight, "4.25"}},
               {},
               {},
               {},
               0,
               true,
               3,
               4.25},
        OkCase{"WiderThanThePage",
               {{D::kLeft, "4.25"}, {D::kRight, "4.26"}},
               {},
               {kTooWide},
               {45},
               D::kRight},
        OkCase{
            "ExactlyThePageHeight", {{D::kTop, "5.5"}, {D::kBottom, "5.5"}}, {}, {}, {}, 0, true},
        OkCase{"TallerThanThePage",
               {{D::kTop, "6"}, {D::kBottom, "5.01"}},
               {},
               {kTooTall},
               {45},
               D::kBottom},
        OkCase{"RoundingQuestionThenAFailedMarginCheck",
               {{D::kTabStops, "2.5"}, {D::kLeft, "0.1"}},
               {},
               {kRoundUp, kLeftLow},
               {50, 45},
               D::kLeft},
        OkCase{"TabStopBelowOneOnlyAfterTheMargins",
               {{D::kTabStops, "0"}, {D::kTop, "0.1"}},
               {},
               {kTopLow},
               {45},
               D::kTop},
        OkCase{"MillimetresReadBackAsInches", {{D::kLeft, "25.4"}}, {}, {}, {}, 0, true, 3, 1.0, 2},
        OkCase{"MillimetresEqualToTheShownMinimum",
               {{D::kLeft, "4.2"}},
               {},
               {},
               {},
               0,
               true,
               3,
               4.2 / 25.4,
               2},
        OkCase{"MillimetresBelowTheShownMinimum",
               {{D::kLeft, "4.1"}},
               {},
               {kLeftLow},
               {45},
               D::kLeft,
               false,
               3,
               1.0,
               2}),
    [](const testing::TestParamInfo<OkCase>& info) { return std::string(info.param.name); });

// From an empty file with a new file's settings, a switch to millimetres followed by OK writes
// PageLayout's five keys in order and then Preferences' Units. As the expected text shows, texts
// are written as typed in the current unit: trailing blanks are dropped, and leading blanks make
// the value quoted.
TEST_F(MarginsTest, OkWritesTheTextsAsLeftAndThenTheUnit) {
    // A file without the two sections shows the order of the keys written.
    storage.files.clear();
    ProfileFile empty("CORV20.INI", storage);
    settings = newFileSettings();
    dialog = std::make_unique<D>(settings, empty, printer, "Portrait", messages, help);
    dialog->init(c);
    press(D::kUnits);
    c.texts[D::kLeft] = "25.4   ";
    c.texts[D::kRight] = "  30";
    c.texts[D::kTabStops] = "4";
    press(kOkButton);
    ASSERT_EQ(c.result, kOkButton);
    EXPECT_EQ(storage.files["CORV20.INI"],
              "[PageLayout]\nLeftMargin=25.4\nRightMargin=\"  30\"\nTopMargin=\" 25.4\"\n"
              "BottomMargin=\" 25.4\"\nTabStop=4\n\n[Preferences]\nUnits=2\n");
    // Memory holds inches whatever unit is shown, so 25.4 mm becomes 1.0 and 30 mm becomes
    // 30/25.4.
    EXPECT_DOUBLE_EQ(settings.LeftMargin, 1.0);
    EXPECT_DOUBLE_EQ(settings.RightMargin, 30 / 25.4);
    EXPECT_EQ(settings.Units, 2);
    // What the next start reads is what OK left in memory.
    ProfileFile reread("CORV20.INI", storage);
    // Reading the file back with Units 2 turns the millimetre texts into the same inches.
    const ProgramSettings loaded = loadSettings(reread);
    EXPECT_DOUBLE_EQ(loaded.LeftMargin, settings.LeftMargin);
    EXPECT_DOUBLE_EQ(loaded.RightMargin, settings.RightMargin);
    EXPECT_EQ(loaded.TabStop, 4);
    EXPECT_EQ(loaded.Units, 2);
}

TEST_F(MarginsTest, OkWithoutEditsRoundsTheMarginsToWhatIsShown) {
    // The margin is shown as " 1.23" and OK reads the shown text, so 1.234 becomes 1.23 and the
    // key keeps the five-column text.
    settings.LeftMargin = 1.234;
    open();
    press(kOkButton);
    EXPECT_DOUBLE_EQ(settings.LeftMargin, 1.23);
    EXPECT_EQ(key("PageLayout", "LeftMargin"), " 1.23");
}

TEST_F(MarginsTest, TheRoundingQuestionComesAgainAfterAFailedCheck) {
    open();
    c.texts[D::kTabStops] = "2.5";
    c.texts[D::kLeft] = "0.1";
    press(kOkButton);
    // A refused OK leaves the typed "2.5" in place, so the next OK asks about rounding again.
    EXPECT_EQ(c.texts[D::kTabStops], "2.5");
    c.texts[D::kLeft] = "1";
    press(kOkButton);
    EXPECT_EQ(texts(), (std::vector<std::string>{kRoundUp, kLeftLow, kRoundUp}));
    EXPECT_EQ(c.result, kOkButton);
    EXPECT_EQ(settings.TabStop, 3);
}

TEST_F(MarginsTest, TheInvalidEntryMessageHasItsOwnCaption) {
    open();
    c.texts[D::kTabStops] = "-2";
    press(kOkButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0],
              (Message{kInvalid, "Oh Oh", MessageButtons::Ok, topic::TabStops, true}));
}

TEST_F(MarginsTest, TheRoundingQuestionsAskOkOrCancel) {
    open();
    // 7.25 rounds down to 7, and the question offers OK and Cancel.
    c.texts[D::kTabStops] = "7.25";
    press(kOkButton);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], helpMessage(kRoundDown, 50, MessageButtons::OkCancel));
}

TEST_F(MarginsTest, APrinterWithoutMinimumsTakesZeroMargins) {
    // This geometry gives minimums of zero, as the shown texts prove, so zero and empty margins
    // pass.
    printer.geometry = TraceGeometry{300, 300, {2550, 3300}, {0, 0}, 2550, 3300};
    open();
    EXPECT_EQ(c.texts[D::kMinimumLeft], " 0.00");
    EXPECT_EQ(c.texts[D::kMinimumBottom], " 0.00");
    c.texts[D::kLeft] = "0";
    c.texts[D::kRight] = "";
    c.texts[D::kTop] = "0.00";
    // Top 0 plus bottom 8.5 stays within the 11-inch height.
    c.texts[D::kBottom] = "8.5";
    press(kOkButton);
    EXPECT_TRUE(messages.shown.empty()) << texts().front();
    EXPECT_EQ(c.result, kOkButton);
    EXPECT_EQ(settings.LeftMargin, 0.0);
    EXPECT_EQ(settings.RightMargin, 0.0);
    // An empty text is written as an empty value and read as 0.
    EXPECT_EQ(key("PageLayout", "RightMargin"), "");
    EXPECT_EQ(checkPrinterMargins(printer, settings), MarginFit::Fits);
}

TEST_F(MarginsTest, NoPrinterOnOpeningEndsTheDialog) {
    // With no device, init shows the printer message, ends the dialog with Cancel and fills no
    // texts.
    printer.noDevice = true;
    open();
    EXPECT_EQ(messages.shown,
              (std::vector<Message>{helpMessage(kNoPrinter, topic::PrinterProblems)}));
    EXPECT_EQ(c.result, kCancelButton);
    EXPECT_EQ(c.texts.count(D::kLeft), 0u);
}

TEST_F(MarginsTest, NoPrinterOnOkEndsWithNothingChangedTheUnitIncluded) {
    open();
    const std::string before = config.text();
    press(D::kUnits);
    // The device goes away after a units switch, so OK shows only the printer message, ends with
    // Cancel and puts Units back to 1.
    printer.noDevice = true;
    press(kOkButton);
    EXPECT_EQ(texts(), (std::vector<std::string>{kNoPrinter}));
    EXPECT_EQ(topics(), (std::vector<int>{topic::PrinterProblems}));
    EXPECT_EQ(c.result, kCancelButton);
    EXPECT_EQ(settings.Units, 1);
    EXPECT_EQ(config.text(), before);
}

TEST_F(MarginsTest, MarginsAcceptedForAWidePageDoNotFitANarrowerOne) {
    open();
    // 4 + 4 inches pass on the 8.5-inch page; checkPrinterMargins then judges the same settings
    // against other page sizes.
    c.texts[D::kLeft] = "4";
    c.texts[D::kRight] = "4";
    press(kOkButton);
    ASSERT_EQ(c.result, kOkButton);
    printer.geometry.page = {2400, 3300};  // 8 inches wide
    printer.geometry.horzRes = 2300;
    EXPECT_EQ(checkPrinterMargins(printer, settings), MarginFit::Fits);
    // 2370 dots at 300 dpi is 7.9 inches, less than the 8 inches of margins, so they no longer
    // fit.
    printer.geometry.page = {2370, 3300};
    printer.geometry.horzRes = 2270;
    EXPECT_EQ(checkPrinterMargins(printer, settings), MarginFit::Outside);
}

}  // namespace
}  // namespace corvena
