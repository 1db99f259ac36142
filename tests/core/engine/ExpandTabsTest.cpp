/*
 * Tests expandTabs, which copies a raw line into a fixed buffer with each tab widened to the next
 * stop and trailing blanks trimmed. It writes a NUL after the length it returns. Columns are
 * counted per byte in Windows-1252 and per character in UTF-8. Output never runs past the span it
 * is given; whatever does not fit is dropped.
 */
#include "core/engine/ExpandTabs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

struct ExpandCase {
    const char* name;
    std::string raw;
    int tabStop;
    std::string expanded;
};

void PrintTo(const ExpandCase& c, std::ostream* os) {
    *os << c.name;
}

class ExpandTabsTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandTabsTest, Expands) {
    const ExpandCase& c = GetParam();
    std::array<char, kExpandedLineCapacity + 1> out;
    // Filling with '#' shows whether the NUL after the text was really written.
    out.fill('#');
    const std::size_t length = expandTabs(c.raw, c.tabStop, out);
    EXPECT_EQ(std::string(out.data(), length), c.expanded);
    EXPECT_EQ(out[length], '\0');
}

// A tab moves to the next multiple of the stop. At column 4 with stop 3 it adds two blanks to
// reach 6; at column 3, already a stop, it adds a full three. Stops of 0 or less act as 1.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExpandTabsTest,
    ::testing::Values(ExpandCase{"no tabs", "int x;", 3, "int x;"},
                      ExpandCase{"tab at column 0 stop 3", "\tx", 3, "   x"},
                      ExpandCase{"tab at column 4 stop 3", "abcd\tx", 3, "abcd  x"},
                      ExpandCase{"tab at a stop gives a full stop", "abc\tx", 3, "abc   x"},
                      ExpandCase{"two tabs", "\t\tx", 4, "        x"},
                      ExpandCase{"trailing tab trimmed", "ab\t", 3, "ab"},
                      ExpandCase{"trailing blanks trimmed", "ab   ", 3, "ab"},
                      ExpandCase{"blank line becomes empty", " \t  ", 3, ""},
                      ExpandCase{"empty line", "", 3, ""}, ExpandCase{"stop 1", "a\tb", 1, "a b"},
                      ExpandCase{"stop 0 counts as 1", "a\tb", 0, "a b"},
                      ExpandCase{"negative stop counts as 1", "a\t\tb", -7, "a  b"},
                      ExpandCase{"leading blanks kept", "  x", 3, "  x"},
                      ExpandCase{"other control bytes copied", "a\x01\x1a", 3, "a\x01\x1a"}),
    [](const auto& info) { return test::testName(info.param.name); });

// In UTF-8 a character of several bytes takes one column; read as
// Windows-1252 the same bytes take one column each.
class ExpandTabsUtf8Test : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandTabsUtf8Test, CountsCharacters) {
    const ExpandCase& c = GetParam();
    std::array<char, kExpandedLineCapacity + 1> out;
    const std::size_t length = expandTabs(c.raw, c.tabStop, out, TextEncoding::Utf8);
    EXPECT_EQ(std::string(out.data(), length), c.expanded);
}

// In the two-byte case the é is one column, so the tab at column 1 adds three blanks to reach 4.
// The two wide characters count as two columns, so two blanks follow them.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExpandTabsUtf8Test,
    ::testing::Values(
        ExpandCase{"two byte letter", "\xC3\xA9\tx", 4, "\xC3\xA9   x"},
        ExpandCase{"wide characters are one column each", "\xE6\x97\xA5\xE6\x9C\xAC\tx", 4,
                   "\xE6\x97\xA5\xE6\x9C\xAC  x"},
        ExpandCase{"four byte character", "\xF0\x9F\x98\x80\tx", 3, "\xF0\x9F\x98\x80  x"},
        ExpandCase{"combining mark is a character of its own", "e\xCC\x81\tx", 4, "e\xCC\x81  x"},
        ExpandCase{"invalid bytes are a column each", "\xFF\xFE\tx", 4, "\xFF\xFE  x"},
        ExpandCase{"ascii as before", "abcd\tx", 3, "abcd  x"}),
    [](const auto& info) { return test::testName(info.param.name); });

// The same é read as two bytes is two columns, so only two blanks are needed to reach 4.
TEST(ExpandTabsUtf8, WindowsTextCountsTheSameBytesAsColumns) {
    std::array<char, kExpandedLineCapacity + 1> out;
    const std::size_t length = expandTabs("\xC3\xA9\tx", 4, out, TextEncoding::Windows1252);
    EXPECT_EQ(std::string(out.data(), length), "\xC3\xA9  x");
}

TEST(ExpandTabsUtf8, ACharacterThatDoesNotFitIsDroppedWhole) {
    std::array<char, 12> out;
    out.fill('#');
    // Room for 7 bytes: "ab", two blanks, one 3-byte character; the next would need 3 more.
    const std::size_t length = expandTabs("ab\t\xE6\x97\xA5\xE6\x9C\xAC", 4,
                                          std::span<char>(out.data(), 8), TextEncoding::Utf8);
    EXPECT_EQ(std::string(out.data(), length), "ab  \xE6\x97\xA5");
    EXPECT_EQ(out[length], '\0');
    EXPECT_EQ(std::string(out.data() + 8, 4), "####");
}

// 498 tabs and an x make 499 characters, the longest line LineReaderTest lets through. At stop 8
// they expand to 3985 bytes, which the capacity must hold.
TEST(ExpandTabsCapacity, WorstRawLineAtStopEightFits) {
    std::string raw(498, '\t');
    raw += 'x';
    std::array<char, kExpandedLineCapacity + 1> out;
    const std::size_t length = expandTabs(raw, 8, out);
    EXPECT_EQ(length, 498u * 8 + 1);
    EXPECT_EQ(out[length - 1], 'x');
}

TEST(ExpandTabsCapacity, NeverWritesPastTheBuffer) {
    std::array<char, 12> out;
    out.fill('#');
    // Room for 7 characters and the NUL; the guard bytes after it stay untouched.
    const std::size_t length = expandTabs("ab\tcdefghijk", 4, std::span<char>(out.data(), 8));
    EXPECT_EQ(std::string(out.data(), length), "ab  cde");
    EXPECT_EQ(out[7], '\0');
    EXPECT_EQ(std::string(out.data() + 8, 4), "####");

    // Four tabs at stop 100 are blanks only, so nothing remains, and the guard bytes are still
    // untouched.
    const std::size_t tabs = expandTabs("\t\t\t\t", 100, std::span<char>(out.data(), 8));
    EXPECT_EQ(tabs, 0u);
    EXPECT_EQ(std::string(out.data() + 8, 4), "####");
}

}  // namespace
}  // namespace corvena
