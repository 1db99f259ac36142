/*
 * Tests printing one source as one document through the job harness, reading the device's
 * operations back from its trace. Cases cover the page layout and header, progress percents,
 * cancelling, device failures, how lines are read and how long they may be, warnings for form
 * feeds and binary bytes, unknown languages, BASIC files, UTF-8 and Windows-1252 reading, the
 * clipboard as a source, and files that change while they print. bodyTexts picks body lines from
 * the plain operation text, and bodyCharacters from the parsed operations. Each test gets its own
 * temporary folder and harness, so scripted answers and warning modes carry over only within one
 * test.
 */
#include "core/engine/PrintJob.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "support/JobHarness.h"
#include "support/Process.h"
#include "support/TestNames.h"
#include "support/TraceReader.h"

namespace corvena {
namespace {

using test::JobHarness;
using test::TempDir;

// True when one operation equals op exactly, whole line for whole line.
bool contains(const std::vector<std::string>& ops, const std::string& op) {
    return std::find(ops.begin(), ops.end(), op) != ops.end();
}

// Body lines are the text operations aligned left/bottom; the text follows "] " after the box, so
// "text 250,357 left/bottom 700 [250,305,2200,357] ; lisp comment" gives "; lisp comment".
std::vector<std::string> bodyTexts(const std::vector<std::string>& ops) {
    std::vector<std::string> texts;
    for (const auto& op : ops) {
        if (op.find("left/bottom") != std::string::npos) {
            texts.push_back(op.substr(op.find("] ") + 2));
        }
    }
    return texts;
}

class PrintJobTest : public ::testing::Test {
protected:
    // Writes the file and makes a file entry; the flag is false here and true for clipboard
    // entries.
    SourceEntry file(const std::string& name, const std::string& contents) {
        return SourceEntry{dir.write(name, contents), false};
    }

    TempDir dir;
    JobHarness h;
};

TEST_F(PrintJobTest, PrintsAFileAsOneDocument) {
    // The comment prints as its own text operation, apart from the code before it, and the leading
    // tab does not appear in the text.
    const PrintJobResult result = h.print(file("hello.c", "int x; /* y */\n\tz;\n"));
    EXPECT_EQ(result, PrintJobResult::Printed);
    const auto ops = h.ops();
    EXPECT_EQ(ops.front(), "startdoc hello.c");
    EXPECT_EQ(bodyTexts(ops), (std::vector<std::string>{"int x; ", "/* y */", "z;"}));
    EXPECT_EQ(std::vector<std::string>(ops.end() - 2, ops.end()),
              (std::vector<std::string>{"endpage", "enddoc"}));
    // One caption, the file's name, for the one source.
    EXPECT_EQ(h.progress.captions, std::vector<std::string>{"hello.c"});
    // 15 of the 19 bytes after the first line, then all.
    EXPECT_EQ(h.progress.percents, (std::vector<unsigned>{0, 78, 100}));
    EXPECT_FALSE(h.progress.open);
    EXPECT_TRUE(h.messages.shown.empty());
}

// The file's times are set so that its date differs from the harness's today.
TEST_F(PrintJobTest, TheHeaderShowsTheFilesDateUnlessTodayIsWanted) {
    const SourceEntry entry = file("d.c", "x\n");
    ::utimensat(AT_FDCWD, entry.text.c_str(),
                std::array<timespec, 2>{timespec{818164800, 0}, timespec{818164800, 0}}.data(), 0);
    h.settings.UseTodaysDate = 0;
    h.print(entry);
    // The header's date is right-aligned at 2199,250 on the same row as the title.
    EXPECT_TRUE(contains(h.ops(), "text 2199,250 right/top 700 [250,250,2200,302] 5-Dec-1995"))
        << testing::PrintToString(h.ops());
    h.printer.sink.text.clear();
    // With the setting on, the header shows the harness's today instead of the file's date.
    h.settings.UseTodaysDate = 1;
    h.print(entry);
    EXPECT_TRUE(contains(h.ops(), "text 2199,250 right/top 700 [250,250,2200,302] 12-Dec-2026"));
}

// 40 characters plus ".c" are cut to 31 characters in the device's document name, while the
// progress caption keeps the whole name.
TEST_F(PrintJobTest, LongDisplayNameIsCutOnlyInTheDocumentName) {
    const std::string name = std::string(40, 'n') + ".c";
    h.print(file(name, "x\n"));
    EXPECT_EQ(h.ops().front(), "startdoc " + std::string(31, 'n'));
    EXPECT_EQ(h.progress.captions.front(), name);
}

TEST_F(PrintJobTest, CancelAbandonsTheDocument) {
    // The third pump cancels, after three body lines of the ten have printed.
    h.progress.cancelAtPump = 3;
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += "line\n";
    }
    EXPECT_EQ(h.print(file("c.c", text)), PrintJobResult::Cancelled);
    const auto ops = h.ops();
    EXPECT_EQ(bodyTexts(ops).size(), 3u);
    // A cancelled document is aborted, so it never ends its page or itself.
    EXPECT_EQ(ops.back(), "abortdoc");
    EXPECT_FALSE(contains(ops, "endpage"));
    EXPECT_FALSE(contains(ops, "enddoc"));
    EXPECT_FALSE(h.progress.open);
}

// Sixty lines fill more than one page, so the page break's end-page call is the one that fails.
TEST_F(PrintJobTest, EndPageFailureAtABreakStopsWithoutEndDocAndSaysSo) {
    h.printer.failures.endPageOnPage = 1;
    std::string lines;
    for (int i = 0; i < 60; ++i) {
        lines += "y\n";
    }
    EXPECT_EQ(h.print(file("p.c", lines)), PrintJobResult::PageFailed);
    const auto ops = h.ops();
    // The failed end page is the last operation: neither abort nor end is sent, and one message
    // names the file and the device's reason.
    EXPECT_EQ(ops.back(), "endpage");
    EXPECT_FALSE(contains(ops, "abortdoc"));
    EXPECT_FALSE(contains(ops, "enddoc"));
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.shown[0].text,
              "A page of p.c could not be output: the test device fails this page.");
}

