/*
 * Checks the Qt conversions of byte strings to QString: windows1252ToQString reads every byte as
 * one Windows-1252 character, and nameToQString keeps a name that is well-formed UTF-8 but
 * otherwise reads it byte by byte as Windows-1252.
 */
#include "devices/qt/Windows1252.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace corvena {
namespace {

TEST(QtWindows1252, BytesBecomeTheirCharacters) {
    EXPECT_EQ(windows1252ToQString("caf\xE9 \x80"), QString::fromUtf8("café €"));
}

struct NameCase {
    const char* name;
    const char* bytes;
    const char* expectedUtf8;
};

// Makes gtest show the row's name, not its raw bytes, in test names and failure messages.
void PrintTo(const NameCase& row, std::ostream* out) {
    *out << row.name;
}

class QtNameTextTest : public testing::TestWithParam<NameCase> {};

TEST_P(QtNameTextTest, Utf8NamesStayAndOtherBytesAreWindows1252) {
    const NameCase& row = GetParam();
    EXPECT_EQ(nameToQString(row.bytes).toStdString(), std::string(row.expectedUtf8));
}

// A cut sequence or an overlong form is not well-formed UTF-8, so the whole name falls back to
// Windows-1252: "caf\xC3" gives "cafÃ", and C0 AF gives "À¯", each byte re-encoded as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Names, QtNameTextTest,
    testing::Values(NameCase{"Ascii", "MAIN.C", "MAIN.C"},
                    NameCase{"Utf8", "caf\xC3\xA9.c", "caf\xC3\xA9.c"},
                    NameCase{"Windows1252", "caf\xE9.c", "caf\xC3\xA9.c"},
                    NameCase{"CutUtf8Sequence", "caf\xC3", "caf\xC3\x83"},
                    NameCase{"FourByteUtf8", "\xF0\x9F\x98\x80.c", "\xF0\x9F\x98\x80.c"},
                    NameCase{"OverlongIsNotUtf8", "\xC0\xAF", "\xC3\x80\xC2\xAF"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvena
