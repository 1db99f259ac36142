#include "core/base/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace corvena {
namespace {

TEST(Windows1252, BytesMapToTheirCharacters) {
    EXPECT_EQ(windows1252ToUnicode('A'), U'A');
    EXPECT_EQ(windows1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(windows1252ToUnicode(0x92), U'\u2019');
    EXPECT_EQ(windows1252ToUnicode(0x9F), U'\u0178');
    EXPECT_EQ(windows1252ToUnicode(0xE9), U'\u00E9');
    // Unassigned bytes keep their C1 value.
    for (const unsigned char byte : {0x81, 0x8D, 0x8F, 0x90, 0x9D}) {
        EXPECT_EQ(windows1252ToUnicode(byte), char32_t(byte));
    }
}

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::size_t length;  ///< 0: not a valid sequence
    char32_t code;
};

class DecodeUtf8Test : public testing::TestWithParam<Utf8Case> {};

TEST_P(DecodeUtf8Test, ReadsOneSequence) {
    const Utf8Case& row = GetParam();
    char32_t code = 0xDEAD;
    EXPECT_EQ(decodeUtf8(row.bytes, code), row.length);
    EXPECT_EQ(code, row.length == 0 ? char32_t{0xDEAD} : row.code);
    if (row.length != 0) {
        std::string again;
        appendUtf8(again, row.code);
        EXPECT_EQ(again, row.bytes.substr(0, row.length));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DecodeUtf8Test,
    testing::Values(Utf8Case{"Ascii", "A", 1, U'A'}, Utf8Case{"Nul", std::string(1, '\0'), 1, 0},
                    Utf8Case{"TwoBytes", "\xC3\xA9x", 2, U'\u00E9'},
                    Utf8Case{"ThreeBytes", "\xE2\x82\xAC", 3, U'\u20AC'},
                    Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", 4, U'\U0001F600'},
                    Utf8Case{"Empty", "", 0, 0}, Utf8Case{"LoneContinuation", "\x80", 0, 0},
                    Utf8Case{"CutShort", "\xE2\x82", 0, 0}, Utf8Case{"Overlong", "\xC0\xAF", 0, 0},
                    Utf8Case{"Surrogate", "\xED\xA0\x80", 0, 0},
                    Utf8Case{"PastUnicode", "\xF4\x90\x80\x80", 0, 0},
                    Utf8Case{"BadLead", "\xF8\x88\x80\x80\x80", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TerminalText, ControlsAndInvalidBytesBecomeReplacementCharacters) {
    std::string out;
    appendWindows1252ForTerminal(out, "a\x1b[1m\x80\x81");
    EXPECT_EQ(out, "a\xEF\xBF\xBD[1m\xE2\x82\xAC\xEF\xBF\xBD");
    out.clear();
    appendFileNameForTerminal(out, "caf\xC3\xA9\x1b\xFF");
    EXPECT_EQ(out, "caf\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(JsonText, BytesAndNamesAreEscaped) {
    std::string out;
    appendJsonBytes(out, "\"\\\n\x01\xE9");
    EXPECT_EQ(out, "\"\\\"\\\\\\n\\u0001\xC3\xA9\"");
    out.clear();
    appendJsonUtf8(out, "caf\xC3\xA9\xFF");
    EXPECT_EQ(out, "\"caf\xC3\xA9\xC3\xBF\"");
}

}  // namespace
}  // namespace corvena