// A document that cannot start shows the device's reason, opens no progress and leaves only the
// startdoc operation.
TEST_F(PrintJobTest, StartDocFailureReportsTheDevicesReason) {
    h.printer.failures.startDoc = true;
    EXPECT_EQ(h.print(file("s.c", "x\n")), PrintJobResult::DocumentNotStarted);
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.shown[0],
              helpMessage("The document s.c could not be started: the test device refuses to "
                          "start documents.",
                          285));
    EXPECT_TRUE(h.progress.captions.empty());
    EXPECT_EQ(h.ops(), std::vector<std::string>{"startdoc s.c"});
}

// A missing path and a folder give different messages, and neither reaches the device.
TEST_F(PrintJobTest, MissingAndUnreadableFiles) {
    const std::string missing = dir.file("gone.c");
    EXPECT_EQ(h.print(SourceEntry{missing, false}), PrintJobResult::FileUnavailable);
    const std::string folder = dir.file("folder.c");
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    EXPECT_EQ(h.print(SourceEntry{folder, false}), PrintJobResult::FileUnavailable);
    ASSERT_EQ(h.messages.shown.size(), 2u);
    EXPECT_EQ(h.messages.shown[0], helpMessage("File " + missing + " does not seem to exist.", 20));
    EXPECT_EQ(h.messages.shown[1], helpMessage("Could not open file for reading.", 20));
    EXPECT_TRUE(h.ops().empty());
}

