/*
 * Tests how source text is screened for bytes that no text holds. firstBinaryCharacter reports the
 * first such character with its code and byte offset. Once armed for a source,
 * ContentWarnings.inspect asks a ContentWarningPrompt about what it finds. In Windows-1252 any
 * byte above 127 counts as binary; in UTF-8 only controls, C1 controls and malformed sequences do.
 */
#include "core/engine/ContentWarnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeMessageHost.h"
#include "support/TestNames.h"

namespace corvena {
namespace {

// One table row: the text and the encoding it is read in, plus the expected code and byte offset,
// or no code when the whole text passes.
struct BinaryCase {
    const char* name;
    std::string text;
    TextEncoding encoding;
    std::optional<std::uint32_t> code;  ///< none: all text
    std::size_t at = 0;
};

// Gives each row its name in test output instead of a byte dump.
void PrintTo(const BinaryCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstBinaryCharacterTest : public ::testing::TestWithParam<BinaryCase> {};

TEST_P(FirstBinaryCharacterTest, FindsWhatNoTextHolds) {
    const BinaryCase& c = GetParam();
    const std::optional<BinaryCharacter> found = firstBinaryCharacter(c.text, c.encoding);
    // The assert comes first so that the comparisons below never dereference an empty result.
    ASSERT_EQ(found.has_value(), c.code.has_value());
    if (found) {
        EXPECT_EQ(found->code, *c.code);
        EXPECT_EQ(found->at, c.at);
    }
}

using T = TextEncoding;

// Tab, CR, LF, form feed and Ctrl-Z pass as text. A valid control reports its code point at the
// offset of its first byte, so U+0085 after the two-byte é is 133 at offset 2. A malformed
// sequence reports its first byte instead.
INSTANTIATE_TEST_SUITE_P(
    Texts, FirstBinaryCharacterTest,
    ::testing::Values(
        BinaryCase{"ascii with its controls", "a\tb\r\n\f\x1a", T::Windows1252, std::nullopt},
        BinaryCase{"windows letter is binary", "caf\xE9", T::Windows1252, 0xE9, 3},
        BinaryCase{"utf8 bytes are binary as windows", "caf\xC3\xA9", T::Windows1252, 0xC3, 3},
        BinaryCase{"letters of every script",
                   "caf\xC3\xA9 \xCE\xA9 \xD0\x96 \xE6\x97\xA5 "
                   "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xF0\x9F\x98\x80",
                   T::Utf8, std::nullopt},
        BinaryCase{"combining mark and byte order mark", "e\xCC\x81\xEF\xBB\xBF", T::Utf8,
                   std::nullopt},
        BinaryCase{"escape", "ab\x1b", T::Utf8, 27, 2},
        BinaryCase{"delete", "\xC3\xA9\x7f", T::Utf8, 127, 2},
        BinaryCase{"c1 control gives its number", "\xC3\xA9\xC2\x85", T::Utf8, 133, 2},
        BinaryCase{"overlong form gives its first byte", "a\xC0\xAF", T::Utf8, 0xC0, 1},
        BinaryCase{"lone surrogate", "\xED\xA0\x80", T::Utf8, 0xED, 0},
        BinaryCase{"stray continuation byte", "\xE6\x97\xA5\x97", T::Utf8, 0x97, 3},
        BinaryCase{"sequence cut short", "ab\xE6\x97", T::Utf8, 0xE6, 2}),
    [](const auto& info) { return test::testName(info.param.name); });

/// Records the questions and answers Yes.
class RecordingPrompt : public ContentWarningPrompt {
public:
    bool continuePrinting(ContentWarningKind kind, std::uint32_t code, std::string_view) override {
        asked.emplace_back(kind, code);
        return true;
    }
    std::vector<std::pair<ContentWarningKind, std::uint32_t>> asked;
};

// Views the string's bytes in place, so the text must outlive the span.
std::span<const unsigned char> bytesOf(std::string_view text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

TEST(ContentWarningsInspect, Utf8SourceIsAskedAboutItsFirstControlNotItsLetters) {
    WarningModes modes;
    test::FakeMessageHost messages;
    RecordingPrompt prompt;
    PrintPolicy policy(PresetAnswers{}, messages, &prompt);
    ContentWarnings warnings(modes, policy);
    warnings.armForSource();
    EXPECT_TRUE(
        warnings.inspect(bytesOf("/* \xC3\xA9t\xC3\xA9 \xE6\x97\xA5 */\n"), TextEncoding::Utf8));
    EXPECT_TRUE(prompt.asked.empty());
    // 0x9B is asked about as binary and the form feed as its own kind. The \x01 after them brings
    // no second question, since only the first binary character is reported.
    EXPECT_TRUE(warnings.inspect(bytesOf("x\xC2\x9B\f\x01\n"), TextEncoding::Utf8));
    using K = ContentWarningKind;
    EXPECT_EQ(prompt.asked,
              (std::vector<std::pair<K, std::uint32_t>>{{K::Binary, 0x9B}, {K::FormFeed, 12}}));
}

// Read as Windows-1252, the bytes of the UTF-8 é are two separate bytes above 127, so the first of
// them, 0xC3, is reported.
TEST(ContentWarningsInspect, WindowsSourceIsAskedAboutItsFirstByteAbove127) {
    WarningModes modes;
    test::FakeMessageHost messages;
    RecordingPrompt prompt;
    PrintPolicy policy(PresetAnswers{}, messages, &prompt);
    ContentWarnings warnings(modes, policy);
    warnings.armForSource();
    EXPECT_TRUE(warnings.inspect(bytesOf("/* \xC3\xA9 */\n"), TextEncoding::Windows1252));
    EXPECT_EQ(prompt.asked, (std::vector<std::pair<ContentWarningKind, std::uint32_t>>{
                                {ContentWarningKind::Binary, 0xC3}}));
}

}  // namespace
}  // namespace corvena
