/*
 * Checks that computePageGeometry keeps the body box within the int range when margins lie far
 * outside the page, and that usual margins give the usual box. Each case pairs a change to
 * new-file settings with a check of the resulting geometry. Every case is built with the same
 * normal font and expects one header row and one footer row.
 */
#include "core/engine/PageGeometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "devices/trace/TraceDevice.h"
#include "support/LayoutHarness.h"
#include "support/TestNames.h"

namespace corvena {
namespace {

// The saturation limits that the extreme cases expect for the body's top and bottom edges.
constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();

// A case edits the settings and then checks the geometry; its std::function members cannot be
// printed, so the PrintTo below supplies a readable name instead.
struct ExtremeCase {
    const char* name;
    std::function<void(ProgramSettings&)> change;
    std::function<void(const PageGeometry&)> check;
};

// gtest calls this to show the case name in failure messages in place of the raw bytes of the
// struct.
void PrintTo(const ExtremeCase& c, std::ostream* os) {
    *os << c.name;
}

class PageGeometryExtremes : public ::testing::TestWithParam<ExtremeCase> {};

// Margins from a hand-edited file can lie far outside the page; the body box
// then saturates at the ends of the int range instead of overflowing when the
// header and footer rows are added.
TEST_P(PageGeometryExtremes, SaturatesInsteadOfOverflowing) {
    const ExtremeCase& c = GetParam();
    NullTraceSink sink;
    TraceDevice device(sink);
    LogicalFont font;
    // Height -42 gives rows 52 units high on the test device, the row height the expected values
    // below are built from.
    font.Height = -42;
    font.PitchAndFamily = 49;
    const FontHandle normal = device.createFont(font);
    ProgramSettings settings = newFileSettings();
    c.change(settings);
    const PageGeometry g = computePageGeometry(device, normal, settings);
    EXPECT_EQ(g.headerRows, 1);
    EXPECT_EQ(g.footerRows, 1);
    c.check(g);
}

INSTANTIATE_TEST_SUITE_P(
    Margins, PageGeometryExtremes,
    ::testing::Values(ExtremeCase{"huge top margin puts the body below every page",
                                  [](ProgramSettings& s) { s.TopMargin = 1e300; },
                                  [](const PageGeometry& g) { EXPECT_EQ(g.top, kMaxInt); }},
                      ExtremeCase{"huge bottom margin puts the body above every page",
                                  [](ProgramSettings& s) { s.BottomMargin = 1e300; },
                                  [](const PageGeometry& g) { EXPECT_EQ(g.bottom, kMinInt); }},
                      ExtremeCase{"usual margins are unchanged", [](ProgramSettings&) {},
                                  [](const PageGeometry& g) {
                                      // The top is where a one-inch top margin lands, 250, plus
                                      // one 52-unit header row and a 3-unit gap; the bottom
                                      // mirrors this, counting up from 2949.
                                      EXPECT_EQ(g.top, 250 + 52 + 3);
                                      EXPECT_EQ(g.bottom, 2949 - 52 - 3);
                                  }}),
    [](const auto& info) { return test::testName(info.param.name); });

}  // namespace
}  // namespace corvena
