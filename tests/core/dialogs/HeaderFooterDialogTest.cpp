/*
 * Tests the header and footer dialog against a profile file held in memory, fake dialog controls
 * and a fake help viewer. The fixture loads settings from a file without a HeaderFooter section,
 * and the dialog keeps references to those settings, that file and the viewer. Each test calls
 * init first, then sets controls directly and passes their ids to command. It then checks which
 * ids are checked, the settings in memory, the file text and how many times storage was replaced.
 */
#include "core/dialogs/HeaderFooterDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/app/Settings.h"
#include "support/FakeDialogs.h"
#include "support/MemoryProfileStorage.h"

namespace corvena {
namespace {

using D = HeaderFooterDialog;

// The fixture stores the start text under this name, and the OK cases read the written file back
// from the same key.
const std::string kPath = "CORV20.INI";
// No "HeaderFooter" section: the keys written show up in their order at the
// end (after a blank line), and the settings start from the values of a file
// that lacks them (name at top right, page number at top right).
const std::string kStartFile = "[Misc]\nShowFontWarning=1\n";

// Every id the tests look at, in ascending order, so checked() returns a sorted list. As the rows
// show, 401–403 set PageNumHorz to 1–3, 404/405 set PageNumVert, 407–409 TitleHorz, 410/411
// TitleVert, 413–415 DateHorz and 416/417 DateVert. 420 sets UseTodaysDate to 1 and 421 clears it.
// 400 switches WantPageNum; 406 and 412 between them carry WantTitle and WantDate, and 418 and 419
// the two separators.
const std::vector<int> kAllControls = {400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410,
                                       411, 412, 413, 414, 415, 416, 417, 418, 419, 420, 421};

class HeaderFooterDialogTest : public testing::Test {
protected:
    // The file must be in storage before loadSettings reads it, so the settings start from the
    // values of a file without the keys.
    HeaderFooterDialogTest() {
        storage.files[kPath] = kStartFile;
        settings = loadSettings(config);
    }

    /// The ids of the checked controls.
    std::vector<int> checked() const {
        std::vector<int> ids;
        for (const int id : kAllControls) {
            if (controls.isChecked(id)) {
                ids.push_back(id);
            }
        }
        return ids;
    }

    test::MemoryProfileStorage storage;
    ProfileFile config{kPath, storage};
    ProgramSettings settings;
    test::FakeHelpViewer help;
    test::FakeDialogControls controls;
    // Declared last because members are built in declaration order, so settings, config and help
    // exist before the dialog takes references to them.
    D dialog{settings, config, help};
};

/// The keys in the order they are written.
const char* const kKeys[] = {"WantTitle", "WantPageNum",   "WantDate",      "TitleHorz",
                             "TitleVert", "PageNumHorz",   "PageNumVert",   "DateHorz",
                             "DateVert",  "WantHeaderSep", "WantFooterSep", "UseTodaysDate"};

/// Section "HeaderFooter" as written, from its twelve values in that order,
/// one digit each.
std::string section(std::string_view digits) {
    // Builds the expected section text. digits must hold at least twelve characters, since
    // digits[i] is read unchecked for each key.
    std::string text = "[HeaderFooter]\n";
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        text += std::string(kKeys[i]) + "=" + digits[i] + "\n";
    }
    return text;
}

// Lets the tests set and compare fields by the names written to the file. For any other name, at()
// throws std::out_of_range and the test fails.
std::int16_t* field(ProgramSettings& s, const std::string& key) {
    const std::map<std::string, std::int16_t*> fields = {
        {"WantTitle", &s.WantTitle},         {"WantPageNum", &s.WantPageNum},
        {"WantDate", &s.WantDate},           {"TitleHorz", &s.TitleHorz},
        {"TitleVert", &s.TitleVert},         {"PageNumHorz", &s.PageNumHorz},
        {"PageNumVert", &s.PageNumVert},     {"DateHorz", &s.DateHorz},
        {"DateVert", &s.DateVert},           {"WantHeaderSep", &s.WantHeaderSep},
        {"WantFooterSep", &s.WantFooterSep}, {"UseTodaysDate", &s.UseTodaysDate},
    };
    return fields.at(key);
}

TEST_F(HeaderFooterDialogTest, OpensWithEveryStoredChoiceShown) {
    struct Row {
        const char* name;
        std::function<void(ProgramSettings&)> set;
        std::vector<int> checked;
    };
    const Row rows[] = {
        {"AsAFileWithoutTheKeys",
         [](ProgramSettings&) {},
         {400, 403, 404, 406, 409, 410, 412, 415, 416, 418, 419, 420}},
        {"EverythingOffAndElsewhere",
         [](ProgramSettings& s) {
             s.WantPageNum = s.WantTitle = s.WantDate = 0;
             s.WantHeaderSep = s.WantFooterSep = 0;
             s.PageNumHorz = 1;
             s.PageNumVert = 2;
             s.TitleHorz = 2;
             s.TitleVert = 2;
             s.DateHorz = 1;
             s.DateVert = 2;
             s.UseTodaysDate = 0;
         },
         {401, 405, 408, 411, 413, 417, 421}},
        {"ValuesOutOfRangeLeaveTheirGroupsClear",
         [](ProgramSettings& s) {
             // A value outside its group's range leaves every button of that group clear, while
             // UseTodaysDate 2 still checks 421, as 0 does.
             s.PageNumHorz = 0;
             s.TitleVert = 3;
             s.DateHorz = 4;
             s.UseTodaysDate = 2;
         },
         {400, 404, 406, 409, 412, 416, 418, 419, 421}},
    };
    for (const Row& row : rows) {
        // Reloading the settings and resetting the controls keeps one row's fields and checks from
        // carrying into the next row; init shows this fresh copy because the dialog holds a
        // reference to it.
        settings = loadSettings(config);
        row.set(settings);
        controls = {};
        dialog.init(controls);
        EXPECT_EQ(checked(), row.checked) << row.name;
        EXPECT_EQ(controls.caption, "Headers and Footers");
    }
    EXPECT_EQ(dialog.templateName(), "HeaderFooter");
}

struct OkCase {
    const char* name;
    std::map<std::string, int> stored;         ///< settings before opening, by key
    std::vector<std::pair<int, bool>> clicks;  ///< the user's changes, in order
    std::string_view written;                  ///< the twelve values written, in the order of kKeys
};

void PrintTo(const OkCase& c, std::ostream* os) {
    *os << c.name;
}

class OkWrites : public HeaderFooterDialogTest, public testing::WithParamInterface<OkCase> {};

TEST_P(OkWrites, AllTwelveKeysInTheirOrder) {
    const OkCase& c = GetParam();
    // Stored values go in after the fixture's load and before init, so init shows them.
    for (const auto& [key, value] : c.stored) {
        *field(settings, key) = static_cast<std::int16_t>(value);
    }
    dialog.init(controls);
    // Vectors, not initializer lists: those would not outlive this line.
    const std::vector<std::vector<int>> groups = {{401, 402, 403}, {404, 405},      {407, 408, 409},
                                                  {410, 411},      {413, 414, 415}, {416, 417},
                                                  {420, 421}};
    for (const auto& [id, on] : c.clicks) {
        // A radio button clicked clears the others of its group.
        for (const auto& group : groups) {
            if (std::find(group.begin(), group.end(), id) != group.end()) {
                controls.checkOnly(id, group);
            }
        }
        // setChecked runs after checkOnly, so a radio button ends up on and a checkbox takes the
        // click's state. command then sees the id the way a real click would send it.
        controls.setChecked(id, on);
        dialog.command(id, controls);
    }
    // Only OK writes. With no clicks, the values read at init are written back unchanged, as the
    // first case shows.
    dialog.command(kOkButton, controls);
    EXPECT_EQ(controls.result, kOkButton);
    // The new section is appended behind the untouched start text, after a blank line.
    EXPECT_EQ(storage.files[kPath], kStartFile + "\n" + section(c.written));
    EXPECT_EQ(storage.replaces, 1);
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        // Each written digit, turned into its number, must also be the value left in memory.
        EXPECT_EQ(*field(settings, kKeys[i]), c.written[i] - '0') << kKeys[i];
    }
}

