#include "devices/trace/TraceDevice.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace corvena {
namespace {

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
    EXPECT_EQ(device.textExtent("abc"), 75);
    device.selectFont(proportional);
    EXPECT_EQ(device.textMetrics().height, 50);  // em 40
    CharWidthTable widths;
    device.charWidths(widths);
    EXPECT_EQ(widths[0], 12);             // 40 * 30 / 100
    EXPECT_EQ(widths[1], 40 * 37 / 100);  // 14
    EXPECT_EQ(widths['A'], 40 * (30 + (65 * 7) % 41) / 100);
    font.Height = 2;
    device.selectFont(device.createFont(font));
    device.charWidths(widths);
    EXPECT_EQ(widths[0], 1);  // never below 1
}

// The largest font the command line can ask for: 32767 points at 1,000,000
// dots per inch. Its advances are worked out without overflowing int, and a
// text wider than the int range measures as the largest int.
TEST(TraceDevice, HugeFontMeasuresWithoutOverflow) {
    NullTraceSink sink;
    TraceDevice device(sink);
    LogicalFont font;
    font.Height = -455097222;
    font.PitchAndFamily = 2;
    EXPECT_EQ(TraceDevice::advanceOf(font, 'A'), 455097222LL * 34 / 100);
    EXPECT_EQ(TraceDevice::advanceOf(font, 0), 455097222LL * 30 / 100);
    device.selectFont(device.createFont(font));
    EXPECT_EQ(device.textExtent("AAAA"), 4 * (455097222LL * 34 / 100));
    EXPECT_EQ(device.textExtent(std::string(20, 'A')), std::numeric_limits<int>::max());
}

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

TEST(TraceDevice, FailsWhereToldTo) {
    NullTraceSink sink;
    TraceFailures failures;
    failures.startDoc = true;
    TraceDevice refusing(sink, {}, failures);
    EXPECT_LT(refusing.startDoc("x"), 0);
    EXPECT_FALSE(refusing.lastError().empty());

    failures = {};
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
    failures.selectFontCall = 2;
    TraceDevice device(sink, {}, failures);
    const FontHandle initial = device.selectedFont();
    EXPECT_FALSE(device.selectFont(FontHandle{99}));
    LogicalFont font;
    EXPECT_FALSE(device.selectFont(device.createFont(font)));
    EXPECT_EQ(device.selectedFont(), initial);
    EXPECT_EQ(device.liveFonts(), 1);
}

TEST(TraceDevice, WidthsBeyondSixteenBitsAreClampedNotWrapped) {
    NullTraceSink sink;
    TraceDevice device(sink);
    LogicalFont font;
    font.Height = -100000;
    font.PitchAndFamily = 49;
    device.selectFont(device.createFont(font));
    CharWidthTable widths;
    device.charWidths(widths);
    EXPECT_EQ(widths['x'], 32767);
}

}  // namespace
}  // namespace corvena
