/*
 * Exercises the Preferences dialog over fake controls, a fake help viewer and an in-memory profile
 * file. Each test loads the settings from the start file, drives init and command as the window
 * would, then checks the boxes shown, the warning modes, the Preferences section written back and
 * what the main window sees through the apply callback. The fixture builds one dialog per test,
 * and OpensWith reuses it across cases, so settings and modes must be set before init is called.
 */
#include "core/dialogs/PreferencesDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/app/Settings.h"
#include "support/FakeDialogs.h"
#include "support/MemoryProfileStorage.h"

namespace corvena {
namespace {

using D = PreferencesDialog;
using M = WarningMode;

const std::string kPath = "CORV20.INI";
// No "Preferences" section: the keys written show up in their order at the
// end of the file, after a blank line.
const std::string kStartFile = "[Misc]\nShowFontWarning=1\n";

/// The main window as the dialog's OK finds it when it applies the settings.
struct Applied {
    std::int16_t clearFileList;
    std::int16_t topMostMinimized;
    std::int16_t topMostMaximized;
    // True when the callback ran while the controls' result was still zero, that is, before OK
    // ended the dialog.
    bool dialogStillOpen;

    friend bool operator==(const Applied&, const Applied&) = default;
};

class PreferencesDialogTest : public testing::Test {
protected:
    // The file has to be in storage before loadSettings reads it through config; config itself was
    // already built over storage, which is declared before it.
    PreferencesDialogTest() {
        storage.files[kPath] = kStartFile;
        settings = loadSettings(config);
    }

