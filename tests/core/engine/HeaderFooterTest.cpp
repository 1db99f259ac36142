#include "core/engine/HeaderFooter.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace corvena
