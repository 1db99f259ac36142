/*
 * Tests LineReader, which pulls a source through fixed chunks and cuts it into lines. For each
 * line it reports the text, the count of terminator bytes that followed it, and the source bytes
 * it consumed. readAll calls next() until it returns anything but Line, then records that status
 * with the reader's final encoding and skipped count. The cases cover terminators, Ctrl-Z, form
 * feeds, NUL and the 499-character limit. They also cover automatic encoding detection, the
 * ChunkInspector hook and a random comparison with referenceLines.
 */
#include "core/engine/LineReader.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/ScanHarness.h"

namespace corvena {
namespace {

// terminators counts the CR and LF bytes that ended the line, including any the reader appends at
// the end of the source.
struct ReadLine {
    std::string text;
    int terminators;
    friend bool operator==(const ReadLine&, const ReadLine&) = default;
};

void PrintTo(const ReadLine& line, std::ostream* os) {
    *os << '"' << line.text << "\"/" << line.terminators;
}

struct ReadResult {
    std::vector<ReadLine> lines;
    LineReader::Status status;
    std::uint64_t consumed = 0;
    TextEncoding encoding = TextEncoding::Windows1252;  ///< the reader's at the end
    // Bytes skipped before the first line, such as a UTF-8 byte-order mark.
    std::size_t skipped = 0;
};

ReadResult readAll(const std::string& bytes, ChunkInspector* inspector = nullptr,
                   EncodingSetting setting = EncodingSetting::Windows1252) {
    MemorySource source(bytes);
    LineReader reader(source, inspector, setting);
    ReadResult result;
    SourceLine line;
    // The loop leaves status at the first result that is not Line: End, LineTooLong or Stopped.
    while ((result.status = reader.next(line)) == LineReader::Status::Line) {
        result.lines.push_back({std::string(line.text), line.terminators});
        result.consumed += line.consumed;
    }
    result.encoding = reader.encoding();
    result.skipped = reader.skipped();
    return result;
}

struct ReaderCase {
    const char* name;
    std::string bytes;
    std::vector<ReadLine> lines;
    LineReader::Status status = LineReader::Status::End;
};

void PrintTo(const ReaderCase& c, std::ostream* os) {
    *os << c.name;
}

class LineReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(LineReaderTest, CutsLines) {
    const ReaderCase& c = GetParam();
    ReadResult result = readAll(c.bytes);
    EXPECT_EQ(result.lines, c.lines);
    EXPECT_EQ(result.status, c.status);
}

using S = LineReader::Status;

// A run of CRs followed by LF is one line end, so CR CR LF counts 3. A source ending without LF
// gets CR LF appended, so its last line counts 2, and a final CR becomes CR CR LF. A final Ctrl-Z
// also counts as CR LF. Chunks are 500 bytes, so 499 characters and LF fit exactly, while 499
// characters and CR LF need 501 bytes and are too long.
INSTANTIATE_TEST_SUITE_P(
    Sources, LineReaderTest,
    ::testing::Values(
        ReaderCase{"lf lines", "ab\ncd\n", {{"ab", 1}, {"cd", 1}}},
        ReaderCase{"crlf lines", "ab\r\ncd\r\n", {{"ab", 2}, {"cd", 2}}},
        ReaderCase{"cr alone ends a line", "ab\rcd\n", {{"ab", 1}, {"cd", 1}}},
        ReaderCase{"cr cr lf is one line end", "ab\r\r\ncd\n", {{"ab", 3}, {"cd", 1}}},
        ReaderCase{"run of cr before text is one line end", "ab\r\r\rcd\n", {{"ab", 3}, {"cd", 1}}},
        ReaderCase{"empty lf lines print", "\n\nx\n", {{"", 1}, {"", 1}, {"x", 1}}},
        ReaderCase{"last line without terminator gets cr lf", "ab\ncd", {{"ab", 1}, {"cd", 2}}},
        ReaderCase{"final cr becomes cr cr lf", "ab\r", {{"ab", 3}}},
        ReaderCase{"final ctrl z is a line end", "ab\x1a", {{"ab", 2}}},
        ReaderCase{"ctrl z after last line adds an empty line", "ab\n\x1a", {{"ab", 1}, {"", 2}}},
        ReaderCase{"ctrl z inside text is kept",
                   "a\x1a"
                   "b\n",
                   {{"a\x1a"
                     "b",
                     1}}},
        ReaderCase{"form feeds become blanks", "\fa\fb\n", {{" a b", 1}}},
        ReaderCase{"empty source has no line", "", {}},
        ReaderCase{"nul ends the text and the rest of the line is skipped",
                   std::string("ab\0cd\nef\n", 9),
                   {{"ab", 1}, {"ef", 1}}},
        ReaderCase{
            "499 characters and lf", std::string(499, 'x') + "\n", {{std::string(499, 'x'), 1}}},
        ReaderCase{"499 characters and cr lf is too long",
                   std::string(499, 'x') + "\r\n",
                   {},
                   S::LineTooLong},
        ReaderCase{"499 characters without terminator",
                   std::string(499, 'x'),
                   {{std::string(499, 'x'), 2}}},
        ReaderCase{"500 characters without lf", std::string(500, 'x'), {}, S::LineTooLong},
        ReaderCase{"cr-only lines of 500 bytes are too long",
                   std::string(250, 'a') + "\r" + std::string(249, 'b') + "\r",
                   {},
                   S::LineTooLong},
        ReaderCase{"lines before a long line still print",
                   "ok\n" + std::string(600, 'x') + "\n",
                   {{"ok", 1}},
                   S::LineTooLong},
        ReaderCase{"line crossing a chunk boundary",
                   std::string(300, 'a') + "\n" + std::string(300, 'b') + "\n",
                   {{std::string(300, 'a'), 1}, {std::string(300, 'b'), 1}}}),
    [](const auto& info) { return test::testName(info.param.name); });

std::string repeat(std::string_view text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

const std::string kEmoji = "\xF0\x9F\x98\x80";  // 4 bytes
const std::string kSun = "\xE6\x97\xA5";        // 3 bytes
const std::string kEAcute = "\xC3\xA9";         // 2 bytes

// The same rules in characters: a UTF-8 line of 499 characters fits
// whatever their bytes, one of 500 does not, and no character is cut.
class LineReaderUtf8Test : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(LineReaderUtf8Test, CutsLinesOfCharacters) {
    const ReaderCase& c = GetParam();
    ReadResult result = readAll(c.bytes, nullptr, EncodingSetting::Utf8);
    EXPECT_EQ(result.lines, c.lines);
    EXPECT_EQ(result.status, c.status);
}

// 499 four-byte characters and LF are 1997 bytes and still fit, so in UTF-8 the limit is on
// characters. Each invalid byte counts as one character, and a sequence cut off by the end of the
// source is kept as its bytes.
INSTANTIATE_TEST_SUITE_P(
    Sources, LineReaderUtf8Test,
    ::testing::Values(
        ReaderCase{"499 four-byte characters and lf",
                   repeat(kEmoji, 499) + "\n",
                   {{repeat(kEmoji, 499), 1}}},
        ReaderCase{"500 four-byte characters and lf are too long",
                   "ok\n" + repeat(kEmoji, 500) + "\n",
                   {{"ok", 1}},
                   S::LineTooLong},
        ReaderCase{"500 two-byte characters without lf", repeat(kEAcute, 500), {}, S::LineTooLong},
        ReaderCase{"499 two-byte characters without terminator",
                   repeat(kEAcute, 499),
                   {{repeat(kEAcute, 499), 2}}},
        ReaderCase{"lines of three-byte characters cross chunks whole",
                   repeat(repeat(kSun, 120) + "\r\n", 9),
                   std::vector<ReadLine>(9, ReadLine{repeat(kSun, 120), 2})},
        ReaderCase{"each invalid byte is a character",
                   std::string(499, '\xFF') + "\n" + std::string(500, '\x80'),
                   {{std::string(499, '\xFF'), 1}},
                   S::LineTooLong},
        ReaderCase{"a sequence cut by the end of the source is kept",
                   "ab" + kSun.substr(0, 2),
                   {{"ab" + kSun.substr(0, 2), 2}}},
        ReaderCase{"a bare byte-order mark is no line", "\xEF\xBB\xBF", {}},
        ReaderCase{"a byte-order mark later is a character",
                   "a\n\xEF\xBB\xBF\n",
                   {{"a", 1}, {"\xEF\xBB\xBF", 1}}}),
    [](const auto& info) { return test::testName(info.param.name); });

// 300 é are 600 bytes, so with the LF the line is 601 bytes: too long counted as bytes, but only
// 300 characters in UTF-8, where all 601 bytes are consumed.
TEST(LineReaderUtf8, WindowsTextCountsBytesWhereUtf8CountsCharacters) {
    const std::string line = repeat(kEAcute, 300) + "\n";  // 300 characters, 601 bytes
    EXPECT_EQ(readAll(line, nullptr, EncodingSetting::Windows1252).status, S::LineTooLong);
    const ReadResult utf8 = readAll(line, nullptr, EncodingSetting::Utf8);
    EXPECT_EQ(utf8.status, S::End);
    EXPECT_EQ(utf8.consumed, line.size());
}

TEST(LineReaderUtf8, StartsAfterAByteOrderMark) {
    for (const EncodingSetting setting : {EncodingSetting::Utf8, EncodingSetting::Auto}) {
        // consumed is 2 for é, 2 for CR LF, 1 for b and 1 for LF, 6 in all, while the 3 mark bytes
        // are counted as skipped.
        const ReadResult result = readAll("\xEF\xBB\xBF" + kEAcute + "\r\nb\n", nullptr, setting);
        EXPECT_EQ(result.lines, (std::vector<ReadLine>{{kEAcute, 2}, {"b", 1}}));
        EXPECT_EQ(result.consumed, 6u);  // the mark is not a line's
        EXPECT_EQ(result.skipped, 3u);
    }
    // Read byte for byte, the mark is text.
    const ReadResult bytes = readAll("\xEF\xBB\xBF" + kEAcute + "\r\n");
    EXPECT_EQ(bytes.lines, (std::vector<ReadLine>{{"\xEF\xBB\xBF" + kEAcute, 2}}));
    EXPECT_EQ(bytes.skipped, 0u);
}

TEST(LineReaderUtf8, LongSourceComesBackWholeAndInOrder) {
    // Lines of every length from 0 to 499 characters, mixed widths, so that
    // chunk ends fall everywhere.
    std::string bytes;
    std::vector<ReadLine> expected;
    const std::string pieces[] = {"a", kEAcute, kSun, kEmoji};
    // Lengths step by 7 from 0 to 497, giving 72 lines. The piece index shifts with the length, so
    // each line starts on a different byte width.
    for (std::size_t length = 0; length < 500; length += 7) {
        std::string text;
        for (std::size_t k = 0; k < length; ++k) {
            text += pieces[(k + length) % 4];
        }
        bytes += text + "\n";
        expected.push_back({text, 1});
    }
    for (const EncodingSetting setting : {EncodingSetting::Utf8, EncodingSetting::Auto}) {
        const ReadResult result = readAll(bytes, nullptr, setting);
        EXPECT_EQ(result.status, S::End);
        EXPECT_EQ(result.lines, expected);
        EXPECT_EQ(result.consumed, bytes.size());
        EXPECT_EQ(result.encoding, TextEncoding::Utf8);
    }
}

/// Records what it sees with the encoding of each chunk.
class EncodingInspector : public ChunkInspector {
public:
    // Keeps a copy of every chunk and returns true, so reading never stops.
    bool inspect(std::span<const unsigned char> bytes, TextEncoding encoding) override {
        chunks.emplace_back(std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            encoding);
        return true;
    }
    std::vector<std::pair<std::string, TextEncoding>> chunks;
};

std::string asciiLines(std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        text += "int line_" + std::to_string(i) + ";\n";
    }
    return text;
}

TEST(LineReaderAuto, AsciiLinesReadAsBytesUntilTheFirstCharacterBeyond) {
    // A UTF-8 line of 300 characters (600 bytes) after 2 KB of ASCII: as
    // Windows-1252 it would be too long, as UTF-8 it is not.
    const std::string ascii = asciiLines(150);
    // The 150 ASCII lines come to 1990 bytes: ten of 12, ninety of 13 and fifty of 14.
    const std::string text = ascii + repeat(kEAcute, 300) + "\n" + "end\n";
    EncodingInspector inspector;
    const ReadResult result = readAll(text, &inspector, EncodingSetting::Auto);
    EXPECT_EQ(result.status, S::End);
    EXPECT_EQ(result.encoding, TextEncoding::Utf8);
    ASSERT_EQ(result.lines.size(), 152u);
    EXPECT_EQ(result.lines[150], (ReadLine{repeat(kEAcute, 300), 1}));
    EXPECT_EQ(result.consumed, text.size());
    // Chunks read before the letters were inspected as bytes, the rest as
    // UTF-8 (from the first whose 500 bytes reach a letter), and together they
    // are the source once.
    std::string seen;
    ASSERT_GE(inspector.chunks.size(), 2u);
    for (const auto& [chunk, encoding] : inspector.chunks) {
        // A chunk is expected as UTF-8 once its start plus kChunkSize passes the end of the ASCII
        // part, that is, once the chunk could reach a letter. Every earlier chunk is inspected as
        // Windows-1252.
        EXPECT_EQ(encoding, seen.size() + LineReader::kChunkSize > ascii.size()
                                ? TextEncoding::Utf8
                                : TextEncoding::Windows1252)
            << "chunk at " << seen.size();
        seen += chunk;
    }
    // Joined together, the chunks equal the source, so no byte was inspected twice or skipped
    // across the switch of encoding.
    EXPECT_EQ(seen, text);
    EXPECT_EQ(inspector.chunks.front().second, TextEncoding::Windows1252);
}

TEST(LineReaderAuto, InvalidUtf8AfterwardsKeepsTheWholeSourceBytes) {
    // The é is valid UTF-8 but the later \xFF is not, so the reader ends as Windows-1252 and still
    // returns the é line as its two bytes.
    const std::string text = asciiLines(150) + kEAcute + "\n" + repeat("x", 100) + "\xFF\n";
    const ReadResult result = readAll(text, nullptr, EncodingSetting::Auto);
    EXPECT_EQ(result.status, S::End);
    EXPECT_EQ(result.encoding, TextEncoding::Windows1252);
    EXPECT_EQ(result.lines[150], (ReadLine{kEAcute, 1}));
    EXPECT_EQ(result.consumed, text.size());
    // Bytes count: the same 300 letters are too long.
    EXPECT_EQ(
        readAll(asciiLines(10) + repeat(kEAcute, 300) + "\xFF\n", nullptr, EncodingSetting::Auto)
            .status,
        S::LineTooLong);
}

TEST(LineReaderAuto, AsciiSourceStaysWindows1252) {
    // 500 ASCII lines hold no byte beyond 127, so Auto never leaves Windows-1252.
    const ReadResult result = readAll(asciiLines(500), nullptr, EncodingSetting::Auto);
    EXPECT_EQ(result.status, S::End);
    EXPECT_EQ(result.encoding, TextEncoding::Windows1252);
    EXPECT_EQ(result.lines.size(), 500u);
}

TEST(LineReaderSizes, SourceOfExactlyOneFullChunkEndsWithoutExtraLine) {
    // 499 x and an LF are exactly one full chunk. The empty read after it ends the source without
    // an appended CR LF making an extra line.
    ReadResult result = readAll(std::string(499, 'x') + "\n");
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_EQ(result.status, S::End);
    EXPECT_EQ(result.consumed, 500u);
}

TEST(LineReaderSizes, ConsumedCountsTerminatorsAndAppendedBytes) {
    EXPECT_EQ(readAll("ab\r\ncd").consumed, 8u);  // 6 bytes read, CR LF appended
    // The NUL cuts the text to "ab", but the skipped "cd" and the LF still count, so all 6 bytes
    // are consumed.
    EXPECT_EQ(readAll(std::string("ab\0cd\n", 6)).consumed, 6u);
}

/// Sees every byte once, in order, and can stop at a given byte.
class RecordingInspector : public ChunkInspector {
public:
    // Returns false at the first byte equal to stopAt, after recording it. The default -1 matches
    // no byte, since each byte is 0 to 255.
    bool inspect(std::span<const unsigned char> bytes, TextEncoding) override {
        ++chunks;
        for (unsigned char b : bytes) {
            seen += static_cast<char>(b);
            if (b == stopAt) {
                return false;
            }
        }
        return true;
    }
    std::string seen;
    int chunks = 0;
    int stopAt = -1;
};

TEST(LineReaderInspector, SeesEveryByteOnceAsRead) {
    std::string bytes;
    for (int i = 0; i < 120; ++i) {
        // Every third line ends in CR LF and the rest in LF, with a form feed inside each, so the
        // source spans several chunks.
        bytes += "line\f" + std::to_string(i) + (i % 3 == 0 ? "\r\n" : "\n");
    }
    bytes += "last\x1a";
    RecordingInspector inspector;
    ReadResult result = readAll(bytes, &inspector);
    EXPECT_EQ(result.status, S::End);
    // The inspector sees the raw bytes, form feeds and the final Ctrl-Z included, while the first
    // line's text already has its form feed turned into a blank.
    EXPECT_EQ(inspector.seen, bytes);
    EXPECT_GT(inspector.chunks, 1);
    EXPECT_EQ(result.lines[0].text, "line 0");
}

TEST(LineReaderInspector, StopBeforeAnyLineOfTheChunk) {
    RecordingInspector inspector;
    inspector.stopAt = 0xE9;
    // The whole source is one short chunk. Stopping at the é on its second line withholds even the
    // first line, which comes before it.
    ReadResult result = readAll("first\nsecond \xE9\nthird\n", &inspector);
    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(result.status, S::Stopped);
}

// The line cutting written out the long way, position by position, with the
// terminator count stored at each line's start (sources without NUL bytes).
std::vector<ReadLine> referenceLines(const std::string& bytes, S& status) {
    std::vector<ReadLine> lines;
    std::size_t offset = 0;
    status = S::End;
    while (true) {
        std::string chunk = bytes.substr(offset, 500);
        std::size_t n = chunk.size();
        const bool last = n < 500;
        if (last) {
            // An empty last piece means the source ended exactly at a cut, so no extra line is
            // made.
            if (n == 0) {
                return lines;
            }
            // A final Ctrl-Z becomes CR and gets an LF, so it counts 2. Any other final byte
            // except LF gets CR LF appended, so a final CR ends as CR CR LF and counts 3.
            if (chunk[n - 1] == 26) {
                chunk[n - 1] = '\r';
                chunk += '\n';
            } else if (chunk[n - 1] != '\n') {
                chunk += "\r\n";
            }
            n = chunk.size();
        } else {
            // A full chunk is cut after its last LF, and offset moves only that far, so the
            // remainder is read again at the head of the next chunk. A full chunk with no LF is a
            // line too long.
            std::size_t p = chunk.rfind('\n');
            if (p == std::string::npos) {
                status = S::LineTooLong;
                return lines;
            }
            n = p + 1;
            offset += n;
        }
        // count[s] will hold the terminator count of the line that starts at s; t counts the CR
        // and LF bytes seen since that line's text ended.
        std::vector<int> count(n, 0);
        int t = 0;
        bool cr = false;
        std::size_t s = 0;
        for (std::size_t i = 0; i < n; ++i) {
            count[i] = 0;
            // Terminators are overwritten with NUL so that each line's text can be read below as a
            // C string.
            if (chunk[i] == '\n') {
                chunk[i] = 0;
                ++t;
                count[s] = t;
                t = 0;
                cr = false;
                s = i + 1;
            } else if (chunk[i] == '\r') {
                chunk[i] = 0;
                ++t;
                cr = true;
            } else {
                // Text after a run of CRs with no LF starts a new line, and those CRs become the
                // previous line's terminators.
                if (cr) {
                    count[s] = t;
                    t = 0;
                    s = i;
                    cr = false;
                }
                if (chunk[i] == 12) {
                    chunk[i] = ' ';
                }
            }
        }
        // Each line is its text up to the first NUL plus count[at] terminator bytes, so the source
        // must hold no NUL of its own.
        for (std::size_t at = 0; at < n;) {
            std::string text(chunk.c_str() + at);
            lines.push_back({text, count[at]});
            at += text.size() + static_cast<std::size_t>(count[at]);
        }
        if (last) {
            return lines;
        }
    }
}

TEST(LineReaderReference, RandomSourcesMatchTheLongWay) {
    std::mt19937 random(20261212);
    const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\f', '\t', 26};
    for (int round = 0; round < 400; ++round) {
        const std::size_t size = random() % 3000;
        // Every fourth round draws from 40 picks, 32 of which are 'x', giving long runs without LF
        // that reach the too-long path.
        const bool longLines = round % 4 == 0;
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i) {
            std::size_t pick = random() % (longLines ? 40 : 8);
            // The alphabet has tabs, form feeds, CRs and Ctrl-Z but no NUL, which referenceLines
            // does not model.
            bytes += pick < 8 ? alphabet[pick] : 'x';
        }
        S expectedStatus;
        std::vector<ReadLine> expected = referenceLines(bytes, expectedStatus);
        ReadResult result = readAll(bytes);
        ASSERT_EQ(result.status, expectedStatus) << "round " << round;
        ASSERT_EQ(result.lines, expected) << "round " << round;
    }
}

}  // namespace
}  // namespace corvena
