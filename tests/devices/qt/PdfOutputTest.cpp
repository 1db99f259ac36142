/*
 * Checks that fixPdfCreationDate swaps the first /CreationDate string of a header for a fixed date
 * in place, and returns whether it did. Each row gives a header, the expected return value and the
 * bytes expected afterwards; a row that must change nothing expects the header exactly as given.
 */
#include "devices/qt/PdfOutput.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace corvena {
namespace {

struct DateCase {
    const char* name;
    const char* header;
    bool fixed;
    const char* expected;
};

// gtest prints a failing parameter through this, so the report shows the row's name instead of the
// raw header bytes.
void PrintTo(const DateCase& row, std::ostream* out) {
    *out << row.name;
}

class QtPdfCreationDateTest : public testing::TestWithParam<DateCase> {};

TEST_P(QtPdfCreationDateTest, ReplacesTheDateKeepingTheLength) {
    const DateCase& row = GetParam();
    QByteArray header(row.header);
    EXPECT_EQ(fixPdfCreationDate(header, "D:20000101000000Z"), row.fixed);
    EXPECT_EQ(header.toStdString(), std::string(row.expected));
    // A shorter replacement is padded with spaces after the closing parenthesis, as the offset row
    // shows, so the header's size never changes.
    EXPECT_EQ(header.size(), QByteArray(row.header).size());
}

INSTANTIATE_TEST_SUITE_P(
    Headers, QtPdfCreationDateTest,
    testing::Values(DateCase{"Utc", "<<\n/Title (T)\n/CreationDate (D:20261212162055Z)\n>>\n", true,
                             "<<\n/Title (T)\n/CreationDate (D:20000101000000Z)\n>>\n"},
                    DateCase{"LocalTimeWithOffset", "/CreationDate (D:20261212172055+01'00')\n>>",
                             true, "/CreationDate (D:20000101000000Z)      \n>>"},
                    // The first entry decides; a date too short to replace stays.
                    DateCase{"FirstEntryTooShort",
                             "/CreationDate (D:1)/CreationDate (D:20261212162055Z)", false,
                             "/CreationDate (D:1)/CreationDate (D:20261212162055Z)"},
                    DateCase{"NoDate", "<<\n/Title (T)\n>>\n", false, "<<\n/Title (T)\n>>\n"},
                    DateCase{"Unterminated", "/CreationDate (D:20261212162055Z", false,
                             "/CreationDate (D:20261212162055Z"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvena
