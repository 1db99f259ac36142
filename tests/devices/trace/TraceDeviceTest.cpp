/*
 * Exercises the trace device, which measures text with fixed formulas rather than real fonts and
 * writes each operation to a sink as one JSON line. Each test creates and selects fonts, measures
 * or draws, then compares metrics, widths or the sink's text with worked values. TraceFailures and
 * the abort procedure make chosen calls fail, so the tests can check negative results and that
 * state is kept.
 */
#include "devices/trace/TraceDevice.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace corvena {
namespace {

// The default page is 2550 by 3300 dots at 300 dpi, which is 8.5 by 11 inches; the printable area
// is 100 dots smaller each way, with a 50-dot offset on each side.
TEST(TraceDevice, MeasurementsOfTheDefaultPage) {
    NullTraceSink sink;
    TraceDevice device(sink);
    EXPECT_EQ(device.deviceCaps(DeviceCap::LogPixelsX), 300);
    EXPECT_EQ(device.deviceCaps(DeviceCap::LogPixelsY), 300);
    EXPECT_EQ(device.deviceCaps(DeviceCap::HorzRes), 2450);
    EXPECT_EQ(device.deviceCaps(DeviceCap::VertRes), 3200);
    EXPECT_EQ(device.physicalPageSize(), (Point{2550, 3300}));
    EXPECT_EQ(device.printingOffset(), (Point{50, 50}));
}

// PitchAndFamily 49 gives the fixed-pitch font and 2 the proportional one here. A height of -42
// gives an em of 42, and a height of 0 gives the default em of 40. The text height is the em plus
// 10 in both cases.
TEST(TraceDevice, FontMetricsFollowTheFormulas) {
    NullTraceSink sink;
    TraceDevice device(sink);
    LogicalFont font;
    font.Height = -42;
    font.PitchAndFamily = 49;
    const FontHandle fixed = device.createFont(font);
    font.PitchAndFamily = 2;
    font.Height = 0;
    const FontHandle proportional = device.createFont(font);

    device.selectFont(fixed);
    EXPECT_EQ(device.textMetrics().height, 52);
    // Each fixed-pitch cell at em 42 is 25 wide, so three characters measure 75.
    EXPECT_EQ(device.textExtent("abc"), 75);
    device.selectFont(proportional);
    EXPECT_EQ(device.textMetrics().height, 50);  // em 40
    CharWidthTable widths;
    device.charWidths(widths);
    EXPECT_EQ(widths[0], 12);             // 40 * 30 / 100
    EXPECT_EQ(widths[1], 40 * 37 / 100);  // 14
    // 'A' is 65, and 65 * 7 = 455, which is 4 modulo 41. The width is 40 * 34 / 100 = 13.
    EXPECT_EQ(widths['A'], 40 * (30 + (65 * 7) % 41) / 100);
    font.Height = 2;
    device.selectFont(device.createFont(font));
    device.charWidths(widths);
    // At em 2 the formula gives 2 * 30 / 100 = 0, which is raised to 1.
    EXPECT_EQ(widths[0], 1);  // never below 1
}

// The largest font the command line can ask for: 32767 points at 1,000,000
// dots per inch. Its advances are worked out without overflowing int, and a
// text wider than the int range measures as the largest int.
TEST(TraceDevice, HugeFontMeasuresWithoutOverflow) {
    NullTraceSink sink;
    TraceDevice device(sink);
    LogicalFont font;
    // 32767 points at 1,000,000 dpi is 32767 * 1000000 / 72, about 455,097,222 dots.
    font.Height = -455097222;
    font.PitchAndFamily = 2;
    // 455097222 * 34 needs 64 bits, but the advance after dividing by 100 is 154,733,055 and fits
    // int.
    EXPECT_EQ(TraceDevice::advanceOf(font, 'A'), 455097222LL * 34 / 100);
    EXPECT_EQ(TraceDevice::advanceOf(font, 0), 455097222LL * 30 / 100);
    device.selectFont(device.createFont(font));
    EXPECT_EQ(device.textExtent("AAAA"), 4 * (455097222LL * 34 / 100));
    // Twenty advances of 154,733,055 total about 3.09e9, which is beyond INT_MAX, so the extent is
    // clamped to INT_MAX instead of wrapping.
    EXPECT_EQ(device.textExtent(std::string(20, 'A')), std::numeric_limits<int>::max());
}

// The document name's quote is escaped and its byte E9 is written as UTF-8 "é", since the default
// encoding is Windows-1252. An empty advance span is written as "adv":null. Each text line carries
// the current alignment and font. abortDoc and the later endDoc are both logged.
TEST(TraceDevice, WritesOneJsonLinePerOperation) {
    StringTraceSink sink;
    TraceDevice device(sink);
    LogicalFont font;
    font.Height = -42;
    font.Weight = 700;
    font.FaceName = "Courier New";
    device.selectFont(device.createFont(font));
    device.startDoc("A\"b\xE9.c");
    device.startPage();
    device.setTextAlign(TextAlign{HorizontalAlign::Right, VerticalAlign::Top});
    device.extTextOut(Point{10, 20}, Rect{1, 2, 3, 4}, "x\\y", {});
    device.setTextAlign(TextAlign{HorizontalAlign::Left, VerticalAlign::Bottom});
    const std::int16_t adv[] = {25, 26};
    device.extTextOut(Point{5, 6}, Rect{5, 0, 9, 6}, "hi", adv);
    device.drawLine(Point{1, 2}, Point{3, 4});
    device.endPage();
    device.abortDoc();
    device.endDoc();
    EXPECT_EQ(sink.text,
              "{\"op\":\"startdoc\",\"name\":\"A\\\"b\xC3\xA9.c\"}\n"
              "{\"op\":\"startpage\"}\n"
              "{\"op\":\"text\",\"x\":10,\"y\":20,\"halign\":\"right\",\"valign\":\"top\","
              "\"font\":{\"face\":\"Courier New\",\"height\":-42,\"weight\":700,\"italic\":0,"
              "\"underline\":0},\"clip\":[1,2,3,4],\"text\":\"x\\\\y\",\"adv\":null}\n"
              "{\"op\":\"text\",\"x\":5,\"y\":6,\"halign\":\"left\",\"valign\":\"bottom\","
              "\"font\":{\"face\":\"Courier New\",\"height\":-42,\"weight\":700,\"italic\":0,"
              "\"underline\":0},\"clip\":[5,0,9,6],\"text\":\"hi\",\"adv\":[25,26]}\n"
              "{\"op\":\"line\",\"x1\":1,\"y1\":2,\"x2\":3,\"y2\":4}\n"
              "{\"op\":\"endpage\"}\n"
              "{\"op\":\"abortdoc\"}\n"
              "{\"op\":\"enddoc\"}\n");
}

struct CodePointWidth {
    char32_t code;
    int fixed;         ///< em 42: cells of 25
    int proportional;  ///< em 40
};

// On the fixed font, most characters take one cell of 25, a combining mark takes 0, and wide
// characters (CJK, fullwidth, emoji) take two cells. The proportional font applies the formula to
// the whole code point.
TEST(TraceDevice, CharacterWidthsFollowTheFormulasForCodePoints) {
    NullTraceSink sink;
    TraceDevice device(sink);
    LogicalFont font;
    font.Height = -42;
    font.PitchAndFamily = 49;
    const FontHandle fixed = device.createFont(font);
    font.Height = -40;
    font.PitchAndFamily = 2;
    const FontHandle proportional = device.createFont(font);
    // The expression parses as (code * 7) % 41, which matches the formula used for bytes above.
    auto formula = [](long long code) { return static_cast<int>(40 * (30 + code * 7 % 41) / 100); };
    const CodePointWidth rows[] = {
        {U'a', 25, formula('a')},
        {U'\u00E9', 25, formula(0xE9)},
        {U'\u05E9', 25, formula(0x5E9)},         // Hebrew letter
        {U'\u0301', 0, formula(0x301)},          // combining acute
        {U'\u65E5', 50, formula(0x65E5)},        // CJK ideograph
        {U'\uFF21', 50, formula(0xFF21)},        // fullwidth A
        {U'\U0001F600', 50, formula(0x1F600)},   // emoji
        {U'\U0010FFFD', 25, formula(0x10FFFD)},  // private use
    };
    for (const CodePointWidth& row : rows) {
        SCOPED_TRACE(static_cast<unsigned>(row.code));
        device.selectFont(fixed);
        EXPECT_EQ(device.charWidth(row.code), row.fixed);
        device.selectFont(proportional);
        EXPECT_EQ(device.charWidth(row.code), row.proportional);
    }
}

TEST(TraceDevice, Utf8TextIsWrittenAsCharactersWithOneAdvanceEach) {
    StringTraceSink sink;
    TraceDevice device(sink);
    LogicalFont font;
    font.Height = -42;
    font.PitchAndFamily = 49;
    device.selectFont(device.createFont(font));
    // setTextEncoding returns the previous encoding, and the default is Windows-1252.
    EXPECT_EQ(device.setTextEncoding(TextEncoding::Utf8), TextEncoding::Windows1252);
    device.startDoc("caf\xC3\xA9.c");
    device.startPage();
    const std::string text = "\xC3\xA9\xE6\x97\xA5\xFFx";
    // é, 日, the invalid FF byte and x each count as one character: 25 + 50 + 25 + 25 = 125.
    EXPECT_EQ(device.textExtent(text), 25 + 50 + 25 + 25);
    // The span holds one entry per byte, seven in all. The trace keeps only the entries at
    // character starts, giving [25,50,25,25].
    const std::int16_t adv[] = {25, 0, 50, 0, 0, 25, 25};
    device.extTextOut(Point{5, 6}, Rect{5, 0, 9, 6}, text, adv);
    EXPECT_EQ(device.setTextEncoding(TextEncoding::Windows1252), TextEncoding::Utf8);
    // Back in Windows-1252, the two bytes of é are read as the two characters "Ã©".
    device.extTextOut(Point{5, 6}, Rect{5, 0, 9, 6}, "\xC3\xA9", {});
    const std::string trace = sink.text;
    EXPECT_NE(trace.find("{\"op\":\"startdoc\",\"name\":\"caf\xC3\xA9.c\"}\n"), std::string::npos);
    // An invalid byte shows as U+FFFD; as Windows-1252 each byte is a character.
    EXPECT_NE(trace.find("\"text\":\"\xC3\xA9\xE6\x97\xA5\xEF\xBF\xBDx\",\"adv\":[25,50,25,25]}"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("\"text\":\"\xC3\x83\xC2\xA9\",\"adv\":null}"), std::string::npos)
        << trace;
}

TEST(TraceDevice, FailsWhereToldTo) {
    NullTraceSink sink;
    TraceFailures failures;
    failures.startDoc = true;
    // The refused startDoc returns a negative value and leaves a message in lastError.
    TraceDevice refusing(sink, {}, failures);
    EXPECT_LT(refusing.startDoc("x"), 0);
    EXPECT_FALSE(refusing.lastError().empty());

    failures = {};
    // Only the second endPage fails, so the first page still ends with a positive result.
    failures.endPageOnPage = 2;
    TraceDevice device(sink, {}, failures);
    ASSERT_GT(device.startDoc("x"), 0);
    device.startPage();
    EXPECT_GT(device.endPage(), 0);
    device.startPage();
    EXPECT_LT(device.endPage(), 0);
}

TEST(TraceDevice, AbortProcedureRunsDuringPageOutput) {
    NullTraceSink sink;
    TraceDevice device(sink);
    int calls = 0;
    // The procedure runs once per endPage. It returns true on the first call and false on the
    // second, which makes the second endPage fail.
    device.setAbortProc([&] { return ++calls < 2; });
    device.startDoc("x");
    device.startPage();
    EXPECT_GT(device.endPage(), 0);
    device.startPage();
    EXPECT_LT(device.endPage(), 0);
    EXPECT_EQ(calls, 2);
}

TEST(TraceDevice, SelectingAnUnknownOrFailedFontChangesNothing) {
    NullTraceSink sink;
    TraceFailures failures;
    // The injected failure makes the created font's selection fail.
    failures.selectFontCall = 2;
    TraceDevice device(sink, {}, failures);
    const FontHandle initial = device.selectedFont();
    EXPECT_FALSE(device.selectFont(FontHandle{99}));
    LogicalFont font;
    EXPECT_FALSE(device.selectFont(device.createFont(font)));
    EXPECT_EQ(device.selectedFont(), initial);
    // A failed selection keeps the created font alive, and the device's own font is not counted
    // here, so the count is 1.
    EXPECT_EQ(device.liveFonts(), 1);
}

TEST(TraceDevice, WidthsBeyondSixteenBitsAreClampedNotWrapped) {
    NullTraceSink sink;
    TraceDevice device(sink);
    LogicalFont font;
    // At em 100000, a fixed-pitch cell is far beyond 16 bits. The width table stores 32767 instead
    // of a wrapped value.
    font.Height = -100000;
    font.PitchAndFamily = 49;
    device.selectFont(device.createFont(font));
    CharWidthTable widths;
    device.charWidths(widths);
    EXPECT_EQ(widths['x'], 32767);
}

}  // namespace
}  // namespace corvena
