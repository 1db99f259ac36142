/*
 * Checks chooseSourceReading, which picks the text encoding for a ByteSource from an
 * EncodingSetting and reports how many leading bytes to pass over. Under Auto, plain ASCII or
 * empty input stays Windows1252. Valid multi-byte sequences or the byte order mark give Utf8, and
 * any invalid or cut-off sequence gives Windows1252. After the call the source must sit right
 * after the skipped bytes, which the main test checks by reading the next four bytes. A failing
 * read yields no reading, except under the Windows1252 setting.
 */
#include "core/engine/SourceReading.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TestNames.h"

namespace corvena {
namespace {

// Cases expect skipped to be 3 when this mark is passed over, and 0 under the Windows1252 setting,
// where the mark stays part of the text.
const std::string kBom = "\xEF\xBB\xBF";

struct ReadingCase {
    const char* name;
    EncodingSetting setting;
    std::string bytes;
    TextEncoding encoding;
    // Defaults to 0, so only cases that start with the mark need to give it.
    std::size_t skipped = 0;
};

void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << c.name;
}

class SourceReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(SourceReadingTest, ChoosesTheEncodingAndLeavesTheSourceAtItsText) {
    const ReadingCase& c = GetParam();
    MemorySource source(c.bytes);
    const std::optional<SourceReading> reading = chooseSourceReading(source, c.setting);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(*reading, (SourceReading{c.encoding, c.skipped}));
    // The next read starts right after what was passed over.
    std::string next(4, '\0');
    // value_or(0) turns a failed read into an empty comparison. For "byte order mark alone",
    // skipped is 3, so the read gets 0 bytes, matching bytes.substr(3, 4), which is empty.
    const std::size_t got = source.read(next).value_or(0);
    EXPECT_EQ(next.substr(0, got), c.bytes.substr(c.skipped, 4));
}

using E = EncodingSetting;
using T = TextEncoding;

// Only the tail differs between the two big cases, so Auto must check all the input and not judge
// from a prefix: an invalid tail gives Windows1252, a valid tail gives Utf8.
std::string bigValidThen(const std::string& tail) {
    // Past 10 MB of valid UTF-8 (many 64 KB pieces, sequences across them).
    std::string bytes;
    // Reserving past the loop's 10'000'000 limit plus one line avoids repeated reallocation while
    // the string grows.
    bytes.reserve(10'500'000);
    while (bytes.size() < 10'000'000) {
        bytes += "int x; /* caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC */\n";
    }
    return bytes + tail;
}

INSTANTIATE_TEST_SUITE_P(
    Sources, SourceReadingTest,
    ::testing::Values(
        ReadingCase{"ascii stays windows 1252", E::Auto, "int x;\n", T::Windows1252},
        ReadingCase{"empty stays windows 1252", E::Auto, "", T::Windows1252},
        ReadingCase{"utf8 letters make utf8", E::Auto, "/* caf\xC3\xA9 */\n", T::Utf8},
        ReadingCase{"byte order mark is passed over", E::Auto, kBom + "/* \xC3\xA9 */\n", T::Utf8,
                    3},
        ReadingCase{"byte order mark alone", E::Auto, kBom, T::Utf8, 3},
        ReadingCase{"windows 1252 letter", E::Auto, "/* caf\xE9 */\n", T::Windows1252},
        ReadingCase{"overlong form is no utf8", E::Auto, "a\xC0\xAF\n", T::Windows1252},
        ReadingCase{"lone surrogate is no utf8", E::Auto, "a\xED\xA0\x80\n", T::Windows1252},
        ReadingCase{"sequence cut by the end", E::Auto, "a\xE6\x97", T::Windows1252},
        ReadingCase{"invalid after ten megabytes", E::Auto, bigValidThen("\xFF\n"), T::Windows1252},
        ReadingCase{"valid for ten megabytes", E::Auto, bigValidThen("\xC3\xA9\n"), T::Utf8},
        ReadingCase{"utf8 setting reads any bytes as utf8", E::Utf8, "caf\xE9\n", T::Utf8},
        ReadingCase{"utf8 setting passes over the mark", E::Utf8, kBom + "x", T::Utf8, 3},
        ReadingCase{"windows setting keeps the mark as text", E::Windows1252,
                    kBom + "caf\xC3\xA9\n", T::Windows1252}),
    [](const auto& info) { return test::testName(info.param.name); });

// Every read fails while seek succeeds, so only the read path can make chooseSourceReading fail.
class FailingSource : public ByteSource {
public:
    std::optional<std::size_t> read(std::span<char>) override { return std::nullopt; }
    bool seek(std::uint64_t) override { return true; }
};

TEST(SourceReading, ReadFailureGivesNone) {
    FailingSource source;
    EXPECT_FALSE(chooseSourceReading(source, EncodingSetting::Auto).has_value());
    EXPECT_FALSE(chooseSourceReading(source, EncodingSetting::Utf8).has_value());
    // Windows-1252 reads nothing, so it cannot fail.
    EXPECT_EQ(chooseSourceReading(source, EncodingSetting::Windows1252), SourceReading{});
}

}  // namespace
}  // namespace corvena
