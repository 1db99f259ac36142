/*
 * Tests page layout through a LayoutRun harness that prints source lines to the trace device and
 * returns the trace. The tests read the trace either as one-line summaries or as JSON operations
 * that carry advances and font details. Body text is told apart by its bottom alignment, while
 * header and footer items are top aligned and rules are line operations. The cases cover the
 * default page, row wrapping, UTF-8 character widths, comment fonts taller or shorter than the
 * normal one, and line and character spacing. They also cover header and footer placement,
 * stopping on failure or cancel, and settings far outside the page.
 */
#include "core/engine/PageLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LayoutHarness.h"
#include "support/ScanHarness.h"
#include "support/TestNames.h"
#include "support/TraceReader.h"

namespace corvena {
namespace {

using test::LayoutRun;
using test::summariesStartingWith;
using test::summarizeTrace;

// Default page of the test device: body 250..2199 x 305..2894, rows 52 high,
// Courier New 10 pt is 25 units a character, 77 characters to a row.

TEST(PageLayout, DefaultPageWithHeaderFooterAndTwoFonts) {
    LayoutRun run;
    const std::string trace = run.print({"int x; /* note */"});
    // Header items sit in the 52-unit row from 250 to 302, and the rules at 303 and 2896 fall in
    // the 3-unit gaps beside the body. The first body row is drawn at its bottom, 305 + 52 = 357.
    // The bold comment run starts at 250 + 7 x 25 = 425, after the seven characters of "int x; ".
    const std::vector<std::string> expected{
        "startdoc t.c",
        "startpage",
        "text 250,250 left/top 700 [250,250,2200,302] t.c",
        "text 2199,2898 right/top 700 [250,2898,2200,2950] Page 1",
        "text 2199,250 right/top 700 [250,250,2200,302] 5-Nov-1995",
        "line 250,303 2200,303",
        "line 250,2896 2200,2896",
        "text 250,357 left/bottom 400 [250,305,2200,357] int x; ",
        "text 425,357 left/bottom 700 [425,305,2200,357] /* note */",
        "endpage",
        "enddoc",
    };
    EXPECT_EQ(summarizeTrace(trace), expected);
    // Every font created for the print has been released by the end.
    EXPECT_EQ(run.liveFontsAfter, 0);
    // The advances are the widths the scanner recorded.
    const auto ops = test::traceOps(trace);
    // ops[7] is the "int x; " run, the eighth operation in the list above.
    EXPECT_EQ(ops[7]["adv"], nlohmann::json(std::vector<int>(7, 25)));
    EXPECT_EQ(ops[7]["font"]["height"], -42);
    EXPECT_EQ(ops[7]["font"]["face"], "Courier New");
}

// A wrapping case holds the source lines, the expected body rows, and a right margin that narrows
// the body when it differs from one inch.
struct RowCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> rows;  // body text operations only
    double rightMargin = 1.0;
};

void PrintTo(const RowCase& c, std::ostream* os) {
    *os << c.name;
}

class PageLayoutRows : public ::testing::TestWithParam<RowCase> {};

// A character fits while its right end stays at or before 2199: 250 + 77 x 25 = 2175 fits, and a
// 78th character would end at 2200. A row breaks after the later of the last blank and the last
// comma that fit, and that character stays on the row. A word with no break point is cut after the
// last character that fits.
TEST_P(PageLayoutRows, WrapsAndPlaces) {
    LayoutRun run;
    run.language = LanguageId::Generic;
    run.settings.RightMargin = GetParam().rightMargin;
    const std::string trace = run.print(GetParam().lines);
    std::vector<std::string> rows;
    for (const auto& op : summarizeTrace(trace)) {
        // Only body text is bottom aligned, so this keeps the rows and drops the header, footer
        // and rules.
        if (op.find("left/bottom") != std::string::npos) {
            rows.push_back(op);
        }
    }
    EXPECT_EQ(rows, GetParam().rows);
}

// Thirteen characters ending in a blank: five copies fill 65 of a row's 77 cells, and a sixth
// would need 78.
const std::string k13 = "wordwordword ";

INSTANTIATE_TEST_SUITE_P(
    Wrapping, PageLayoutRows,
    ::testing::Values(
        RowCase{"at the last blank that fits",
                {k13 + k13 + k13 + k13 + k13 + k13 + k13 + "wordwordword"},
                {"text 250,357 left/bottom 400 [250,305,2200,357] " + k13 + k13 + k13 + k13 + k13,
                 "text 250,409 left/bottom 400 [250,357,2200,409] " + k13 + k13 + "wordwordword"}},
        RowCase{"at a comma",
                {std::string(70, 'x') + "," + std::string(20, 'y')},
                {"text 250,357 left/bottom 400 [250,305,2200,357] " + std::string(70, 'x') + ",",
                 "text 250,409 left/bottom 400 [250,357,2200,409] " + std::string(20, 'y')}},
        RowCase{"at the later of blank and comma",
                {std::string(60, 'x') + " " + std::string(10, 'x') + "," + std::string(20, 'y')},
                {"text 250,357 left/bottom 400 [250,305,2200,357] " + std::string(60, 'x') + " " +
                     std::string(10, 'x') + ",",
                 "text 250,409 left/bottom 400 [250,357,2200,409] " + std::string(20, 'y')}},
        RowCase{"inside a long word",
                {std::string(100, 'x')},
                {"text 250,357 left/bottom 400 [250,305,2200,357] " + std::string(77, 'x'),
                 "text 250,409 left/bottom 400 [250,357,2200,409] " + std::string(23, 'x')}},
        RowCase{"continuation rows keep the indentation",
                {"    " + std::string(100, 'x')},
                {"text 350,357 left/bottom 400 [350,305,2200,357] " + std::string(73, 'x'),
                 "text 350,409 left/bottom 400 [350,357,2200,409] " + std::string(27, 'x')}},
        RowCase{"leading blanks wider than the body print as characters",
                {std::string(20, ' ') + "x"},
                {"text 250,357 left/bottom 400 [250,305,700,357] " + std::string(17, ' '),
                 "text 250,409 left/bottom 400 [250,357,700,409]    x"},
                6.0},
        RowCase{"a body narrower than one character takes one per row",
                {"abc"},
                {"text 250,357 left/bottom 400 [250,305,262,357] a",
                 "text 250,409 left/bottom 400 [250,357,262,409] b",
                 "text 250,461 left/bottom 400 [250,409,262,461] c"},
                7.46},
        RowCase{"an empty line takes a row and draws nothing",
                {"a", "", "   ", "b"},
                {"text 250,357 left/bottom 400 [250,305,2200,357] a",
                 "text 250,513 left/bottom 400 [250,461,2200,513] b"}}),
    [](const auto& info) { return test::testName(info.param.name); });

/// The body text operations of a trace: their text and advances.
std::vector<std::pair<std::string, std::vector<int>>> bodyRuns(const std::string& trace) {
    std::vector<std::pair<std::string, std::vector<int>>> runs;
    for (const auto& op : test::traceOps(trace)) {
        if (op["op"] == "text" && op["valign"] == "bottom") {
            runs.emplace_back(op["text"], op["adv"].get<std::vector<int>>());
        }
    }
    return runs;
}

std::string repeat(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

const std::string kSun = "\xE6\x97\xA5";  // wide: two cells of 25

TEST(PageLayoutUtf8, RowsBreakBetweenCharactersByTheirWidths) {
    LayoutRun run;
    run.language = LanguageId::Generic;
    run.encoding = TextEncoding::Utf8;
    // 1950 units of body: 38 wide characters fit (38 x 50 = 1900, one more is 1950 + 250 > 2199).
    const auto runs = bodyRuns(run.print({repeat(kSun, 40), "ab " + repeat(kSun, 38) + "c"}));
    using Run = std::pair<std::string, std::vector<int>>;
    // After "ab " the row stands at 325. Thirty-seven wide characters end at 2175 and a 38th would
    // end at 2225, so the row breaks at the blank. The next row holds 38 wide characters plus c
    // and ends at 2175.
    EXPECT_EQ(runs, (std::vector<Run>{
                        {repeat(kSun, 38), std::vector<int>(38, 50)},
                        {repeat(kSun, 2), std::vector<int>(2, 50)},
                        // After "ab " only 37 fit: the row breaks at the blank.
                        {"ab ", std::vector<int>(3, 25)},
                        {repeat(kSun, 38) + "c",
                         [] {
                             std::vector<int> adv(38, 50);
                             adv.push_back(25);
                             return adv;
                         }()},
                    }));
}

TEST(PageLayoutUtf8, ACharacterWiderThanTheBodyPrintsAloneAndWhole) {
    LayoutRun run;
    run.language = LanguageId::Generic;
    run.encoding = TextEncoding::Utf8;
    run.settings.RightMargin = 7.46;  // a body of 12 units
    // Between the two wide characters sits a two-byte character one cell wide. Each of the three
    // prints on its own row at its full advance, even though each is wider than the 12-unit body.
    const auto runs = bodyRuns(run.print({kSun + "\xC3\xA9" + kSun}));
    using Run = std::pair<std::string, std::vector<int>>;
    EXPECT_EQ(runs, (std::vector<Run>{{kSun, {50}}, {"\xC3\xA9", {25}}, {kSun, {50}}}));
}

TEST(PageLayoutUtf8, CommentsOfAnyScriptPrintInTheCommentFont) {
    LayoutRun run;
    run.encoding = TextEncoding::Utf8;
    const std::string trace = run.print({"x; // \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D e\xCC\x81"});
    const auto ops = test::traceOps(trace);
    std::vector<std::pair<int, std::string>> fonts;
    for (const auto& op : ops) {
        if (op["op"] == "text" && op["valign"] == "bottom") {
            fonts.emplace_back(op["font"]["weight"], op["text"]);
        }
    }
    // Right-to-left letters are printed in the order they are stored; the
    // combining mark takes no cell of its own.
    EXPECT_EQ(fonts, (std::vector<std::pair<int, std::string>>{
                         {400, "x; "}, {700, "// \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D e\xCC\x81"}}));
    // The comment run is ops[8]: nine characters of 25 units each, then 0 for the combining mark.
    EXPECT_EQ(ops[8]["adv"], nlohmann::json({25, 25, 25, 25, 25, 25, 25, 25, 25, 0}));
}

TEST(PageLayout, TallCommentFontRaisesOnlyRowsWithComments) {
    LayoutRun run;
    run.settings.BoldFont.Points = 14;  // height -58: cell 72, 34 a character
    const std::string trace = run.print({"int a; // c", "int b;"});
    // Only the row that holds the comment grows to 72, so its bottom is 305 + 72 = 377. The next
    // row is back to 52 high and ends at 429, and the header row stays 52 high.
    EXPECT_EQ(summariesStartingWith(trace, "text 250,"),
              (std::vector<std::string>{"text 250,250 left/top 700 [250,250,2200,302] t.c",
                                        "text 250,377 left/bottom 400 [250,305,2200,377] int a; ",
                                        "text 250,429 left/bottom 400 [250,377,2200,429] int b;"}));
    EXPECT_EQ(summariesStartingWith(trace, "text 425,"),
              std::vector<std::string>{"text 425,377 left/bottom 700 [425,305,2200,377] // c"});
}

TEST(PageLayout, SmallerCommentFontKeepsNormalHeight) {
    LayoutRun run;
    // An 8 point comment font is shorter than the normal font, so the rows stay 52 high: the first
    // ends at 357 and the second at 409.
    run.settings.BoldFont.Points = 8;
    const std::string trace = run.print({"// all comment", "x"});
    EXPECT_EQ(
        summariesStartingWith(trace, "text 250,357 left/bottom"),
        std::vector<std::string>{"text 250,357 left/bottom 700 [250,305,2200,357] // all comment"});
    EXPECT_EQ(summariesStartingWith(trace, "text 250,409 left/bottom").size(), 1u);
}

// firstY and secondY are the bottoms of the first two rows, and rowsOnFirstPage is how many of the
// 60 lines fit before the page break.
struct SpacingCase {
    const char* name;
    double factor;
    int firstY;
    int secondY;
    int rowsOnFirstPage;
};

void PrintTo(const SpacingCase& c, std::ostream* os) {
    *os << c.name;
}

class PageLayoutLineSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(PageLayoutLineSpacing, RowsAndPageBreaks) {
    const SpacingCase& c = GetParam();
    LayoutRun run;
    run.language = LanguageId::Generic;
    run.settings.LineSpacingFactor = c.factor;
    std::vector<std::string> lines;
    for (int i = 1; i <= 60; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    const std::vector<std::string> ops = summarizeTrace(run.print(lines));
    std::vector<std::string> firstPage;
    std::size_t i = 0;
    // i stops at the first page's endpage, and the next-page checks below count their offsets from
    // it.
    for (; ops[i] != "endpage"; ++i) {
        if (ops[i].find("left/bottom") != std::string::npos) {
            firstPage.push_back(ops[i]);
        }
    }
    // This is an ASSERT because the checks that follow index firstPage[1].
    ASSERT_EQ(static_cast<int>(firstPage.size()), c.rowsOnFirstPage);
    EXPECT_EQ(firstPage[0], "text 250," + std::to_string(c.firstY) + " left/bottom 400 [250," +
                                std::to_string(c.firstY - 52) + ",2200," +
                                std::to_string(c.firstY) + "] line 1");
    // Both expected Y values have three digits, so 13 characters cover the prefix up to the blank
    // after the Y.
    EXPECT_EQ(firstPage[1].substr(0, 13), "text 250," + std::to_string(c.secondY) + " ");
    // The next page starts with its decoration, then the next line at the first row.
    EXPECT_EQ(ops[i + 1], "startpage");
    // After startpage come the title, the page number, the date and two rules, so the first body
    // row of the next page is ops[i + 7].
    EXPECT_EQ(ops[i + 3], "text 2199,2898 right/top 700 [250,2898,2200,2950] Page 2");
    EXPECT_EQ(ops[i + 7], "text 250," + std::to_string(c.firstY) + " left/bottom 400 [250," +
                              std::to_string(c.firstY - 52) + ",2200," + std::to_string(c.firstY) +
                              "] line " + std::to_string(c.rowsOnFirstPage + 1));
}

// At factor 1.5 each row advances 52 x 1.5 = 78, so the bottoms run 305 + 78 = 383, then 461. At
// factor 1, the 49th row ends at 2853, and a 50th would end at 2905, past the body bottom of 2894.
INSTANTIATE_TEST_SUITE_P(Factors, PageLayoutLineSpacing,
                         ::testing::Values(SpacingCase{"Single", 1.0, 357, 409, 49},
                                           SpacingCase{"OneAndAHalf", 1.5, 383, 461, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageLayout, CharacterSpacingUsesScaledWidths) {
    LayoutRun run;
    run.settings.CharSpacingFactor = 1.5;  // 25 -> 37.5 -> 38
    const std::string trace = run.print({"  ab /* c */"});
    const auto ops = test::traceOps(trace);
    std::vector<std::string> body;
    for (const auto& op : ops) {
        if (op["op"] == "text" && op["valign"] == "bottom") {
            body.push_back(test::summarize(op));
            EXPECT_EQ(op["adv"][0], 38);
        }
    }
    // Two leading blanks indent the row by 2 x 38 = 76, to 326. The comment starts three cells
    // later, at 326 + 114 = 440.
    EXPECT_EQ(body, (std::vector<std::string>{
                        "text 326,357 left/bottom 400 [326,305,2200,357] ab ",
                        "text 440,357 left/bottom 700 [440,305,2200,357] /* c */"}));
}

// horz and vert are applied to all three items at once; decoration is the expected trace between
// startpage and endpage.
struct StackCase {
    const char* name;
    std::int16_t horz;
    std::int16_t vert;
    std::vector<std::string> decoration;
};

void PrintTo(const StackCase& c, std::ostream* os) {
    *os << c.name;
}

class HeaderFooterStacks : public ::testing::TestWithParam<StackCase> {};

TEST_P(HeaderFooterStacks, ThreeItemsInOnePlace) {
    const StackCase& c = GetParam();
    LayoutRun run;
    auto& s = run.settings;
    s.TitleHorz = s.PageNumHorz = s.DateHorz = c.horz;
    s.TitleVert = s.PageNumVert = s.DateVert = c.vert;
    std::vector<std::string> ops = summarizeTrace(run.print({}));
    // No lines are printed, so dropping the first two and last two operations leaves only the page
    // decoration.
    EXPECT_EQ(std::vector<std::string>(ops.begin() + 2, ops.end() - 2), c.decoration);
}

// The cases show horz 3 as right and 2 as centre, and vert 1 as top and 2 as bottom. The items are
// drawn in the order title, page number, date, but stacked as title, date, page number. The centre
// x, 1224, is the middle of 250..2199. The side with no items keeps its rule next to the body, at
// 251 or 2948.
INSTANTIATE_TEST_SUITE_P(
    Places, HeaderFooterStacks,
    ::testing::Values(
        // Body top 250 + 3 rows + 3; from the top: title, date, page number.
        StackCase{"TopRight",
                  3,
                  1,
                  {"text 2199,250 right/top 700 [250,250,2200,302] t.c",
                   "text 2199,354 right/top 700 [250,354,2200,406] Page 1",
                   "text 2199,302 right/top 700 [250,302,2200,354] 5-Nov-1995",
                   "line 250,407 2200,407", "line 250,2948 2200,2948"}},
        // Body bottom 2949 - 3 rows - 3; from the body down: title, date, page number.
        StackCase{"BottomCentre",
                  2,
                  2,
                  {"text 1224,2794 center/top 700 [250,2794,2200,2846] t.c",
                   "text 1224,2898 center/top 700 [250,2898,2200,2950] Page 1",
                   "text 1224,2846 center/top 700 [250,2846,2200,2898] 5-Nov-1995",
                   "line 250,251 2200,251", "line 250,2792 2200,2792"}},
        // Out-of-range places leave the items out altogether.
        StackCase{"OutOfRange", 4, 1, {"line 250,251 2200,251", "line 250,2948 2200,2948"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderFooterRules, OnlyTheHeaderRule) {
    LayoutRun run;
    run.settings.WantTitle = run.settings.WantPageNum = run.settings.WantDate = 0;
    run.settings.WantFooterSep = 0;
    const std::vector<std::string> ops = summarizeTrace(run.print({"x"}));
    // With no header items the header rule sits at 251, and the single body row spans 253 to 305.
    EXPECT_EQ(ops, (std::vector<std::string>{"startdoc t.c", "startpage", "line 250,251 2200,251",
                                             "text 250,305 left/bottom 400 [250,253,2200,305] x",
                                             "endpage", "enddoc"}));
}

TEST(HeaderFooterRules, NothingWantedDrawsNothing) {
    LayoutRun run;
    auto& s = run.settings;
    s.WantTitle = s.WantPageNum = s.WantDate = s.WantHeaderSep = s.WantFooterSep = 0;
    // With no items and no rules, an empty print still opens and ends one page.
    EXPECT_EQ(summarizeTrace(run.print({})),
              (std::vector<std::string>{"startdoc t.c", "startpage", "endpage", "enddoc"}));
}

TEST(HeaderFooterTitle, LongTitleIsClippedAtTheBodysRightEdge) {
    LayoutRun run;
    run.header.title = std::string(120, 'T');
    run.settings.TitleHorz = 2;
    // Header text is passed whole: the 3000 units of title overflow the 1950-unit body, and only
    // the box in the trace stops at the body's right edge.
    const auto ops = summariesStartingWith(run.print({}), "text 1224,250");
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0], "text 1224,250 center/top 700 [250,250,2200,302] " + std::string(120, 'T'));
}

TEST(PageLayoutStops, EndPageFailureStopsAtTheBreak) {
    LayoutRun run;
    // The first endpage fails, so printing stops there, no second page starts, and fonts are still
    // released.
    run.failures.endPageOnPage = 1;
    std::vector<std::string> lines(60, "x");
    const std::vector<std::string> ops = summarizeTrace(run.print(lines));
    EXPECT_TRUE(run.stopped);
    EXPECT_TRUE(run.pageEndFailed);
    EXPECT_EQ(ops.back(), "endpage");
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "startpage"), 1);
    EXPECT_EQ(run.liveFontsAfter, 0);
}

TEST(PageLayoutStops, CancelDuringPageOutputStops) {
    LayoutRun run;
    // Cancelling at the second endpage ends output after two pages, although 120 lines at 49 rows
    // a page need three. A cancel is not reported as a page-end failure.
    run.cancelOnEndPage = 2;
    std::vector<std::string> lines(120, "x");
    const std::vector<std::string> ops = summarizeTrace(run.print(lines));
    EXPECT_TRUE(run.stopped);
    EXPECT_FALSE(run.pageEndFailed);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), "endpage"), 2);
    EXPECT_EQ(ops.back(), "endpage");
}

// A left margin far outside the page puts the body's left edge at the end of
// the int range: nothing fits, so each character is printed alone there.
TEST(PageLayoutExtremes, LeftEdgeAtTheEndOfTheIntRange) {
    LayoutRun run;
    run.settings.LeftMargin = 1e300;
    const std::vector<std::string> rows = summariesStartingWith(run.print({"ab"}), "text ");
    // The last two text operations are the body rows, coming after the header items. Each box runs
    // from INT_MAX back to 2200, so no character fits and each one takes its own row.
    const std::vector<std::string> body(rows.end() - 2, rows.end());
    const std::vector<std::string> expected{
        "text 2147483647,357 left/bottom 400 [2147483647,305,2200,357] a",
        "text 2147483647,409 left/bottom 400 [2147483647,357,2200,409] b",
    };
    EXPECT_EQ(body, expected);
}

struct SpacingExtreme {
    const char* name;
    double factor;
    int pages;
    std::vector<std::string> rows;  // body text operations only
};

void PrintTo(const SpacingExtreme& c, std::ostream* os) {
    *os << c.name;
}

class PageLayoutSpacingExtremes : public ::testing::TestWithParam<SpacingExtreme> {};

// A spacing factor from a hand-edited file can be anything: the row position
// saturates at the ends of the int range instead of wrapping around.
TEST_P(PageLayoutSpacingExtremes, RowPositionSaturates) {
    const SpacingExtreme& c = GetParam();
    LayoutRun run;
    run.settings.LineSpacingFactor = c.factor;
    const std::string trace = run.print({"a", "b"});
    EXPECT_EQ(summariesStartingWith(trace, "startpage").size(), static_cast<std::size_t>(c.pages));
    std::vector<std::string> rows;
    for (const std::string& op : summariesStartingWith(trace, "text ")) {
        if (op.find(" left/bottom ") != std::string::npos) {
            rows.push_back(op);
        }
    }
    EXPECT_EQ(rows, c.rows);
}

// With factor 1e300 the trace holds three startpage operations for two lines, and each row sits at
// INT_MAX. With -1e300 everything stays on one page: the first row's bottom is 357 above INT_MIN,
// and the second row saturates with both box edges at INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Factors, PageLayoutSpacingExtremes,
    ::testing::Values(
        SpacingExtreme{"huge factor puts every row below its own page",
                       1e300,
                       3,
                       {"text 250,2147483647 left/bottom 400 [250,2147483595,2200,2147483647] a",
                        "text 250,2147483647 left/bottom 400 [250,2147483595,2200,2147483647] b"}},
        SpacingExtreme{"huge negative factor keeps every row above the page",
                       -1e300,
                       1,
                       {"text 250,-2147483291 left/bottom 400 [250,-2147483343,2200,-2147483291] a",
                        "text 250,-2147483648 left/bottom 400 [250,-2147483648,2200,-2147483648] "
                        "b"}}),
    [](const auto& info) { return test::testName(info.param.name); });

}  // namespace
}  // namespace corvena
