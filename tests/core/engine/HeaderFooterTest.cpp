#include "core/engine/HeaderFooter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LayoutHarness.h"
#include "support/TraceReader.h"

namespace corvena {
namespace {

TEST(HeaderFooterDate, Texts) {
    EXPECT_EQ(dateText(CalendarDate{1995, 11, 5}), "5-Nov-1995");
    EXPECT_EQ(dateText(CalendarDate{2026, 1, 31}), "31-Jan-2026");
    EXPECT_EQ(dateText(CalendarDate{2026, 12, 12}), "12-Dec-2026");
    EXPECT_EQ(dateText(std::nullopt), "Unavailable");
    EXPECT_EQ(dateText(CalendarDate{1995, 0, 5}), "51995");
    EXPECT_EQ(dateText(CalendarDate{1995, 13, 5}), "51995");
}

// A centred item sits halfway between the body's edges, even when a left
// margin far outside the page has put the left edge at the end of the int range.
TEST(HeaderFooterPlaces, CentreOfABodyAtTheEndOfTheIntRange) {
    test::LayoutRun run;
    run.settings.LeftMargin = 1e300;
    run.settings.TitleHorz = 2;
    const std::vector<std::string> title =
        test::summariesStartingWith(run.print({}), "text 1073742923,");
    const std::vector<std::string> expected{
        "text 1073742923,250 center/top 700 [2147483647,250,2200,302] t.c"};
    EXPECT_EQ(title, expected);
}

}  // namespace
}  // namespace corvena
