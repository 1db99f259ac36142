/*
 * Checks PrintPreview against a real print of the same source. The harness prints through a trace
 * printer, and printedPages splits that trace into pages. TraceCanvas gives the preview a new
 * TraceDevice for each page shown, and its PageSink keeps only the trace of the page that device
 * was made for. Comparing the two shows that each previewed page matches what printing draws. The
 * tests also cover out-of-range pages being refused, a warning asked only once per open, refresh
 * picking up changed settings, clipboard text kept from open, and no preview without a printer
 * device.
 */
#include "core/program/PrintPreview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/JobHarness.h"
#include "support/Process.h"

namespace corvena {
namespace {

/// Keeps the trace of one page and counts the pages ended.
class PageSink : public TraceSink {
public:
    // m_wanted is 1-based: m_page starts at 0 and is raised by a startpage line before the
    // comparison below, so the first page's startpage line already counts as page 1.
    explicit PageSink(int wanted) : m_wanted(wanted) {}
    void write(std::string_view line) override {
        // The count goes up before the append check, so the startpage line itself becomes part of
        // the page it opens.
        if (line.find("\"op\":\"startpage\"") != std::string_view::npos) {
            ++m_page;
        }
        // A startdoc line never joins the kept text, whatever page is current.
        if (m_page == m_wanted && line.find("\"op\":\"startdoc\"") == std::string_view::npos) {
            text.append(line);
        }
        // ended holds the number of the page that last ended, not a running total, so pagesEnded
        // tells how far this device's layout went.
        if (line.find("\"op\":\"endpage\"") != std::string_view::npos) {
            ended = m_page;
        }
    }
    std::string text;
    int ended = 0;

private:
    int m_wanted;
    int m_page = 0;
};

/// Trace devices that draw one page, as the screen's devices do.
class TraceCanvas : public PreviewCanvas {
public:
    // Each call replaces m_sink, so page() and pagesEnded() only ever describe the most recent
    // device. devicesMade is counted even when noPrinter makes the call return nullptr.
    std::unique_ptr<PrintDevice> deviceFor(int page) override {
        ++devicesMade;
        if (noPrinter) {
            return nullptr;
        }
        m_sink = std::make_unique<PageSink>(page);
        return std::make_unique<TraceDevice>(*m_sink);
    }
    // 0 until the first device has been made.
    int pagesEnded() const override { return m_sink ? m_sink->ended : 0; }
    std::string page() const { return m_sink ? m_sink->text : std::string(); }

    int devicesMade = 0;
    bool noPrinter = false;

private:
    std::unique_ptr<PageSink> m_sink;
};

/// The pages of a whole print of the same source on the trace device.
std::vector<std::string> printedPages(const std::string& trace) {
    std::vector<std::string> pages;
    for (const std::string& line : test::splitLines(trace)) {
        if (line.find("\"op\":\"startpage\"") != std::string::npos) {
            pages.emplace_back();
        }
        if (!pages.empty() && line.find("\"op\":\"enddoc\"") == std::string::npos) {
            pages.back() += line + "\n";
        }
    }
    return pages;
}

class PrintPreviewTest : public testing::Test {
protected:
    // The services are built from the harness, so the preview sees the same settings object that
    // h.print uses. A later change to h.settings reaches the preview, as the refresh test relies
    // on.
    PreviewServices services() {
        return PreviewServices{h.settings,   h.messages,       h.policy,           h.warnings,
                               &h.clipboard, h.clipboardState, &h.clipboardPrompt, h.clock};
    }
    // Writes `lines` numbered declarations to long.c in the temp dir and returns what dir.write
    // returns, which the tests use as the path. Every call writes the same file name.
    std::string source(int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i) {
            text += "int v" + std::to_string(i) + "; /* line " + std::to_string(i) + " */\n";
        }
        return dir.write("long.c", text);
    }