// One way of laying out source bytes, the result the job must give, and the body lines expected.
struct LineCase {
    const char* name;
    std::string contents;
    PrintJobResult result;
    std::vector<std::string> texts;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintJobLines : public PrintJobTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(PrintJobLines, ReadsAsTheJobMust) {
    // Room for 87 characters a row, so a long line wraps: 499 = 5 × 87 + 64.
    h.settings.RightMargin = 0.1;  // the printable edge: room for 87 characters a row
    EXPECT_EQ(h.print(file("l.c", GetParam().contents)), GetParam().result);
    std::vector<std::string> texts;
    for (const auto& t : bodyTexts(h.ops())) {
        // Lines over twelve characters are shortened to their first four, "..." and their length,
        // so an 87-character row reads "xxxx...87".
        texts.push_back(t.size() > 12 ? t.substr(0, 4) + "..." + std::to_string(t.size()) : t);
    }
    EXPECT_EQ(texts, GetParam().texts);
}

// The CR counts toward the line: 499 + LF is within the 500-character limit, but 499 + CR + LF is
// not.
INSTANTIATE_TEST_SUITE_P(
    Sources, PrintJobLines,
    ::testing::Values(
        LineCase{"499 characters and LF print",
                 std::string(499, 'x') + "\n",
                 PrintJobResult::Printed,
                 {"xxxx...87", "xxxx...87", "xxxx...87", "xxxx...87", "xxxx...87", "xxxx...64"}},
        LineCase{"499 characters and CR LF are too long",
                 std::string(499, 'x') + "\r\n",
                 PrintJobResult::LineTooLong,
                 {}},
        LineCase{"last line without terminator", "a\nb", PrintJobResult::Printed, {"a", "b"}},
        LineCase{
            "Ctrl+Z at the end is a line end", "a\nb\x1a", PrintJobResult::Printed, {"a", "b"}},
        LineCase{"CR-only lines", "a\rb\r\rc\n", PrintJobResult::Printed, {"a", "b", "c"}},
        LineCase{"empty file prints only its page", "", PrintJobResult::Printed, {}}),
    [](const auto& info) { return test::testName(info.param.name); });

// The 600-character line fails the document after "ok" and aborts it with its own message.
TEST_F(PrintJobTest, LineTooLongAbandonsWithItsMessage) {
    EXPECT_EQ(h.print(file("long.c", "ok\n" + std::string(600, 'x'))), PrintJobResult::LineTooLong);
    EXPECT_EQ(h.ops().back(), "abortdoc");
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(
        h.messages.shown[0],
        helpMessage("Source file long.c contains a line which is longer than 500 characters.  "
                    "Print job aborting.",
                    340));
}

// Two form feeds, one question; each prints as a space, as in "a b", and neither starts a new
// page.
TEST_F(PrintJobTest, FormFeedsAreAskedOncePerSourceAndPrintAsBlanks) {
    h.dialogs.turns.push_back(test::answerWarning(753, 6));
    EXPECT_EQ(h.print(file("f.c", "a\fb\n\fc\n")), PrintJobResult::Printed);
    EXPECT_EQ(h.dialogs.opened, std::vector<std::string>{"Warning"});
    const auto& opened = h.dialogs.lastControls[0];
    EXPECT_EQ(opened.caption, "f.c");
    EXPECT_EQ(opened.text(754),
              "Source file contains hard page breaks (ASCII 0x0C - form feed).  All form feeds "
              "are converted to single space characters.  Do you wish to continue printing this "
              "file?");
    const auto ops = h.ops();
    EXPECT_EQ(bodyTexts(ops), (std::vector<std::string>{"a b", "c"}));
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "startpage"), 1);
    // The warning's answer leaves no help topic shown.
    EXPECT_FALSE(h.helpState.shown.has_value());
}

// Under automatic reading, the invalid byte makes the file Windows-1252, so the byte is reported
// as 233; the binary warning comes before the form-feed one.
TEST_F(PrintJobTest, BinaryByteAndFormFeedGiveTwoWarnings) {
    h.dialogs.turns.push_back(test::answerWarning(753, 6));
    h.dialogs.turns.push_back(test::answerWarning(753, 6));
    EXPECT_EQ(h.print(file("b.c", "a\xE9\n\fb\xE9\n\f\n")), PrintJobResult::Printed);
    ASSERT_EQ(h.dialogs.lastControls.size(), 2u);
    EXPECT_EQ(h.dialogs.lastControls[0].text(754).substr(0, 70),
              "Source file might be binary (non-text).  Character found is ASCII 233.");
    EXPECT_EQ(h.dialogs.lastControls[1].text(754).substr(0, 37),
              "Source file contains hard page breaks");
}

// Tab, Ctrl+Z, CR and LF are text, so no dialog opens.
TEST_F(PrintJobTest, TextBytesAreNeverBinary) {
    EXPECT_EQ(h.print(file("t.c",
                           "a\tb\x1a"
                           "c\rd\n")),
              PrintJobResult::Printed);
    EXPECT_TRUE(h.dialogs.opened.empty());
}

