/*
 * Tests a dialog that edits a user-defined comment syntax (file extension, single-line marker,
 * block start and end, and an activate box) and stores it as a "Custom" section of a profile file.
 * A fixture loads settings from an in-memory file and builds the dialog over them with fake
 * message, help and control objects. Parameterized cases script the user's Yes/No answers and
 * expect, in order, the boxes shown. Each case then expects either a refused field that keeps
 * focus, or the written section, which is reloaded and compared with memory. Further tests cover
 * reopening, correcting a refusal, Cancel, Help and the extension normalizer on its own.
 */
#include "core/dialogs/UserDefinedCommentsDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/Settings.h"
#include "support/FakeDialogs.h"
#include "support/FakeMessageHost.h"
#include "support/MemoryProfileStorage.h"

namespace corvena {
namespace {

using D = UserDefinedCommentsDialog;
using A = MessageAnswer;

// The one file the fake storage holds; both the fixture's config and the reread in the OK test
// open it by this name.
const std::string kPath = "CORV20.INI";
// No "Custom" section: the five keys the dialog writes show up in the
// order written, at the end of the file, after a blank line.
const std::string kStartFile = "[Misc]\nShowFontWarning=1\n";

/// What the user typed and whether the box is checked.
struct Entries {
    std::string extension;
    std::string single;
    std::string start;
    std::string end;
    // Maps to the activate check box; on a stored OK it becomes CustomUse 1 or 0.
    bool active = false;
};

// Gives the fifth member of an Entries list a readable name in the case tables; omitting it leaves
// the box unchecked.
constexpr bool kOn = true;

/// A box as the dialog shows it: its text and whether it asks Yes or No.
struct Shown {
    std::string_view text;
    MessageButtons buttons = MessageButtons::Ok;

    // Lets whole vectors of boxes be compared in one EXPECT_EQ; the string_view members compare by
    // content, not by address.
    friend bool operator==(const Shown&, const Shown&) = default;
};

// A question the fake host answers from its queue of Yes/No replies.
Shown ask(std::string_view text) {
    return {text, MessageButtons::YesNo};
}

// A notice with only an OK button, which consumes no queued answer.
Shown tell(std::string_view text) {
    return {text, MessageButtons::Ok};
}

/// Section "Custom" as the dialog writes it.
std::string custom(const std::string& extension, const std::string& single = "",
                   const std::string& start = "", const std::string& end = "", int use = 0) {
    // Values go in raw, so callers pass the text exactly as it appears in the file, with its
    // quoting. For example, custom(".C", "//") yields a section with CustomSingle=//, empty start
    // and end, and CustomUse=0.
    return "[Custom]\nCustomExtension=" + extension + "\nCustomSingle=" + single +
           "\nCustomStart=" + start + "\nCustomEnd=" + end + "\nCustomUse=" + std::to_string(use) +
           "\n";
}

/// Entries, the user's answers to the questions in order, the boxes shown,
/// and then either the field refused (selected and focused, the dialog
/// staying open) or the section written.
struct Case {
    const char* name;
    Entries entries;
    std::vector<A> answers;
    std::vector<Shown> boxes;
    // Zero means the entry was stored; any other value is the control that must end up focused,
    // and written is then unused.
    int refused = 0;
    std::string written;
};

Case refused(const char* name, Entries entries, std::vector<A> answers, std::vector<Shown> boxes,
             int field) {
    return {name, std::move(entries), std::move(answers), std::move(boxes), field, ""};
}

Case stored(const char* name, Entries entries, std::vector<A> answers, std::vector<Shown> boxes,
            std::string written) {
    return {name, std::move(entries), std::move(answers), std::move(boxes), 0, std::move(written)};
}

// Makes gtest print only the case name on failure instead of dumping the whole struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class UserDefinedCommentsDialogTest : public testing::Test {
protected:
    UserDefinedCommentsDialogTest() {
        // The file must be seeded before loadSettings reads it through config.
        storage.files[kPath] = kStartFile;
        settings = loadSettings(config);
    }

