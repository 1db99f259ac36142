/*
 * Tests the batch printer through the job harness: the order it prints entries, the checks that
 * refuse a batch before any source prints, each entry's result, the question about cancelling the
 * rest, how long warning answers last, and the clipboard entry's text after a batch. The fixture
 * writes sources into a temporary folder and adds them to the harness list. documents() recovers
 * what reached the device from the names on its startdoc operations, so tests check order and
 * omissions without reading pages. PrintBatchChecks reuses the fixture with a parameter per
 * refusal.
 */
#include "core/engine/PrintBatch.h"

#include <gtest/gtest.h>

#include "support/JobHarness.h"
#include "support/Process.h"

namespace corvena {
namespace {

using test::JobHarness;

class PrintBatchTest : public ::testing::Test {
protected:
    // Returns the written path so a test can delete the file after it is in the list.
    std::string add(const std::string& name, const std::string& contents) {
        const std::string path = dir.write(name, contents);
        h.list.addFile(path, "/");
        return path;
    }
    std::vector<std::string> documents() const {
        std::vector<std::string> names;
        for (const auto& op : h.ops()) {
            // rfind with position 0 matches only at the start, so this is a prefix test; substr(9)
            // drops the nine characters of "startdoc ".
            if (op.rfind("startdoc ", 0) == 0) {
                names.push_back(op.substr(9));
            }
        }
        return names;
    }
    // The question shown after a cancelled or unstarted source when more entries follow.
    Message cancelRest() const {
        return Message{"Cancel rest of print jobs?", "Corvena", MessageButtons::YesNo, 0};
    }