// The warning for the second line comes before the chunk holding the first line prints, so no body
// text reaches the device.
TEST_F(PrintJobTest, NoAtTheWarningStopsBeforeTheChunkPrints) {
    h.dialogs.turns.push_back(test::answerWarning(750, 7));
    EXPECT_EQ(h.print(file("n.c", "first\nsecond \x01\n")), PrintJobResult::StoppedAtWarning);
    EXPECT_TRUE(bodyTexts(h.ops()).empty());
    EXPECT_EQ(h.ops().back(), "abortdoc");
    // The answer sets the binary mode to NeverWarn, stores "1" for it and writes the stored
    // settings once.
    EXPECT_EQ(h.modes.binary, WarningMode::NeverWarn);
    EXPECT_EQ(h.config.getString("Preferences", "NeverWarnBinary", "", 9), "1");
    EXPECT_EQ(h.storage.replaces, 1);
}

// Cancel skips the file without touching the device; with no scripted answer left, the same
// question on the second try ends in printing.
TEST_F(PrintJobTest, UnknownLanguageIsAskedAbout) {
    const SourceEntry notes = file("notes.txt", "a /* b */\n");
    h.messages.answers.push_back(MessageAnswer::Cancel);
    EXPECT_EQ(h.print(notes), PrintJobResult::SkippedUnknownLanguage);
    EXPECT_TRUE(h.ops().empty());
    EXPECT_EQ(h.print(notes), PrintJobResult::Printed);
    ASSERT_EQ(h.messages.shown.size(), 2u);
    EXPECT_EQ(h.messages.shown[0],
              helpMessage("Don't know how to handle comments for notes.txt.  Press OK to print "
                          "using the 'normal' font, or Cancel to skip.",
                          105, MessageButtons::OkCancel));
    // One body line: with no language known, the comment marks are not split off.
    EXPECT_EQ(bodyTexts(h.ops()), std::vector<std::string>{"a /* b */"});  // one font
}

// In BASIC the apostrophe starts a comment, so the line splits there.
TEST_F(PrintJobTest, BasicSourceMustBeSavedAsText) {
    EXPECT_EQ(h.print(file("OK.BAS", "10 PRINT \"HI\" ' SAY\r\n")), PrintJobResult::Printed);
    EXPECT_EQ(bodyTexts(h.ops()), (std::vector<std::string>{"10 PRINT \"HI\" ", "' SAY"}));
    // The length 9 includes the literal's terminating NUL, so this file ends with a zero byte.
    EXPECT_EQ(h.print(file("TOKENS.BAS", std::string("10 \x99 X\r\n", 9))),
              PrintJobResult::FileUnavailable);
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.shown[0],
              helpMessage("This .BAS file (TOKENS.BAS) does not appear to have been 'saved as "
                          "text'.  Skipping.",
                          130));
}

// With no device, or when the second font creation fails, the result is PrinterUnavailable, with
// the printer's and then the font's help topic.
TEST_F(PrintJobTest, NoPrinterOrNoFontsMeansPrinterUnavailable) {
    h.printer.noDevice = true;
    EXPECT_EQ(h.print(file("a.c", "x\n")), PrintJobResult::PrinterUnavailable);
    EXPECT_EQ(h.messages.shown.back(),
              helpMessage("Problems accessing information about your printer.", 285));
    h.printer.noDevice = false;
    h.printer.failures.createFontCall = 2;
    EXPECT_EQ(h.print(file("a.c", "x\n")), PrintJobResult::PrinterUnavailable);
    EXPECT_EQ(h.messages.shown.back().helpTopic, 170);
}

/// The body text operations of the trace, as their characters in UTF-8.
std::vector<std::string> bodyCharacters(const JobHarness& h) {
    std::vector<std::string> texts;
    for (const auto& op : test::traceOps(h.printer.sink.text)) {
        if (op["op"] == "text" && op["valign"] == "bottom") {
            texts.push_back(op["text"]);
        }
    }
    return texts;
}

// A two-byte and a three-byte UTF-8 sequence, used to test reading by character rather than by
// byte.
const std::string kEAcute = "\xC3\xA9";
const std::string kSun = "\xE6\x97\xA5";

