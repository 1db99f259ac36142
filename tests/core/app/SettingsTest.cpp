/*
 * Tests loadSettings and createDefaultConfig over an in-memory profile storage that counts
 * replaces and can fail reads or writes. The expected text of a newly created file comes from a
 * fixture, and newFileSettings gives the values that text holds. whenMissingSettings gives the
 * different values used when keys are absent. Edit cases take the fixture text, change lines with
 * replaced, load it, and compare the result with the new-file values adjusted by a lambda. The
 * replaces count shows whether loading wrote the file.
 */
#include "core/app/Settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "support/MemoryProfileStorage.h"
#include "support/ScanHarness.h"

namespace corvena {
namespace {

// The storage is in memory, so this path is only a map key and never touches the disk.
const std::string kPath = "/cfg/CORV20.INI";

// Read raw so the comparison with the stored text is byte for byte.
std::string newFileText() {
    std::ifstream in(std::string(CORVENA_TEST_DATA_DIR) + "/settings/new-file.ini",
                     std::ios::binary);
    EXPECT_TRUE(in) << "fixture missing";
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The font a new file gets; the normal (400) and bold (700) faces differ only in weight.
FontSpec courierNew(std::int16_t weight) {
    FontSpec font;
    font.Points = 10;
    font.Width = 0;
    font.Escapement = 0;
    font.Orientation = 0;
    font.Weight = weight;
    font.Italic = 0;
    font.Underline = 0;
    font.StrikeOut = 0;
    font.CharSet = 0;
    font.OutPrecision = 0;
    font.ClipPrecision = 0;
    font.Quality = 0;
    font.PitchAndFamily = 49;
    font.FaceName = "Courier New";
    return font;
}

/// What a new file holds.
ProgramSettings newFileSettings() {
    ProgramSettings s;
    s.LeftMargin = s.RightMargin = s.TopMargin = s.BottomMargin = 1.0;
    s.TabStop = 3;
    s.WantTitle = 1;
    s.TitleHorz = 1;
    s.TitleVert = 1;
    s.WantPageNum = 1;
    s.PageNumHorz = 3;
    s.PageNumVert = 2;
    s.WantDate = 1;
    s.DateHorz = 3;
    s.DateVert = 1;
    s.WantHeaderSep = 1;
    s.WantFooterSep = 1;
    s.UseTodaysDate = 1;
    s.CustomExtension = ".XXX";
    s.CustomSingle = s.CustomStart = s.CustomEnd = "";
    s.CustomUse = 0;
    s.CustomSingleOn = 0;
    s.CustomBlockOn = 0;
    s.TopMostMinimized = 1;
    s.TopMostMaximized = 0;
    s.Units = 1;
    s.FixedPitchOnly = 1;
    s.ClearFileList = 0;
    s.NeverWarnBinary = 0;
    s.NeverWarnPageBreaks = 0;
    s.StartupFilter = 1;
    s.ShowFontWarning = 1;
    s.NormalFont = courierNew(400);
    s.BoldFont = courierNew(700);
    s.LineSpacingFactor = 1.0;
    s.CharSpacingFactor = 1.0;
    s.LastSelectFileDir = "";
    s.Number = 0;
    return s;
}

/// What a file that exists but holds no keys gives.
ProgramSettings whenMissingSettings() {
    // Three values and both fonts differ from what a new file writes: TitleHorz 3, PageNumVert 1,
    // ClearFileList 1 and all-zero fonts. Because of this, a missing key can't pass as its
    // new-file value.
    ProgramSettings s = newFileSettings();
    s.TitleHorz = 3;
    s.PageNumVert = 1;
    s.ClearFileList = 1;
    s.NormalFont = FontSpec{};
    s.BoldFont = FontSpec{};
    return s;
}

/// The text with the first occurrence of `from` replaced (an empty `to`
/// removes it).
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    std::size_t pos = text.find(from);
    if (pos == std::string::npos) {
        // Marks the test failed without aborting it, so a stale edit is reported and the rest
        // still runs on the unchanged text.
        ADD_FAILURE() << "not in the file: " << from;
        return text;
    }
    return text.replace(pos, from.size(), to);
}

TEST(LoadSettings, MissingFileIsCreatedWithEveryKeyInOrder) {
    test::MemoryProfileStorage storage;
    ProfileFile file(kPath, storage);
    std::string error = "stale";
    // A missing file is created once with every key, and the returned values match what was
    // written.
    ProgramSettings settings = loadSettings(file, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(storage.replaces, 1);
    EXPECT_EQ(storage.files[kPath], newFileText());
    EXPECT_EQ(settings, newFileSettings());
}

TEST(LoadSettings, ExistingEmptyFileGivesWhenMissingValuesAndIsNotWritten) {
    test::MemoryProfileStorage storage;
    // The file exists but is empty, so every key takes its when-missing value and nothing is
    // written.
    storage.files[kPath] = "";
    ProfileFile file(kPath, storage);
    EXPECT_EQ(loadSettings(file), whenMissingSettings());
    EXPECT_EQ(storage.replaces, 0);
    EXPECT_EQ(storage.files[kPath], "");
}

TEST(LoadSettings, UnreadableFileGivesNewFileValuesAndIsNotOverwritten) {
    test::MemoryProfileStorage storage;
    storage.files[kPath] = "[PageLayout]\nTabStop=8\n";
    // The read fails although the text exists, so load falls back to new-file values, reports the
    // error, and must not write over a file it could not read.
    storage.readError = "cannot open /cfg/CORV20.INI: Permission denied";
    ProfileFile file(kPath, storage);
    std::string error;
    EXPECT_EQ(loadSettings(file, &error), newFileSettings());
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_EQ(storage.replaces, 0);
    EXPECT_EQ(storage.files[kPath], "[PageLayout]\nTabStop=8\n");
}

TEST(LoadSettings, FailedCreationStillGivesNewFileValues) {
    test::MemoryProfileStorage storage;
    // The creating write fails, yet load still returns the values it tried to write and passes on
    // the storage's "disk full" text.
    storage.failNextReplace = true;
    ProfileFile file(kPath, storage);
    std::string error;
    EXPECT_EQ(loadSettings(file, &error), newFileSettings());
    EXPECT_EQ(error, "disk full");
    EXPECT_EQ(storage.files.count(kPath), 0u);
}

TEST(LoadSettings, WrittenKeysReadBackAtNextStart) {
    test::MemoryProfileStorage storage;
    {
        ProfileFile file(kPath, storage);
        loadSettings(file);
        file.writeString("PageLayout", "TabStop", "8");
        file.writeString("PageLayout", "LeftMargin", "2.5");
        // The value ends in a blank, so the expected text shows it written in quotes to keep that
        // blank.
        file.writeString("Custom", "CustomSingle", "-- ");
        ASSERT_TRUE(file.flush(nullptr));
    }
    std::string expectedText = replaced(newFileText(), "TabStop=3\n", "TabStop=8\n");
    expectedText = replaced(expectedText, "LeftMargin=1.0\n", "LeftMargin=2.5\n");
    expectedText = replaced(expectedText, "CustomSingle=\n", "CustomSingle=\"-- \"\n");
    EXPECT_EQ(storage.files[kPath], expectedText);

    ProfileFile file(kPath, storage);
    ProgramSettings expected = newFileSettings();
    expected.TabStop = 8;
    expected.LeftMargin = 2.5;
    expected.CustomSingle = "-- ";
    // This flag is not in the file; loading derives it from the non-empty CustomSingle.
    expected.CustomSingleOn = 1;
    EXPECT_EQ(loadSettings(file), expected);
    // One replace creates the file and one comes from the flush; the second load writes nothing.
    EXPECT_EQ(storage.replaces, 2);
}

struct EditCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> edits;  ///< first occurrence, from -> to
    std::function<void(ProgramSettings&)> change;            ///< from the new-file values
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadSettingsEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(LoadSettingsEditTest, ReadsEditedFile) {
    const EditCase& c = GetParam();
    std::string text = newFileText();
    // The edits apply in order, each to the first occurrence in the text so far.
    for (const auto& [from, to] : c.edits) {
        text = replaced(text, from, to);
    }
    test::MemoryProfileStorage storage;
    storage.files[kPath] = text;
    ProfileFile file(kPath, storage);
    ProgramSettings expected = newFileSettings();
    c.change(expected);
    EXPECT_EQ(loadSettings(file), expected);
    // Loading never rewrites an existing readable file, even when keys are missing.
    EXPECT_EQ(storage.replaces, 0);
}

// The whole NormalFont section plus the blank line after it, so removing it leaves the next
// section in its usual place.
const std::string kNormalFontSection =
    "[NormalFont]\nPoints=10\nWidth=0\nEscapement=0\nOrientation=0\nWeight=400\nItalic=0\n"
    "Underline=0\nStrikeOut=0\nCharSet=0\nOutPrecision=0\nClipPrecision=0\nQuality=0\n"
    "PitchAndFamily=49\nFaceName=Courier New\n\n";

// Limits shown by these cases: margin text and CustomExtension keep 8 characters ("1.2345678999"
// reads as 1.234567), FaceName keeps 31 and LastSelectFileDir keeps 254. A margin with no number
// reads as 0.0, and TabStop 3.7 reads as 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadSettingsEditTest,
    ::testing::Values(
        EditCase{"missing TitleHorz and PageNumVert",
                 {{"TitleHorz=1\n", ""}, {"PageNumVert=2\n", ""}},
                 [](ProgramSettings& s) {
                     // A removed key takes its when-missing value, not its new-file one.
                     s.TitleHorz = 3;
                     s.PageNumVert = 1;
                 }},
        EditCase{"missing ClearFileList",
                 {{"ClearFileList=0\n", ""}},
                 [](ProgramSettings& s) { s.ClearFileList = 1; }},
        EditCase{"no NormalFont section",
                 {{kNormalFontSection, ""}},
                 [](ProgramSettings& s) { s.NormalFont = FontSpec{}; }},
        EditCase{"millimetres are turned into inches",
                 {{"Units=1", "Units=2"}, {"LeftMargin=1.0", "LeftMargin=25.4"}},
                 [](ProgramSettings& s) {
                     // Units 2 means millimetres, so each margin is divided by 25.4: the edited
                     // 25.4 becomes 1.0, and the untouched 1.0 margins become 1/25.4.
                     s.Units = 2;
                     s.LeftMargin = 25.4 / 25.4;
                     s.RightMargin = s.TopMargin = s.BottomMargin = 1.0 / 25.4;
                 }},
        EditCase{"inches are kept",
                 {{"LeftMargin=1.0", "LeftMargin=25.4"}},
                 [](ProgramSettings& s) { s.LeftMargin = 25.4; }},
        EditCase{"any unit but inches is millimetres",
                 {{"Units=1", "Units=0"}, {"BottomMargin=1.0", "BottomMargin=50.8"}},
                 [](ProgramSettings& s) {
                     s.Units = 0;
                     // Units 0 is converted as well: 50.8 mm gives 2.0 inches.
                     s.BottomMargin = 50.8 / 25.4;
                     s.LeftMargin = s.RightMargin = s.TopMargin = 1.0 / 25.4;
                 }},
        EditCase{"spacing factors are not converted",
                 {{"Units=1", "Units=2"},
                  {"LineSpacingFactor=1.0", "LineSpacingFactor=1.5"},
                  {"CharSpacingFactor=1.0", "CharSpacingFactor=0.9"}},
                 [](ProgramSettings& s) {
                     s.Units = 2;
                     s.LeftMargin = s.RightMargin = s.TopMargin = s.BottomMargin = 1.0 / 25.4;
                     // Spacing factors are ratios, not lengths, so they are not converted.
                     s.LineSpacingFactor = 1.5;
                     s.CharSpacingFactor = 0.9;
                 }},
        EditCase{"margin text is cut to eight characters",
                 {{"TopMargin=1.0", "TopMargin=1.2345678999"}},
                 [](ProgramSettings& s) { s.TopMargin = 1.234567; }},
        EditCase{"margin without number",
                 {{"RightMargin=1.0", "RightMargin=wide"}},
                 [](ProgramSettings& s) { s.RightMargin = 0.0; }},
        EditCase{"CustomExtension is cut to eight characters",
                 {{"CustomExtension=.XXX", "CustomExtension=.ABCDEFGHIJ"}},
                 [](ProgramSettings& s) { s.CustomExtension = ".ABCDEFG"; }},
        EditCase{"single-line identifier without block closer",
                 {{"CustomSingle=", "CustomSingle=//"}, {"CustomStart=", "CustomStart=/*"}},
                 [](ProgramSettings& s) {
                     s.CustomSingle = "//";
                     s.CustomStart = "/*";
                     // Only the single-line flag is set, because CustomStart without CustomEnd
                     // does not turn on block comments.
                     s.CustomSingleOn = 1;
                     s.CustomBlockOn = 0;
                 }},
        EditCase{"block identifiers",
                 {{"CustomStart=", "CustomStart=(*"},
                  {"CustomEnd=", "CustomEnd=*)"},
                  {"CustomUse=0", "CustomUse=1"}},
                 [](ProgramSettings& s) {
                     s.CustomStart = "(*";
                     s.CustomEnd = "*)";
                     s.CustomUse = 1;
                     s.CustomBlockOn = 1;
                 }},
        EditCase{"TabStop written by hand as 3.7",
                 {{"TabStop=3", "TabStop=3.7"}},
                 [](ProgramSettings& s) { s.TabStop = 3; }},
        EditCase{"names ignore case",
                 {{"[PageLayout]", "[pagelayout]"}, {"TabStop=3", "TABSTOP = 5"}},
                 [](ProgramSettings& s) { s.TabStop = 5; }},
        EditCase{"8-bit font fields keep the low 8 bits",
                 {{"Italic=0", "Italic=257"}, {"PitchAndFamily=49", "PitchAndFamily=305"}},
                 [](ProgramSettings& s) {
                     // These fields keep their low 8 bits: 257 is 256 + 1, giving 1, and 305 is
                     // 256 + 49, giving 49.
                     s.NormalFont.Italic = 1;
                     s.NormalFont.PitchAndFamily = 49;
                 }},
        EditCase{"bold font fields",
                 {{"Weight=700", "Weight=600"},
                  {"FaceName=Courier New\n\n[Fonts]", "FaceName=Lucida Console\n\n[Fonts]"}},
                 [](ProgramSettings& s) {
                     // Both edits hit the bold section: Weight=700 first occurs there, and the
                     // FaceName edit is anchored on the [Fonts] header that follows it, so it
                     // passes over the identical NormalFont line.
                     s.BoldFont.Weight = 600;
                     s.BoldFont.FaceName = "Lucida Console";
                 }},
        EditCase{"FaceName is cut to 31 characters",
                 {{"FaceName=Courier New", "FaceName=" + std::string(40, 'F')}},
                 [](ProgramSettings& s) { s.NormalFont.FaceName = std::string(31, 'F'); }},
        EditCase{"LastSelectFileDir is cut to 254 characters",
                 {{"LastSelectFileDir=", "LastSelectFileDir=/" + std::string(299, 'd')}},
                 [](ProgramSettings& s) { s.LastSelectFileDir = "/" + std::string(253, 'd'); }},
        EditCase{"quoted directory keeps its blanks",
                 {{"LastSelectFileDir=", "LastSelectFileDir=\"/home/a b \""}},
                 [](ProgramSettings& s) { s.LastSelectFileDir = "/home/a b "; }},
        EditCase{"preferences and warnings",
                 {{"NeverWarnBinary=0", "NeverWarnBinary=1"},
                  {"TopMostMaximized=0", "TopMostMaximized=1"},
                  {"ShowFontWarning=1", "ShowFontWarning=0"}},
                 [](ProgramSettings& s) {
                     s.NeverWarnBinary = 1;
                     s.TopMostMaximized = 1;
                     s.ShowFontWarning = 0;
                 }},
        EditCase{"saved list and filter",
                 {{"Number=0", "Number=3"}, {"StartupFilter=1", "StartupFilter=2"}},
                 [](ProgramSettings& s) {
                     s.Number = 3;
                     s.StartupFilter = 2;
                 }}),
    [](const auto& info) { return test::testName(info.param.name); });

TEST(CreateDefaultConfig, KeepsOtherKeysOfExistingFile) {
    // The existing lines, the comment line included, stay ahead of the new keys, which follow one
    // blank line later in fixture order.
    test::MemoryProfileStorage storage;
    storage.files[kPath] = "; kept\n[Platform]\nPdfFolder=/tmp\n";
    ProfileFile file(kPath, storage);
    ASSERT_TRUE(createDefaultConfig(file));
    EXPECT_EQ(storage.files[kPath], "; kept\n[Platform]\nPdfFolder=/tmp\n\n" + newFileText());
}

}  // namespace
}  // namespace corvena