    test::TempDir dir;
    JobHarness h;
};

// Added as zed, ABC, mid but printed as ABC, mid, zed: the list holds its entries in an order
// other than insertion, and the batch follows the list.
TEST_F(PrintBatchTest, PrintsEveryEntryInListOrder) {
    add("zed.c", "z\n");
    add("ABC.c", "a\n");
    add("mid.pas", "m\n");
    const BatchReport report = h.printBatch();
    EXPECT_TRUE(report.started);
    EXPECT_EQ(documents(), (std::vector<std::string>{"ABC.c", "mid.pas", "zed.c"}));
    EXPECT_EQ(report.results, std::vector<PrintJobResult>(3, PrintJobResult::Printed));
    // After the batch the selection rests on the last entry printed, index 2 of three.
    EXPECT_EQ(h.list.selection(), std::optional<std::size_t>(2));
}

// The empty list is refused before the printer is told; each batch that starts counts once, so two
// batches give 2.
TEST_F(PrintBatchTest, ThePrinterLearnsWhenABatchBegins) {
    h.printBatch();  // an empty list: refused before printing
    EXPECT_EQ(h.printer.batchesBegun, 0);
    add("a.c", "a\n");
    h.printBatch();
    h.printBatch();
    EXPECT_EQ(h.printer.batchesBegun, 2);
}

// A refusal from the printer is shown with help topic 285 and stops the batch with no result and
// no document.
TEST_F(PrintBatchTest, APrinterThatCannotTakeTheBatchStopsItBeforeAnySource) {
    add("a.c", "a\n");
    h.printer.refuseBatch = "The folder /x for the PDF files could not be made: Permission denied.";
    const BatchReport report = h.printBatch();
    EXPECT_FALSE(report.started);
    EXPECT_TRUE(report.results.empty());
    EXPECT_TRUE(documents().empty());
    EXPECT_EQ(h.messages.shown, std::vector<Message>{helpMessage(h.printer.refuseBatch, 285)});
}

// The file is deleted after it is in the list, so the entry still exists but its file does not.
TEST_F(PrintBatchTest, AMissingFileOnlyShowsItsMessage) {
    add("a.c", "a\n");
    const std::string gone = add("b.c", "b\n");
    add("c.c", "c\n");
    std::remove(gone.c_str());
    const BatchReport report = h.printBatch();
    EXPECT_EQ(documents(), (std::vector<std::string>{"a.c", "c.c"}));
    // The missing entry's result sits at its own position between the two printed sources.
    EXPECT_EQ(report.results[1], PrintJobResult::FileUnavailable);
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.shown[0].text, "File " + gone + " does not seem to exist.");
}

// One refusal: how to spoil the harness, and the only message expected.
struct CheckCase {
    const char* name;
    std::function<void(JobHarness&)> arrange;
    Message message;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

// Combines the fixture's folder and harness with a parameter per case.
class PrintBatchChecks : public PrintBatchTest, public ::testing::WithParamInterface<CheckCase> {};

// Every check runs before printing, so a refusal shows one message, starts no batch and reaches no
// device.
TEST_P(PrintBatchChecks, RefuseToStart) {
    add("a.c", "a\n");
    GetParam().arrange(h);
    const BatchReport report = h.printBatch();
    EXPECT_FALSE(report.started);
    EXPECT_EQ(h.messages.shown, std::vector<Message>{GetParam().message});
    EXPECT_TRUE(documents().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Order, PrintBatchChecks,
    ::testing::Values(
        CheckCase{"EmptyList", [](JobHarness& h) { h.list.clear(); },
                  helpMessage("No filename entered.", 20)},
        CheckCase{"NormalPoints",
                  [](JobHarness& h) {
                      // Both the normal point size and the bold face are spoiled, yet only the
                      // point-size message is expected: that check comes first and stops at the
                      // first failure.
                      h.settings.NormalFont.Points = 0;
                      h.settings.BoldFont.FaceName.clear();
                  },
                  helpMessage("Please specify a point size to use for 'normal' uncommented code.  "
                              "Use Format - Fonts from the main menu.",
                              170)},
        CheckCase{"BoldPoints", [](JobHarness& h) { h.settings.BoldFont.Points = 0; },
                  helpMessage("Please specify a point size to use for commented code.  Use Format "
                              "- Fonts from the main menu.",
                              170)},
        CheckCase{"NormalFace", [](JobHarness& h) { h.settings.NormalFont.FaceName.clear(); },
                  helpMessage("Please specify a font to use for 'normal' uncommented code.  Use "
                              "Format - Fonts from the main menu.",
                              170)},
        CheckCase{"BoldFace", [](JobHarness& h) { h.settings.BoldFont.FaceName.clear(); },
                  helpMessage("Please specify a font to use for commented code.  Use Format - "
                              "Fonts from the main menu.",
                              170)},
        CheckCase{"NoPrinter", [](JobHarness& h) { h.printer.noDevice = true; },
                  helpMessage("Problems accessing information about your printer.", 285)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintBatchTest, MarginsOutsideThePrinterOpenTheMarginsDialog) {
    add("a.c", "a\n");
    // Under the device's minimum margin, so the margin check fails and opens the margins dialog.
    h.settings.LeftMargin = 0.1;  // the test device cannot print nearer than 50/300 inch
    const Message outwith = helpMessage(
        "The margins specified are outwith the margins allowed by the printer driver.  This might "
        "have been caused by changing the printer without changing Format-Margins/Tabs.",
        45);
    // Declining the dialog leaves the batch unstarted with just the margin message shown.
    h.marginsDialogOk = false;
    EXPECT_FALSE(h.printBatch().started);
    EXPECT_EQ(h.messages.shown, std::vector<Message>{outwith});
    // OK prints at once, without checking the margins again.
    h.marginsDialogOk = true;
    EXPECT_TRUE(h.printBatch().started);
    // The dialog opened once in each of the two batches.
    EXPECT_EQ(h.marginsDialogOpened, 2);
    EXPECT_EQ(documents(), std::vector<std::string>{"a.c"});
}

// With one entry there is nothing to cancel after it, so no question is shown.
TEST_F(PrintBatchTest, CancellingTheOnlyEntryDoesNotAsk) {
    add("a.c", "a\nb\n");
    h.progress.cancelAtPump = 1;
    EXPECT_EQ(h.printBatch().results, std::vector<PrintJobResult>{PrintJobResult::Cancelled});
    EXPECT_TRUE(h.messages.shown.empty());
}

// cancelAtPump 1 cancels the first source; answering No prints the other two.
TEST_F(PrintBatchTest, CancelRestYesStopsNoGoesOn) {
    add("a.c", "a\nb\n");
    add("b.c", "b\n");
    add("c.c", "c\n");
    h.progress.cancelAtPump = 1;
    h.messages.answers.push_back(MessageAnswer::No);
    BatchReport report = h.printBatch();
    EXPECT_EQ(report.results,
              (std::vector<PrintJobResult>{PrintJobResult::Cancelled, PrintJobResult::Printed,
                                           PrintJobResult::Printed}));
    EXPECT_EQ(h.messages.shown, std::vector<Message>{cancelRest()});

    // The pump count is reset so the cancel fires again on the first pump of the next batch.
    h.messages.shown.clear();
    h.progress.pumps = 0;
    // Yes stops the batch, so only the cancelled entry has a result.
    h.messages.answers.push_back(MessageAnswer::Yes);
    report = h.printBatch();
    EXPECT_EQ(report.results, std::vector<PrintJobResult>{PrintJobResult::Cancelled});
    EXPECT_EQ(h.messages.shown, std::vector<Message>{cancelRest()});
}

// A document that cannot start leads to the same question about the rest; Yes leaves one result.
TEST_F(PrintBatchTest, DocumentNotStartedAsksToo) {
    add("a.c", "a\n");
    add("b.c", "b\n");
    h.printer.failures.startDoc = true;
    h.messages.answers.push_back(MessageAnswer::Ok);  // the device's reason
    h.messages.answers.push_back(MessageAnswer::Yes);
    EXPECT_EQ(h.printBatch().results,
              std::vector<PrintJobResult>{PrintJobResult::DocumentNotStarted});
    EXPECT_EQ(h.messages.shown.back(), cancelRest());
}

// The second device call fails; the batch stops with one result and does not try b.c.
TEST_F(PrintBatchTest, PrinterUnavailableStopsTheBatch) {
    add("a.c", "a\n");
    add("b.c", "b\n");
    h.printer.noDeviceOnCall = 2;  // the margin check makes the first
    EXPECT_EQ(h.printBatch().results,
              std::vector<PrintJobResult>{PrintJobResult::PrinterUnavailable});
}

// Both sources hold form feeds, yet one dialog is opened; the answer does not change the stored
// mode or preference, so a later batch asks again.
TEST_F(PrintBatchTest, QuietForBatchLastsUntilTheBatchEnds) {
    add("a.c", "a\f\n");
    add("b.c", "b\f\n");
    h.dialogs.turns.push_back(test::answerWarning(751, 6));
    h.printBatch();
    EXPECT_EQ(h.dialogs.opened.size(), 1u);
    EXPECT_EQ(h.modes.formFeed, WarningMode::WarnPerFile);
    // The stored preference stays "0" after this batch.
    EXPECT_EQ(h.config.getString("Preferences", "NeverWarnPageBreaks", "", 9), "0");

    h.dialogs.turns.push_back(test::answerWarning(753, 6));
    h.dialogs.turns.push_back(test::answerWarning(753, 6));
    h.printBatch();
    // Two more dialogs, one per source, on top of the earlier one.
    EXPECT_EQ(h.dialogs.opened.size(), 3u);  // asked for each source again
}

// After this answer the mode stays QuietForSession, so neither the rest of this batch nor the next
// batch opens a dialog.
TEST_F(PrintBatchTest, QuietForSessionOutlivesTheBatch) {
    add("a.c", "a\x01\n");
    add("b.c", "b\x01\n");
    h.dialogs.turns.push_back(test::answerWarning(752, 6));
    h.printBatch();
    h.printBatch();
    EXPECT_EQ(h.dialogs.opened.size(), 1u);
    EXPECT_EQ(h.modes.binary, WarningMode::QuietForSession);
}

// The checksum is taken from the clipboard text itself, so printing sees unchanged contents and
// asks nothing.
class PrintBatchClipboard : public PrintBatchTest {
protected:
    PrintBatchClipboard() {
        h.clipboard.text = "int c;\n";
        h.clipboardState.languageButton = 152;
        h.clipboardState.checksum = clipboardChecksum(h.clipboard.text);
        h.clipboardState.entryText = "From Clipboard, Rtrvd 09:00:00";
        // The list entry whose text matches entryText is treated as the clipboard.
        h.list.addEntry(h.clipboardState.entryText);
    }
};

// Printing changes "Rtrvd" with its time into "Prntd" with the time of printing, in both the state
// and the list entry.
TEST_F(PrintBatchClipboard, PrintedEntryIsStampedAtTheTimeOfPrinting) {
    add("z.c", "z\n");
    h.printBatch();
    EXPECT_EQ(h.clipboardState.entryText, "From Clipboard, Prntd 09:05:07");
    // Paths start with "/", which sorts before letters.
    EXPECT_EQ(h.list.entries().back(), "From Clipboard, Prntd 09:05:07");
    // The entry is replaced in place, not added, so the list still holds two.
    EXPECT_EQ(h.list.size(), 2u);

    // A description replaces the "From Clipboard" prefix in the new entry text.
    h.clipboardState.description = "Sort routine";
    h.printBatch();
    EXPECT_EQ(h.clipboardState.entryText, "Sort routine, Prntd 09:05:07");
    EXPECT_EQ(h.list.entries().back(), "Sort routine, Prntd 09:05:07");
    EXPECT_EQ(h.list.size(), 2u);
}

// Without text on the clipboard its entry fails; z.c, sorted first, still prints.
TEST_F(PrintBatchClipboard, FailedClipboardLosesItsEntryAndDescription) {
    add("z.c", "z\n");
    h.clipboardState.description = "gone";
    h.clipboard.format = ClipboardAccess::TextFormat::None;
    const BatchReport report = h.printBatch();
    EXPECT_EQ(report.results, (std::vector<PrintJobResult>{PrintJobResult::Printed,
                                                           PrintJobResult::ClipboardUnavailable}));
    // The failed clipboard entry is removed from the list, and its text and description are
    // cleared.
    EXPECT_EQ(h.list.size(), 1u);
    EXPECT_TRUE(h.clipboardState.entryText.empty());
    EXPECT_TRUE(h.clipboardState.description.empty());
}

// Only an exact match is the clipboard entry, so this one is printed as a file with no known
// language and Cancel skips it.
TEST_F(PrintBatchClipboard, AnEntryThatDiffersInCaseIsNotTheClipboard) {
    h.list.clear();
    h.list.addEntry("FROM CLIPBOARD, RTRVD 09:00:00");
    h.messages.answers.push_back(MessageAnswer::Cancel);  // no language for this "file"
    const BatchReport report = h.printBatch();
    EXPECT_EQ(report.results, std::vector<PrintJobResult>{PrintJobResult::SkippedUnknownLanguage});
}

}  // namespace
}  // namespace corvena