TEST_F(PrintJobTest, Utf8FilePrintsItsCharactersUnderItsUtf8Name) {
    const std::string name = "caf" + kEAcute + ".c";
    EXPECT_EQ(h.print(file(name, "/* d" + kEAcute + "j\xC3\xA0 " + kSun + " */\nint x;\n")),
              PrintJobResult::Printed);
    const auto ops = test::traceOps(h.printer.sink.text);
    // The document name and the title keep the UTF-8 name unchanged.
    EXPECT_EQ(ops[0]["name"], name);
    EXPECT_EQ(ops[2]["text"], name);  // the title
    EXPECT_EQ(bodyCharacters(h),
              (std::vector<std::string>{"/* d" + kEAcute + "j\xC3\xA0 " + kSun + " */", "int x;"}));
    // One advance per character, not per byte: twelve characters, the three-byte one twice as wide
    // as the others.
    EXPECT_EQ(ops[7]["adv"], nlohmann::json({25, 25, 25, 25, 25, 25, 25, 25, 50, 25, 25, 25}));
    EXPECT_TRUE(h.dialogs.opened.empty());
    EXPECT_EQ(h.progress.percents.back(), 100u);
}

// The byte order mark is not printed, but its three bytes count as read, so progress reaches 100.
TEST_F(PrintJobTest, ByteOrderMarkIsDroppedAndCountsAsRead) {
    EXPECT_EQ(h.print(file("b.c", "\xEF\xBB\xBF" + kEAcute + "\r\n")), PrintJobResult::Printed);
    EXPECT_EQ(bodyCharacters(h), std::vector<std::string>{kEAcute});
    EXPECT_EQ(h.progress.percents, (std::vector<unsigned>{0, 100}));
}

TEST_F(PrintJobTest, ByteOrderMarkAloneIsAnEmptySource) {
    EXPECT_EQ(h.print(file("b.c", "\xEF\xBB\xBF")), PrintJobResult::Printed);
    EXPECT_TRUE(bodyCharacters(h).empty());
    EXPECT_EQ(h.ops().back(), "enddoc");
}

// The dialog reports the decoded character's number, not its first byte.
TEST_F(PrintJobTest, Utf8ControlIsAskedAboutByItsNumber) {
    h.dialogs.turns.push_back(test::answerWarning(753, 6));
    EXPECT_EQ(h.print(file("c.c", kEAcute + "\xC2\x85" + kSun + "\n")), PrintJobResult::Printed);
    ASSERT_EQ(h.dialogs.lastControls.size(), 1u);
    EXPECT_EQ(h.dialogs.lastControls[0].text(754).substr(0, 70),
              "Source file might be binary (non-text).  Character found is ASCII 133.");
}

// The Windows-1252 setting reads each byte as a character: the first byte is flagged as 195, and
// the two characters go to the device as four UTF-8 bytes.
TEST_F(PrintJobTest, Windows1252SettingReadsTheSameFileByteForByte) {
    h.settings.Encoding = EncodingSetting::Windows1252;
    h.dialogs.turns.push_back(test::answerWarning(753, 6));
    EXPECT_EQ(h.print(file("w.c", kEAcute + "\n")), PrintJobResult::Printed);
    EXPECT_EQ(h.dialogs.lastControls[0].text(754).substr(0, 70),
              "Source file might be binary (non-text).  Character found is ASCII 195.");
    EXPECT_EQ(bodyCharacters(h), std::vector<std::string>{"\xC3\x83\xC2\xA9"});
}

// One invalid sequence makes the whole file Windows-1252 under the automatic setting, so the valid
// sequence before it is read byte by byte too.
TEST_F(PrintJobTest, InvalidUtf8FileIsAWindowsFileUnderAuto) {
    h.dialogs.turns.push_back(test::answerWarning(753, 6));
    EXPECT_EQ(h.print(file("i.c", kEAcute + " caf\xE9\n")), PrintJobResult::Printed);
    EXPECT_EQ(h.dialogs.lastControls[0].text(754).substr(0, 70),
              "Source file might be binary (non-text).  Character found is ASCII 195.");
    EXPECT_EQ(bodyCharacters(h), std::vector<std::string>{"\xC3\x83\xC2\xA9 caf\xC3\xA9"});
}

// Forty two-byte characters are cut to 31 characters, 62 bytes; a name that is not valid UTF-8 is
// cut to 31 bytes.
TEST_F(PrintJobTest, Utf8DocumentNameIsCutAfterItsThirty) {
    std::string name;
    for (int i = 0; i < 40; ++i) {
        name += kEAcute;
    }
    EXPECT_EQ(h.print(file(name + ".c", "x\n")), PrintJobResult::Printed);
    EXPECT_EQ(test::traceOps(h.printer.sink.text)[0]["name"], name.substr(0, 62));
    EXPECT_EQ(documentNameFor(name), name.substr(0, 62));
    EXPECT_EQ(documentNameFor(std::string(40, '\xE9')), std::string(31, '\xE9'));
}