    /// Opens the dialog, types the entries and presses OK.
    void enterAndPressOk(const Entries& e) {
        // init runs first so that its own fill from the settings is overwritten by the typed
        // entries.
        dialog.init(controls);
        controls.setText(D::kExtension, e.extension);
        controls.setText(D::kSingle, e.single);
        controls.setText(D::kStart, e.start);
        controls.setText(D::kEnd, e.end);
        controls.setChecked(D::kActivate, e.active);
        // Cleared because init focuses the extension; after OK, a nonzero focus can then only come
        // from a refusal.
        controls.focused = 0;
        dialog.command(kOkButton, controls);
    }

    test::MemoryProfileStorage storage;
    ProfileFile config{kPath, storage};
    ProgramSettings settings;
    test::FakeMessageHost messages;
    test::FakeHelpViewer help;
    test::FakeDialogControls controls;
    // Declared last so that the settings, file and fakes it is built with already exist when it is
    // constructed.
    D dialog{settings, config, messages, help};
};

class OkChecks : public UserDefinedCommentsDialogTest, public testing::WithParamInterface<Case> {};

TEST_P(OkChecks, AskRefuseOrStoreInOrder) {
    const Case& c = GetParam();
    // Snapshot used to prove that a refusal leaves the settings untouched.
    const ProgramSettings before = settings;
    // The fake takes answers front to back, one per question; the check below requires that every
    // answer was used.
    messages.answers.assign(c.answers.begin(), c.answers.end());
    enterAndPressOk(c.entries);

    std::vector<Shown> shown;
    for (const Message& box : messages.shown) {
        shown.push_back({box.text, box.buttons});
        // Every box shares this caption and help topic 85, the same topic the Help button opens.
        EXPECT_EQ(box.caption, "F1 for Help");
        EXPECT_EQ(box.helpTopic, 85);
        EXPECT_TRUE(box.ownedByMainWindow);  // over the dialog, which is on top
    }
    EXPECT_EQ(shown, c.boxes);
    EXPECT_TRUE(messages.answers.empty()) << "questions left unasked";

    if (c.refused != 0) {
        EXPECT_EQ(controls.focused, c.refused);
        EXPECT_EQ(controls.result, 0) << "the dialog stays open";
        EXPECT_EQ(settings, before);
        EXPECT_EQ(config.text(), kStartFile) << "nothing written";
        EXPECT_EQ(storage.replaces, 0);
        return;
    }
    // With no Custom section in the start file, the section is appended after a blank line, and
    // the file is replaced exactly once.
    EXPECT_EQ(controls.result, kOkButton);
    EXPECT_EQ(storage.replaces, 1) << "flushed once";
    EXPECT_EQ(storage.files[kPath], kStartFile + "\n" + c.written);
    EXPECT_EQ(settings.CustomUse, c.entries.active ? 1 : 0);
    // SingleOn is 1 exactly when the single marker is non-empty. BlockOn depends on the start
    // marker only, because the both-or-neither rule keeps the end marker in step with it.
    EXPECT_EQ(settings.CustomSingleOn, settings.CustomSingle.empty() ? 0 : 1);
    EXPECT_EQ(settings.CustomBlockOn, settings.CustomStart.empty() ? 0 : 1);
    // The next start reads back exactly what is in memory.
    ProfileFile reread(kPath, storage);
    ProgramSettings next = loadSettings(reread);
    EXPECT_EQ(next.CustomExtension, settings.CustomExtension);
    EXPECT_EQ(next.CustomSingle, settings.CustomSingle);
    EXPECT_EQ(next.CustomStart, settings.CustomStart);
    EXPECT_EQ(next.CustomEnd, settings.CustomEnd);
    EXPECT_EQ(next.CustomUse, settings.CustomUse);
    EXPECT_EQ(next.CustomSingleOn, settings.CustomSingleOn);
    EXPECT_EQ(next.CustomBlockOn, settings.CustomBlockOn);
}

// Extension rules traced through the cases. Only 8 characters are read, so ".abcdefghij" becomes
// ".ABCDEFG". A star is padded with "?" up to four characters and anything after it is dropped, so
// "ab*cd" becomes ".AB?". More than 8 bytes is always refused, so "abcdefgh" becomes 9 bytes and
// is refused. More than four characters is refused only while the box is checked, and ".XXX" is
// questioned only then.
INSTANTIATE_TEST_SUITE_P(
    Extension, OkChecks,
    testing::Values(
        stored("EmptyIsAPoint", {"", "", "", ""}, {}, {}, custom(".")),
        stored("PointPutInFrontAndCapitals", {"c", "//", "", ""}, {}, {}, custom(".C", "//")),
        stored("FirstWordOnly", {"  pas old", "", "{", "}"}, {}, {}, custom(".PAS", "", "{", "}")),
        stored("StarAfterLetters", {"C*", "", "", ""}, {}, {}, custom(".C??")),
        stored("StarAlone", {"*", "", "", ""}, {}, {}, custom(".???")),
        stored("StarCutToFourCharacters", {"ab*cd", "", "", ""}, {}, {}, custom(".AB?")),
        stored("OnlyEightCharactersRead", {".abcdefghij", "", "", ""}, {}, {}, custom(".ABCDEFG")),
        refused("EightLettersGainAPointTooMany", {"abcdefgh", "", "", ""}, {},
                {tell(D::kInvalidExtension)}, D::kExtension),
        refused("XxxAskedNoRefused", {"xxx", "##", "", "", kOn}, {A::No}, {ask(D::kVerifyXxx)},
                D::kExtension),
        stored("XxxAskedYesStored", {".xxx", "//", "/*", "*/", kOn}, {A::Yes}, {ask(D::kVerifyXxx)},
               custom(".XXX", "//", "/*", "*/", 1)),
        stored("XxxNotAskedWhileInactive", {".XXX", "", "", ""}, {}, {}, custom(".XXX")),
        refused("LongRefusedWhileActive", {"abcd", "", "(*", "*)", kOn}, {},
                {tell(D::kInvalidExtension)}, D::kExtension),
        stored("LongStoredWhileInactive", {"abcd", "", "", ""}, {}, {}, custom(".ABCD")),
        // Letters outside ASCII count as one character each, but the
        // settings hold 8 bytes.
        stored("NonAsciiLettersWhileActive", {"\xC3\xA4\xC3\xB6", "", "<", ">", kOn}, {}, {},
               custom(".\xC3\xA4\xC3\xB6", "", "<", ">", 1)),
        refused("NonAsciiLongerThanTheSettingsHold",
                {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4", "", "", ""}, {}, {tell(D::kInvalidExtension)},
                D::kExtension),
        stored("StarWhileActive", {"p*", "", "(*", "*)", kOn}, {}, {},
               custom(".P??", "", "(*", "*)", 1))),
    [](const auto& info) { return std::string(info.param.name); });

// Checks run in this order: both-or-neither, start differing from end, the question about wanting
// blocks (only while active with no block pair), a single marker colliding with a block marker
// (only when a pair exists), then one double-quote question each for single, start and end.
// Answering Yes refuses and focuses that field. As the expectations show, the file wraps a value
// in quotes when it has blanks at its ends or a quote at both ends.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, OkChecks,
    testing::Values(
        refused("StartWithoutEnd", {"c", "", "/*", ""}, {}, {tell(D::kBothOrNeither)}, D::kEnd),
        refused("EndWithoutStart", {"c", "", "", "*/"}, {}, {tell(D::kBothOrNeither)}, D::kStart),
        refused("StartEqualsEnd", {"c", "", "##", "##"}, {}, {tell(D::kMustDiffer)}, D::kStart),
        refused("NoBlocksWhileActiveYes", {"c", "//", "", "", kOn}, {A::Yes}, {ask(D::kWantBlocks)},
                D::kStart),
        stored("NoBlocksWhileActiveNo", {"c", "//", "", "", kOn}, {A::No}, {ask(D::kWantBlocks)},
               custom(".C", "//", "", "", 1)),
        stored("NoBlocksWhileInactiveNotAsked", {"c", "", "", ""}, {}, {}, custom(".C")),
        refused("SingleEqualsStartYes", {"c", "#", "#", "!"}, {A::Yes}, {ask(D::kSingleCollides)},
                D::kSingle),
        stored("SingleEqualsEndNo", {"c", "!", "#", "!"}, {A::No}, {ask(D::kSingleCollides)},
               custom(".C", "!", "#", "!")),
        stored("SingleEqualsStartWhileNoEndNeverAsked", {"c", "#", "", ""}, {}, {},
               custom(".C", "#")),
        // Double quotes: asked for each identifier in turn.
        refused("QuoteInSingleYes", {"c", "\"", "", ""}, {A::Yes}, {ask(D::kDoubleQuote)},
                D::kSingle),
        refused("QuoteInEndAfterNoForStart", {"c", "", "\"(", ")\""}, {A::No, A::Yes},
                {ask(D::kDoubleQuote), ask(D::kDoubleQuote)}, D::kEnd),
        stored("QuotesAnsweredNoAreStored", {"c", "\"#\"", "\"{", "}\""}, {A::No, A::No, A::No},
               {ask(D::kDoubleQuote), ask(D::kDoubleQuote), ask(D::kDoubleQuote)},
               custom(".C", "\"\"#\"\"", "\"{", "}\"")),
        // Eight characters with quotes, blanks and "*" are kept exactly,
        // blanks at the ends included (the file quotes them); a ninth is
        // not read.
        stored("EightWithQuotesBlanksAndStars", {"  *  x", "\"* ab *\"", " {{ *  ", "*}} \"", kOn},
               {A::No, A::No}, {ask(D::kDoubleQuote), ask(D::kDoubleQuote)},
               custom(".???", "\"\"* ab *\"\"", "\" {{ *  \"", "*}} \"", 1)),
        stored("NinthCharacterNotRead", {"c", "123456789", "abcdefghi", "ABCDEFGHI"}, {}, {},
               custom(".C", "12345678", "abcdefgh", "ABCDEFGH")),
        stored("BlanksOnlyAreAnIdentifier", {"c", "  ", "", ""}, {}, {}, custom(".C", "\"  \"")),
        // The identifiers are kept as the bytes sources are read as.
        stored("NonAsciiAsWindows1252", {"c", "\xC2\xA7\xC2\xA7", "\xC2\xAB", "\xC2\xBB"}, {}, {},
               custom(".C", "\xA7\xA7", "\xAB", "\xBB"))),
    [](const auto& info) { return std::string(info.param.name); });

// Reuses one dialog for two OKs to show that the flags are recomputed each time rather than kept.
TEST_F(UserDefinedCommentsDialogTest, TheFlagsFollowTheIdentifiers) {
    enterAndPressOk({"c", "", "{", "}"});
    EXPECT_EQ(settings.CustomSingleOn, 0);
    EXPECT_EQ(settings.CustomBlockOn, 1);
    // Fresh controls drop the first run's texts and result before the second entry.
    controls = {};
    enterAndPressOk({"c", "//", "", ""});
    EXPECT_EQ(settings.CustomSingleOn, 1);
    EXPECT_EQ(settings.CustomBlockOn, 0);
}

TEST_F(UserDefinedCommentsDialogTest, OpensWithTheStoredSyntaxAndTheExtensionFocused) {
    settings.CustomExtension = ".ABC";
    settings.CustomSingle = "\xA7";
    settings.CustomStart = "{ ";
    settings.CustomEnd = "\"}";
    settings.CustomUse = 1;
    dialog.init(controls);
    EXPECT_EQ(controls.caption, "User Defined Comments");
    EXPECT_EQ(controls.text(D::kExtension), ".ABC");
    // The stored single byte comes back to the control as its two-byte UTF-8 form.
    EXPECT_EQ(controls.text(D::kSingle), "\xC2\xA7");
    EXPECT_EQ(controls.text(D::kStart), "{ ");
    EXPECT_EQ(controls.text(D::kEnd), "\"}");
    EXPECT_TRUE(controls.isChecked(D::kActivate));
    EXPECT_EQ(controls.focused, D::kExtension);
    EXPECT_EQ(dialog.templateName(), "CustomComments");
}

// The second OK is sent without a new init, so it reads the corrected control. Only the first
// attempt's notice is ever shown.
TEST_F(UserDefinedCommentsDialogTest, ARefusedEntryCanBeCorrectedAndThenStored) {
    enterAndPressOk({"c", "", "/*", "", false});
    EXPECT_EQ(controls.focused, D::kEnd);
    EXPECT_EQ(controls.result, 0);
    controls.setText(D::kEnd, "*/");
    dialog.command(kOkButton, controls);
    EXPECT_EQ(controls.result, kOkButton);
    EXPECT_EQ(settings.CustomStart, "/*");
    EXPECT_EQ(settings.CustomEnd, "*/");
    EXPECT_EQ(settings.CustomBlockOn, 1);
    EXPECT_EQ(messages.shown.size(), 1u);
}

// Cancel must neither write, flush nor show a box, even with valid entries typed.
TEST_F(UserDefinedCommentsDialogTest, CancelChangesNothing) {
    const ProgramSettings before = settings;
    dialog.init(controls);
    controls.setText(D::kExtension, "pas");
    controls.setText(D::kStart, "{");
    controls.setText(D::kEnd, "}");
    controls.setChecked(D::kActivate, true);
    dialog.command(kCancelButton, controls);
    EXPECT_EQ(controls.result, kCancelButton);
    EXPECT_EQ(settings, before);
    EXPECT_EQ(config.text(), kStartFile);
    EXPECT_EQ(storage.replaces, 0);
    EXPECT_TRUE(messages.shown.empty());
}

// Help records topic 85 and leaves result at 0, so the dialog stays open.
TEST_F(UserDefinedCommentsDialogTest, HelpOpensItsTopicAndTheDialogStays) {
    dialog.init(controls);
    dialog.command(D::kHelp, controls);
    EXPECT_EQ(help.topics, std::vector<int>{85});
    EXPECT_EQ(controls.result, 0);
}

struct ExtensionCase {
    std::string_view entry;
    std::string_view extension;
};

// Calls the normalizer directly, where no length refusal applies, so a 9-character result such as
// ".ABCDEFGH" is returned as is. Leading blanks and tabs are skipped and the first word is taken.
// Only the first 8 characters are examined, so eight blanks before "c" give ".".
TEST(UserDefinedCommentsExtension, IsTheFirstWordWithAPointInCapitals) {
    const ExtensionCase cases[] = {
        {"", "."},
        {"   ", "."},
        {"c", ".C"},
        {".c", ".C"},
        {" cpp x", ".CPP"},
        {"\tlsp", ".LSP"},
        {"C*", ".C??"},
        {"*", ".???"},
        {".*", ".???"},
        {"a.b*", "A.B?"},
        {"*abc", ".???"},
        {"x.y", "X.Y"},
        {"abcdefgh", ".ABCDEFGH"},
        {"abcdefghi", ".ABCDEFGH"},
        {"        c", "."},
        {"\xC3\xA4\xC3\xB6*", ".\xC3\xA4\xC3\xB6?"},
    };
    for (const ExtensionCase& c : cases) {
        EXPECT_EQ(D::extensionOf(c.entry), c.extension) << '"' << c.entry << '"';
    }
}

}  // namespace
}  // namespace corvena