    test::TempDir dir;
    test::JobHarness h;
    TraceCanvas canvas;
};

// A real print comes first and must give at least three pages, so both middle and end pages are
// compared.
TEST_F(PrintPreviewTest, EveryPageIsTheTracePrintingDraws) {
    const std::string path = source(150);
    ASSERT_EQ(h.print(SourceEntry{path, false}), PrintJobResult::Printed);
    const std::vector<std::string> printed = printedPages(h.printer.sink.text);
    ASSERT_GE(printed.size(), 3u);

    PrintPreview preview(services(), canvas, SourceEntry{path, false});
    ASSERT_TRUE(preview.open());
    EXPECT_EQ(preview.pageCount(), static_cast<int>(printed.size()));
    // open() alone has already drawn page 1.
    EXPECT_EQ(canvas.page(), printed[0]);
    // Pages are shown from the last down to the first, so no page's result can lean on the page
    // before it having been drawn.
    for (int page = preview.pageCount(); page >= 1; --page) {
        ASSERT_TRUE(preview.show(page)) << page;
        EXPECT_EQ(canvas.page(), printed[static_cast<std::size_t>(page - 1)]) << page;
    }
    // Showing an early page does not lay out the rest of the source.
    ASSERT_TRUE(preview.show(1));
    // Each show gets a fresh sink. After show(1), only one page has ended on that device, even
    // though later pages were shown earlier.
    EXPECT_EQ(canvas.pagesEnded(), 1);
}

// Ten short lines make a single page. Pages are numbered from 1, so both 0 and 2 are refused.
TEST_F(PrintPreviewTest, PagesOutsideTheSourceAreNotShown) {
    PrintPreview preview(services(), canvas, SourceEntry{source(10), false});
    ASSERT_TRUE(preview.open());
    EXPECT_EQ(preview.pageCount(), 1);
    EXPECT_FALSE(preview.show(0));
    EXPECT_FALSE(preview.show(2));
    EXPECT_TRUE(preview.show(1));
}

TEST_F(PrintPreviewTest, AWarningAnsweredNoLeavesNothingToShow) {
    // The control byte in the source is what brings up the warning dialog.
    const std::string path = dir.write("bin.c", "int a;\n\x01\n");
    // With this queued answer, open() fails, and exactly one dialog, titled Warning, was opened.
    h.dialogs.turns.push_back(test::answerWarning(753, 7));
    PrintPreview preview(services(), canvas, SourceEntry{path, false});
    EXPECT_FALSE(preview.open());
    EXPECT_EQ(h.dialogs.opened, std::vector<std::string>{"Warning"});
}

// The same kind of file with a different queued answer lets open() succeed. Showing page 2
// afterwards must not open a second dialog.
TEST_F(PrintPreviewTest, QuestionsAreAskedOnceNotForEveryPageShown) {
    std::string text = "\x01\n";
    for (int i = 0; i < 150; ++i) {
        text += "int v; /* c */\n";
    }
    const std::string path = dir.write("bin.c", text);
    h.dialogs.turns.push_back(test::answerWarning(753, 6));
    PrintPreview preview(services(), canvas, SourceEntry{path, false});
    ASSERT_TRUE(preview.open());
    ASSERT_GE(preview.pageCount(), 2);
    EXPECT_TRUE(preview.show(2));
    EXPECT_EQ(h.dialogs.opened.size(), 1u);
}

TEST_F(PrintPreviewTest, RefreshShowsChangedSettings) {
    PrintPreview preview(services(), canvas, SourceEntry{source(150), false});
    ASSERT_TRUE(preview.open());
    const int before = preview.pageCount();
    // Doubling the line spacing leaves pageCount unchanged until refresh() lays the source out
    // again. After that, the same 150 lines need more pages.
    h.settings.LineSpacingFactor = 2.0;
    EXPECT_EQ(preview.pageCount(), before);
    ASSERT_TRUE(preview.refresh());
    EXPECT_GT(preview.pageCount(), before);
}

TEST_F(PrintPreviewTest, TheClipboardShowsTheTextTheFirstRunTook) {
    h.clipboard.text = "int clip; /* first */\n";
    // The stored checksum is computed from this exact text, so the saved clipboard state matches
    // what the clipboard holds at open.
    h.clipboardState.checksum = clipboardChecksum(h.clipboard.text);
    h.clipboardState.languageButton = 152;
    PrintPreview preview(services(), canvas, SourceEntry{"From Clipboard", true});
    ASSERT_TRUE(preview.open());
    // The clipboard changes after open(), yet show(1) must still draw the first text and put up no
    // message.
    h.clipboard.text = "something else entirely\n";
    ASSERT_TRUE(preview.show(1));
    EXPECT_NE(canvas.page().find("int clip;"), std::string::npos) << canvas.page();
    EXPECT_TRUE(h.messages.shown.empty());
}

TEST_F(PrintPreviewTest, NoPrinterNoPreview) {
    // With deviceFor returning nullptr, open() fails and pageCount stays 0.
    canvas.noPrinter = true;
    PrintPreview preview(services(), canvas, SourceEntry{source(5), false});
    EXPECT_FALSE(preview.open());
    EXPECT_EQ(preview.pageCount(), 0);
}

}  // namespace
}  // namespace corvena