// 1200 bytes of three-byte characters make sequences cross the 500-byte pieces, and the check must
// not take them as controls.
TEST_F(PrintJobTest, Utf8BasicSourceIsSavedAsTextUnlessItHoldsAControl) {
    // Sequences cross the 500-byte pieces the check reads.
    std::string text = "10 REM ";
    while (text.size() < 1200) {
        text += kSun;
    }
    text += "\r\n";
    EXPECT_EQ(h.print(file("OK.BAS", text)), PrintJobResult::Printed);
    EXPECT_TRUE(h.messages.shown.empty());
    // A control character inside the line makes the file fail the BASIC check with help topic 130.
    EXPECT_EQ(h.print(file("C1.BAS", "10 PRINT \"" + kEAcute + "\xC2\x9B\"\r\n")),
              PrintJobResult::FileUnavailable);
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.shown[0].helpTopic, 130);
}

class PrintJobClipboard : public PrintJobTest {
protected:
    PrintJobClipboard() {
        // The checksum matches this text, so the job sees the contents as unchanged.
        h.clipboard.text = "x := 1; { note }";
        h.clipboardState.languageButton = 159;  // Pascal
        h.clipboardState.description = "Sort routine";
        h.clipboardState.checksum = clipboardChecksum(h.clipboard.text);
        h.clipboardState.entryText = "Sort routine, Rtrvd 09:00:00";
    }
    // The entry text is the state's own, and true marks it as the clipboard.
    SourceEntry clip() { return SourceEntry{h.clipboardState.entryText, true}; }
};

// The document is named "Clipboard" and titled with the description; the date is today's even with
// UseTodaysDate off.
TEST_F(PrintJobClipboard, PrintsThePrivateCopyWithTheDescriptionAndToday) {
    h.settings.UseTodaysDate = 0;
    EXPECT_EQ(h.print(clip()), PrintJobResult::Printed);
    const auto ops = h.ops();
    EXPECT_EQ(ops.front(), "startdoc Clipboard");
    EXPECT_TRUE(contains(ops, "text 250,250 left/top 700 [250,250,2200,302] Sort routine"));
    EXPECT_TRUE(contains(ops, "text 2199,250 right/top 700 [250,250,2200,302] 12-Dec-2026"));
    EXPECT_EQ(bodyTexts(ops), (std::vector<std::string>{"x := 1; ", "{ note }"}));
    // The clipboard is closed again after it has been read.
    EXPECT_FALSE(h.clipboard.isOpen);
}

// UTF-8 text prints unchanged with no warning; under Windows-1252 the letter becomes one byte and
// is flagged as 233, and the character it lacks becomes "?".
TEST_F(PrintJobClipboard, UnicodeTextKeepsItsCharactersUnlessWindows1252IsSet) {
    h.clipboard.text = "x := '" + kEAcute + kSun + "';";
    h.clipboardState.checksum = clipboardChecksum(h.clipboard.text);
    EXPECT_EQ(h.print(clip()), PrintJobResult::Printed);
    EXPECT_EQ(bodyCharacters(h), std::vector<std::string>{"x := '" + kEAcute + kSun + "';"});
    EXPECT_TRUE(h.dialogs.opened.empty());

    h.printer.sink.text.clear();
    h.settings.Encoding = EncodingSetting::Windows1252;
    h.dialogs.turns.push_back(test::answerWarning(753, 6));
    EXPECT_EQ(h.print(clip()), PrintJobResult::Printed);
    // Byte E9 for the letter, "?" for the character Windows-1252 lacks.
    EXPECT_EQ(bodyCharacters(h), std::vector<std::string>{"x := '" + kEAcute + "?';"});
    EXPECT_EQ(h.dialogs.lastControls.back().text(754).substr(0, 70),
              "Source file might be binary (non-text).  Character found is ASCII 233.");
}

