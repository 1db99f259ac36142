/*
 * Tests ClipboardCapture::get and computeClipboardChecksum against a fake clipboard, format
 * prompt, message host and clock. The fixture seeds the clipboard with "abc" and starts from an
 * empty list, blank state and new-file settings, so each test changes only what its case needs.
 * The cases cover a normal Get that adds one time-stamped entry and records the checksum and
 * chosen button, a cancelled prompt, a clipboard with no text, a busy clipboard, the clear-list
 * setting, and a checksum read that fails after the first open.
 */
#include "core/program/ClipboardCapture.h"

#include <gtest/gtest.h>

#include "core/app/Settings.h"
#include "support/FakeMessageHost.h"
#include "support/JobHarness.h"

namespace corvena {
namespace {

/// Answers the Clipboard Format dialog as a user would.
class FakeFormatPrompt : public ClipboardFormatPrompt {
public:
    // Counts every call. It then either refuses like a cancelled dialog, leaving the state
    // untouched, or writes the configured button and description into the state.
    bool describe(ClipboardState& state) override {
        ++asked;
        if (!ok) {
            return false;
        }
        state.languageButton = button;
        state.description = description;
        return true;
    }
    bool ok = true;
    int button = 152;
    std::string description;
    int asked = 0;
};

class ClipboardCaptureTest : public testing::Test {
protected:
    ClipboardCaptureTest() { clipboard.text = "abc"; }
    // Every test goes through this one call, so the same list, state and settings carry over when
    // a test calls Get twice.
    bool get() { return capture.get(list, state, settings); }

    test::FakeClipboard clipboard;
    FakeFormatPrompt format;
    test::FakeMessageHost messages;
    test::FakeClock clock;
    ClipboardCapture capture{clipboard, format, messages, clock};
    FileList list;
    ClipboardState state;
    ProgramSettings settings = newFileSettings();
};

TEST(ClipboardChecksum, SumsTheBytesUpToTheFirstNul) {
    test::FakeClipboard clipboard;
    clipboard.text = "abc";
    // 294 is 97+98+99, the byte values of "abc". After the embedded NUL only 97+98=195 counts, and
    // an empty text gives -1 rather than 0.
    EXPECT_EQ(computeClipboardChecksum(clipboard), 294);
    clipboard.text = std::string("ab\0zz", 5);
    EXPECT_EQ(computeClipboardChecksum(clipboard), 195);
    clipboard.text = "";
    EXPECT_EQ(computeClipboardChecksum(clipboard), -1);
    clipboard.text = "\xE9";
    // The single byte 0xE9 sums to 233, so bytes are added as unsigned values and not as a
    // negative char.
    EXPECT_EQ(computeClipboardChecksum(clipboard), 233);
    clipboard.busy = true;
    EXPECT_EQ(computeClipboardChecksum(clipboard), -1);
    // Even when the open fails because the clipboard is busy, the checksum leaves it closed.
    EXPECT_FALSE(clipboard.isOpen);
}

TEST_F(ClipboardCaptureTest, MakesOneEntryStampedWithTheTimeAndTakesTheChecksum) {
    list.addFile("/src/zed.c", "/");
    clock.time = {9, 15, 2};
    format.description = "Sort routine";
    EXPECT_TRUE(get());
    // The entry text is the description followed by ", Rtrvd " and the clock time as two-digit
    // hh:mm:ss.
    EXPECT_EQ(state.entryText, "Sort routine, Rtrvd 09:15:02");
    EXPECT_EQ(list.entries(),
              (std::vector<std::string>{"/src/zed.c", "Sort routine, Rtrvd 09:15:02"}));
    // The new entry is added after the file, but the highlight stays on the first item.
    EXPECT_EQ(list.selection(), 0u);
    EXPECT_EQ(state.checksum, 294);
    EXPECT_EQ(state.languageButton, 152);
    EXPECT_FALSE(clipboard.isOpen);
    // A second Get replaces the entry.
    clock.time = {9, 16, 0};
    // With an empty description the text falls back to "From Clipboard". The old entry is replaced
    // in place rather than a second one being added.
    format.description.clear();
    EXPECT_TRUE(get());
    EXPECT_EQ(list.entries(),
              (std::vector<std::string>{"/src/zed.c", "From Clipboard, Rtrvd 09:16:00"}));
}

TEST_F(ClipboardCaptureTest, CancellingTheDialogChangesNothing) {
    state.entryText = "Old, Rtrvd 01:02:03";
    state.checksum = 7;
    list.addEntry(state.entryText);
    format.ok = false;
    EXPECT_FALSE(get());
    EXPECT_EQ(list.entries(), std::vector<std::string>{"Old, Rtrvd 01:02:03"});
    EXPECT_EQ(state.checksum, 7);
}

TEST_F(ClipboardCaptureTest, NoTextRemovesTheEntryAndTheDescription) {
    state.entryText = "Old, Rtrvd 01:02:03";
    state.description = "Old";
    list.addEntry(state.entryText);
    // With no text format, get still returns true. It removes the previous entry and clears text
    // and description without ever asking the prompt.
    clipboard.format = ClipboardAccess::TextFormat::None;
    EXPECT_TRUE(get());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(state.entryText, "");
    EXPECT_EQ(state.description, "");
    EXPECT_EQ(format.asked, 0);
    EXPECT_EQ(messages.shown,
              std::vector<Message>{
                  helpMessage("There is no text in the clipboard that Corvena can print.", 160)});
}

TEST_F(ClipboardCaptureTest, ABusyClipboardChangesNothing) {
    clipboard.busy = true;
    // A busy clipboard fails before the prompt and only shows the help message. Unlike the no-text
    // case, this counts as a failure.
    EXPECT_FALSE(get());
    EXPECT_EQ(format.asked, 0);
    EXPECT_EQ(messages.shown,
              std::vector<Message>{helpMessage("Another program appears to have the Clipboard "
                                               "tied up.  Corvena cannot access it.",
                                               160)});
}

TEST_F(ClipboardCaptureTest, WithClearFileListTheEntryIsAloneInTheList) {
    // The fake clock's default time gives 09:05:07. The earlier file is dropped because the
    // setting clears the list before the entry is added.
    settings.ClearFileList = 1;
    list.addFile("/src/a.c", "/");
    EXPECT_TRUE(get());
    EXPECT_EQ(list.entries(), std::vector<std::string>{"From Clipboard, Rtrvd 09:05:07"});
}

TEST_F(ClipboardCaptureTest, TextThatCannotBeReadGivesNoChecksum) {
    clipboard.failOpenOnCall = 2;  // open for the look, not for the checksum
    EXPECT_TRUE(get());
    // Get still succeeds and adds its one entry; only the checksum falls back to -1.
    EXPECT_EQ(state.checksum, -1);
    EXPECT_EQ(list.size(), 1u);
}

}  // namespace
}  // namespace corvena