    test::MemoryProfileStorage storage;
    ProfileFile config{kPath, storage};
    ProgramSettings settings;
    WarningModes modes;
    test::FakeHelpViewer help;
    test::FakeDialogControls controls;
    std::vector<Applied> applied;
    // Declared last so that every object handed to it is built first. The apply callback records
    // one snapshot per call, letting tests count the calls and see the settings at that moment.
    D dialog{settings, modes, config, help, [this] {
                 applied.push_back({settings.ClearFileList, settings.TopMostMinimized,
                                    settings.TopMostMaximized, controls.result == 0});
             }};
};

struct OpenCase {
    const char* name;
    std::int16_t topMostMinimized;
    std::int16_t topMostMaximized;
    std::int16_t clearFileList;
    WarningModes modes;
    std::vector<int> checked;
};

TEST_F(PreferencesDialogTest, OpensWithTheSettingsAndOnlyNeverWarnAsAChecks) {
    // The boxes tie to the settings as OkApplies shows: 700 TopMostMinimized, 701
    // TopMostMaximized, 704 ClearFileList, 705 the first warning mode and 706 the second. Only
    // NeverWarn checks 705 or 706; the two quiet modes leave them clear, as QuietModesShowClear
    // and FormFeedNever show.
    const OpenCase cases[] = {
        {"AllOff", 0, 0, 0, {M::WarnPerFile, M::WarnPerFile}, {}},
        {"AllOn", 1, 1, 1, {M::NeverWarn, M::NeverWarn}, {700, 701, 704, 705, 706}},
        {"QuietModesShowClear", 1, 0, 0, {M::QuietForSession, M::QuietForBatch}, {700}},
        {"FormFeedNever", 0, 1, 0, {M::QuietForBatch, M::NeverWarn}, {701, 706}},
    };
    for (const OpenCase& c : cases) {
        settings.TopMostMinimized = c.topMostMinimized;
        settings.TopMostMaximized = c.topMostMaximized;
        settings.ClearFileList = c.clearFileList;
        modes = c.modes;
        // Fresh controls per case, so no box stays checked from an earlier case.
        controls = {};
        dialog.init(controls);
        std::vector<int> checked;
        for (const int id : {700, 701, 704, 705, 706}) {
            if (controls.isChecked(id)) {
                checked.push_back(id);
            }
        }
        EXPECT_EQ(checked, c.checked) << c.name;
        EXPECT_EQ(controls.caption, "Preferences");
    }
    EXPECT_EQ(dialog.templateName(), "Preferences");
}

struct OkCase {
    const char* name;
    WarningModes before;
    std::vector<int> checked;  ///< the boxes checked when OK is pressed
    WarningModes after;
    std::string written;  ///< section "Preferences" as written
};

// Lets googletest print a failing parameter by its name instead of as raw bytes.
void PrintTo(const OkCase& c, std::ostream* os) {
    *os << c.name;
}

class OkApplies : public PreferencesDialogTest, public testing::WithParamInterface<OkCase> {};

TEST_P(OkApplies, SetsTheModesAppliesAndWritesTheFiveKeys) {
    const OkCase& c = GetParam();
    modes = c.before;
    dialog.init(controls);
    // init checked boxes from the loaded settings; clearing all five first makes c.checked the
    // exact set that is on when OK is pressed.
    for (const int id : {700, 701, 704, 705, 706}) {
        controls.setChecked(id, false);
    }
    for (const int id : c.checked) {
        controls.setChecked(id, true);
        // Each check is reported through command, as a click would be, so the dialog may react
        // before OK.
        dialog.command(id, controls);
    }
    dialog.command(kOkButton, controls);
    EXPECT_EQ(controls.result, kOkButton);
    EXPECT_EQ(modes, c.after);
    // The five keys follow in the order NeverWarnBinary, NeverWarnPageBreaks, TopMostMinimized,
    // TopMostMaximized, ClearFileList.
    EXPECT_EQ(storage.files[kPath], kStartFile + "\n" + c.written);
    // All five keys reach storage in a single write.
    EXPECT_EQ(storage.replaces, 1);
    // 1 when the box was checked, else 0: the value each setting must take.
    const auto on = [&c](int id) -> std::int16_t {
        return std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end() ? 1 : 0;
    };
    // Applied once, with the new settings, before the dialog closed.
    EXPECT_EQ(applied, (std::vector<Applied>{{on(704), on(700), on(701), true}}));
    EXPECT_EQ(settings.NeverWarnBinary, on(705));
    EXPECT_EQ(settings.NeverWarnPageBreaks, on(706));
}

// QuietForSessionWarnsAgain shows that a clear box gives WarnPerFile even from a quiet mode.
// NeverWarnClearedWarnsAgain shows that clearing 705 under NeverWarn does the same, while a
// checked 706 keeps NeverWarn. The last argument names each instance after its case, so the names
// must be unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Choices, OkApplies,
    testing::Values(
        OkCase{"NothingChecked",
               {M::WarnPerFile, M::WarnPerFile},
               {},
               {M::WarnPerFile, M::WarnPerFile},
               "[Preferences]\nNeverWarnBinary=0\nNeverWarnPageBreaks=0\nTopMostMinimized=0\n"
               "TopMostMaximized=0\nClearFileList=0\n"},
        OkCase{"EverythingChecked",
               {M::WarnPerFile, M::QuietForBatch},
               {700, 701, 704, 705, 706},
               {M::NeverWarn, M::NeverWarn},
               "[Preferences]\nNeverWarnBinary=1\nNeverWarnPageBreaks=1\nTopMostMinimized=1\n"
               "TopMostMaximized=1\nClearFileList=1\n"},
        OkCase{"QuietForSessionWarnsAgain",
               {M::QuietForSession, M::QuietForBatch},
               {701},
               {M::WarnPerFile, M::WarnPerFile},
               "[Preferences]\nNeverWarnBinary=0\nNeverWarnPageBreaks=0\nTopMostMinimized=0\n"
               "TopMostMaximized=1\nClearFileList=0\n"},
        OkCase{"NeverWarnClearedWarnsAgain",
               {M::NeverWarn, M::NeverWarn},
               {706, 704},
               {M::WarnPerFile, M::NeverWarn},
               "[Preferences]\nNeverWarnBinary=0\nNeverWarnPageBreaks=1\nTopMostMinimized=0\n"
               "TopMostMaximized=0\nClearFileList=1\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesDialogTest, OkWithoutChangesRewritesAllFiveKeysOfAnExistingFile) {
    // A new file's keys, values chosen so that each key is told apart.
    storage.files[kPath] =
        "[Preferences]\nTopMostMinimized=1\nTopMostMaximized=0\nUnits=1\nFixedPitchOnly=1\n"
        "ClearFileList=1\nNeverWarnBinary=1\nNeverWarnPageBreaks=0\nStartupFilter=1\n";
    ProfileFile file(kPath, storage);
    settings = loadSettings(file);
    // Modes follow the file: NeverWarnBinary=1 gives NeverWarn for the first and
    // NeverWarnPageBreaks=0 gives WarnPerFile for the second, which OK then keeps.
    modes = WarningModes::fromSettings(settings);
    // A second dialog over this file, with an apply callback that does nothing.
    D again(settings, modes, file, help, [] {});
    again.init(controls);
    again.command(kOkButton, controls);
    // The five keys keep their places among the other keys, so the text matches byte for byte.
    EXPECT_EQ(storage.files[kPath],
              "[Preferences]\nTopMostMinimized=1\nTopMostMaximized=0\nUnits=1\nFixedPitchOnly=1\n"
              "ClearFileList=1\nNeverWarnBinary=1\nNeverWarnPageBreaks=0\nStartupFilter=1\n");
    EXPECT_EQ(storage.replaces, 0) << "the same text is not written again";
    EXPECT_EQ(modes, (WarningModes{M::NeverWarn, M::WarnPerFile}));
}

TEST_F(PreferencesDialogTest, CancelChangesNothing) {
    modes = {M::QuietForSession, M::NeverWarn};
    const ProgramSettings before = settings;
    dialog.init(controls);
    // The boxes are flipped on the controls only, with no command; Cancel must not carry them into
    // the settings, the modes or the file.
    controls.setChecked(700, false);
    controls.setChecked(701, true);
    controls.setChecked(704, true);
    controls.setChecked(706, false);
    dialog.command(kCancelButton, controls);
    EXPECT_EQ(controls.result, kCancelButton);
    EXPECT_EQ(settings, before);
    EXPECT_EQ(modes, (WarningModes{M::QuietForSession, M::NeverWarn}));
    EXPECT_TRUE(applied.empty());
    // config still holds the start text, and no write reached storage.
    EXPECT_EQ(config.text(), kStartFile);
    EXPECT_EQ(storage.replaces, 0);
}

TEST_F(PreferencesDialogTest, HelpOpensItsTopicAndTheDialogStays) {
    dialog.init(controls);
    dialog.command(D::kHelp, controls);
    EXPECT_EQ(help.topics, std::vector<int>{70});
    // Result stays zero, so Help does not end the dialog.
    EXPECT_EQ(controls.result, 0);
}

}  // namespace
}  // namespace corvena