// Text after the first NUL is ignored, and the checksum of "ab" matches, so no change is reported.
TEST_F(PrintJobClipboard, TextStopsAtTheFirstNul) {
    h.clipboard.text = std::string("ab\0cd", 5);
    h.clipboardState.checksum = clipboardChecksum("ab");
    EXPECT_EQ(h.print(clip()), PrintJobResult::Printed);
    EXPECT_EQ(bodyTexts(h.ops()), std::vector<std::string>{"ab"});
}

struct ClipboardFailure {
    const char* name;
    std::function<void(test::FakeClipboard&)> arrange;
    const char* message;
};

void PrintTo(const ClipboardFailure& c, std::ostream* os) {
    *os << c.name;
}

class PrintJobClipboardFailure : public PrintJobClipboard,
                                 public ::testing::WithParamInterface<ClipboardFailure> {};

// Whatever step fails, the clipboard is left closed and no device operation is sent.
TEST_P(PrintJobClipboardFailure, ShowsItsMessage) {
    GetParam().arrange(h.clipboard);
    EXPECT_EQ(h.print(clip()), PrintJobResult::ClipboardUnavailable);
    ASSERT_EQ(h.messages.shown.size(), 1u);
    EXPECT_EQ(h.messages.shown[0], helpMessage(GetParam().message, 160));
    EXPECT_FALSE(h.clipboard.isOpen);
    EXPECT_TRUE(h.ops().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, PrintJobClipboardFailure,
    ::testing::Values(
        ClipboardFailure{"Busy", [](auto& c) { c.busy = true; },
                         "Another program appears to have the Clipboard tied up.  Corvena cannot "
                         "access it."},
        ClipboardFailure{"NoText", [](auto& c) { c.format = ClipboardAccess::TextFormat::None; },
                         "There is no text in the clipboard that Corvena can print."},
        ClipboardFailure{"BusyWhenReading", [](auto& c) { c.failOpenOnCall = 2; },
                         "Could not access clipboard"},
        ClipboardFailure{"NoData", [](auto& c) { c.noData = true; },
                         "There is no text in the clipboard that Corvena can read."}),
    [](const auto& info) { return std::string(info.param.name); });

// A checksum mismatch asks first; Cancel stops there, before the format dialog.
TEST_F(PrintJobClipboard, ChangedContentsDeclined) {
    h.clipboard.text = "changed";
    h.messages.answers.push_back(MessageAnswer::Cancel);
    EXPECT_EQ(h.print(clip()), PrintJobResult::ClipboardUnavailable);
    EXPECT_EQ(h.messages.shown[0],
              helpMessage("It appears the Clipboard contents have changed since you last pressed "
                          "'Get Clip'.  The current contents will be printed.",
                          160, MessageButtons::OkCancel));
    EXPECT_TRUE(h.dialogs.opened.empty());
}

// No dialog turn is scripted, so the dialog is cancelled and the stored checksum keeps its old
// value.
TEST_F(PrintJobClipboard, ChangedContentsFormatDialogCancelled) {
    h.clipboard.text = "changed";
    EXPECT_EQ(h.print(clip()), PrintJobResult::ClipboardUnavailable);  // the fake host cancels
    EXPECT_EQ(h.dialogs.opened, std::vector<std::string>{"Clipboard"});
    EXPECT_NE(h.clipboardState.checksum, clipboardChecksum("changed"));
}

TEST_F(PrintJobClipboard, ChangedContentsPrintWithTheLanguageJustChosen) {
    h.clipboard.text = "; lisp comment";
    // The dialog opens with the last language checked and an empty description; the turn checks
    // button 158 alone and confirms.
    h.dialogs.turns.push_back([](DialogBehaviour& dialog, test::FakeDialogControls& controls) {
        EXPECT_TRUE(controls.isChecked(159));  // the language chosen last
        EXPECT_EQ(controls.text(171), "");
        controls.checkOnly(158,
                           {150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163});
        controls.setText(171, "A description longer than nineteen");
        dialog.command(1, controls);
    });
    EXPECT_EQ(h.print(clip()), PrintJobResult::Printed);
    EXPECT_EQ(h.clipboardState.languageButton, 158);
    // The description is cut to 19 characters: "A description longe".
    EXPECT_EQ(h.clipboardState.description, "A description longe");
    // The checksum now matches the new contents, so printing again asks nothing.
    EXPECT_EQ(h.clipboardState.checksum, clipboardChecksum("; lisp comment"));
    EXPECT_TRUE(
        contains(h.ops(), "text 250,357 left/bottom 700 [250,305,2200,357] ; lisp comment"));
    // Printing it again does not ask.
    h.messages.shown.clear();
    EXPECT_EQ(h.print(clip()), PrintJobResult::Printed);
    EXPECT_TRUE(h.messages.shown.empty());
}

class PrintJobChangingFile : public PrintJobTest {
protected:
    // Three chunks' worth of numbered lines.
    std::string numbered(int from, int count) {
        std::string text;
        for (int i = from; i < from + count; ++i) {
            text += "line " + std::to_string(1000 + i) + "\n";
        }
        return text;
    }
};

// The file is deleted after the first pump, yet all 200 lines print.
TEST_F(PrintJobChangingFile, DeletedWhilePrintingStillPrintsWhole) {
    const SourceEntry entry = file("d.c", numbered(0, 200));
    h.progress.onPump = [&](int pump) {
        if (pump == 1) {
            std::remove(entry.text.c_str());
        }
    };
    EXPECT_EQ(h.print(entry), PrintJobResult::Printed);
    EXPECT_EQ(bodyTexts(h.ops()).size(), 200u);
}

// The file is emptied after the first pump; the lines printed before that are whole and in order,
// and the document still ends normally.
TEST_F(PrintJobChangingFile, TruncatedWhilePrintingEndsWhereTheFileNowEnds) {
    // Larger than what the job has read ahead when the file is cut.
    const SourceEntry entry = file("t.c", numbered(0, 30000));
    h.progress.onPump = [&](int pump) {
        if (pump == 1) {
            ::truncate(entry.text.c_str(), 0);
        }
    };
    EXPECT_EQ(h.print(entry), PrintJobResult::Printed);
    const auto texts = bodyTexts(h.ops());
    ASSERT_GT(texts.size(), 1u);
    EXPECT_LT(texts.size(), 30000u);
    for (std::size_t i = 0; i + 1 < texts.size(); ++i) {
        ASSERT_EQ(texts[i], "line " + std::to_string(1000 + i));
    }
    // The last line may be cut where the read stopped.
    EXPECT_EQ(("line " + std::to_string(1000 + texts.size() - 1)).rfind(texts.back(), 0), 0u);
    EXPECT_EQ(h.ops().back(), "enddoc");
}

// Ten ten-byte lines are appended to a 1000-byte file after the first pump, so they print and
// progress reaches 1100 / 1000 = 110.
TEST_F(PrintJobChangingFile, GrownWhilePrintingPrintsWhatWasAdded) {
    const SourceEntry entry = file("g.c", numbered(0, 100));
    h.progress.onPump = [&](int pump) {
        if (pump == 1) {
            std::ofstream(entry.text, std::ios::app) << numbered(100, 10);
        }
    };
    EXPECT_EQ(h.print(entry), PrintJobResult::Printed);
    EXPECT_EQ(bodyTexts(h.ops()).back(), "line 1109");
    EXPECT_EQ(h.progress.percents.back(), 110u);
}

// Done over total as a percent, truncated: 50 of 100 is 50; no total counts as done, and more than
// the total goes past 100.
TEST(PrintJobPercent, NeverOverflows) {
    EXPECT_EQ(percentDone(0, 0), 100u);
    EXPECT_EQ(percentDone(50, 100), 50u);
    // 43 × 1024 × 1024 = 45,088,768; times 100 that is about 4.5e9, past the 32-bit maximum of
    // about 4.29e9.
    const std::uint64_t size43MB = 43ull * 1024 * 1024;  // the 32-bit product overflows here
    EXPECT_EQ(percentDone(size43MB - 1, size43MB), 99u);
    EXPECT_EQ(percentDone(size43MB, size43MB), 100u);
    const std::uint64_t size5GB = 5ull << 30;
    EXPECT_EQ(percentDone(size5GB / 2, size5GB), 50u);
    EXPECT_EQ(percentDone(size5GB + 2, size5GB), 100u);
    EXPECT_EQ(percentDone(UINT64_MAX, UINT64_MAX), 100u);
    EXPECT_EQ(percentDone(12, 10), 120u);  // appended terminator bytes can pass 100
}

}  // namespace
}  // namespace corvena