// A file without the keys: name and date at top right, page number at top
// right too.
INSTANTIATE_TEST_SUITE_P(
    Changes, OkWrites,
    testing::Values(OkCase{"NoChangesRewritesTheCurrentValues", {}, {}, "111313131111"},
                    OkCase{"PageNumberToHeaderLeftNameToFooterCentre",
                           {},
                           {{401, true}, {404, true}, {408, true}, {411, true}},
                           "111221131111"},
                    OkCase{"ClearingNumberPagesKeepsItsPlace",
                           {{"PageNumHorz", 2}, {"PageNumVert", 2}},
                           {{400, false}},
                           "101312231111"},
                    OkCase{"FileDateNoSeparatorsNoNameNoDate",
                           {},
                           {{421, true}, {418, false}, {419, false}, {406, false}, {412, false}},
                           "010313131000"},
                    OkCase{"DateToFooterLeftTodayAgain",
                           {{"UseTodaysDate", 0}},
                           {{413, true}, {417, true}, {420, true}},
                           "111313112111"},
                    OkCase{"UnselectedPositionsKeepTheirValues",
                           {{"PageNumHorz", 0}, {"DateVert", 7}},
                           {},
                           "111310137111"},
                    OkCase{"AnUnselectedPositionChosenAtLast",
                           {{"PageNumHorz", 0}},
                           {{402, true}},
                           "111312131111"}),
    [](const auto& info) { return std::string(info.param.name); });

// The controls are changed without any command call, and Cancel must ignore all of them.
TEST_F(HeaderFooterDialogTest, CancelAfterChangesChangesNothing) {
    const ProgramSettings before = settings;
    dialog.init(controls);
    controls.checkOnly(401, {401, 402, 403});
    controls.setChecked(400, false);
    controls.checkOnly(421, {420, 421});
    dialog.command(kCancelButton, controls);
    EXPECT_EQ(controls.result, kCancelButton);
    EXPECT_EQ(settings, before);
    EXPECT_EQ(config.text(), kStartFile);
    EXPECT_EQ(storage.replaces, 0);
}

TEST_F(HeaderFooterDialogTest, HelpOpensItsTopicAndTheDialogStays) {
    dialog.init(controls);
    dialog.command(D::kHelp, controls);
    // Exactly one topic is requested, and result 0 shows the dialog was not ended.
    EXPECT_EQ(help.topics, std::vector<int>{95});
    EXPECT_EQ(controls.result, 0);
}

}  // namespace
}  // namespace corvena
