/*
 * Checks PdfWriter by writing small documents into a collecting sink. The bytes are checked
 * directly, and command-line PDF tools are also run on a saved copy. Fonts are read from TrueType
 * files once and cached. CharacterMap reads each file's format 4 cmap, so the glyph numbers drawn
 * match the characters the text claims, and placed turns text into glyph placements at fixed
 * advances. readCrossReference parses either a classic table or an uncompressed cross-reference
 * stream, checking its form as it goes. The tests cover validity, glyph positions, text
 * extraction, determinism, sink and number failures, finish rules, and object offsets when the
 * file counts from a large first offset.
 */
#include "devices/pdf/PdfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "devices/pdf/TrueTypeFontTables.h"
#include "support/Process.h"

namespace corvena {
namespace {

// Device units per inch; page sizes are in points. A device coordinate times 72 / 600 gives
// points, and the position test converts back with kDpi / 72.
constexpr int kDpi = 600;
constexpr double kPageWidth = 612;  // Letter, in points
constexpr double kPageHeight = 792;

std::shared_ptr<const TrueTypeFont> loadFont(const std::string& file) {
    // The cache is keyed by file name. A failed load leaves a null entry, and since the check is
    // `!font`, the next call for that file tries again.
    static std::map<std::string, std::shared_ptr<const TrueTypeFont>> loaded;
    auto& font = loaded[file];
    if (!font) {
        const std::string bytes = test::readFile("/usr/share/fonts/truetype/liberation2/" + file);
        const auto tables = test::readFontTables(bytes);
        EXPECT_TRUE(tables.has_value()) << file;
        if (tables) {
            auto read = TrueTypeFont::read(test::tableReader(*tables));
            EXPECT_TRUE(read.has_value()) << file;
            if (read) {
                font = std::make_shared<const TrueTypeFont>(std::move(*read));
            }
        }
    }
    return font;
}

/// Liberation Mono at 83 device units; the glyphs are placed with the
/// program's 50-unit advances (the font's own would be 49.8).
std::shared_ptr<PdfFont> monoFont(bool bold) {
    // Each call makes a new PdfFont, but the loaded font program behind it is shared through the
    // cache.
    auto font = std::make_shared<PdfFont>();
    font->program = loadFont(bold ? "LiberationMono-Bold.ttf" : "LiberationMono-Regular.ttf");
    font->name = bold ? "Liberation Mono-Bold" : "Liberation Mono-Regular";
    font->size = 83;
    font->bold = bold;
    return font;
}

/// The font file's own glyph numbers for characters of the Basic
/// Multilingual Plane (its format 4 character map), so that what is drawn
/// is what the text says.
class CharacterMap {
public:
    explicit CharacterMap(const std::string& file) {
        const std::string bytes = test::readFile("/usr/share/fonts/truetype/liberation2/" + file);
        const auto tables = test::readFontTables(bytes);
        EXPECT_TRUE(tables.has_value()) << file;
        if (tables) {
            // The encoding record count is at byte 2 of the table. Each 8-byte record from byte 4
            // holds a platform, an encoding and a 4-byte subtable offset. A later matching record
            // overrides an earlier one.
            m_cmap = tables->at("cmap");
        }
        // The format 4 subtable for Unicode BMP (platform 3, encoding 1).
        const std::size_t count = m_cmap.empty() ? 0 : test::bigEndian(m_cmap, 2, 2);
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t entry = 4 + 8 * k;
            if (test::bigEndian(m_cmap, entry, 2) == 3 &&
                test::bigEndian(m_cmap, entry + 2, 2) == 1) {
                m_subtable = test::bigEndian(m_cmap, entry + 4, 4);
            }
        }
        EXPECT_NE(m_subtable, 0u) << file;
        // When no subtable was found, 4 stands in for the format, so only the check above fails
        // and nothing is read at offset 0.
        EXPECT_EQ(m_subtable == 0 ? 4u : test::bigEndian(m_cmap, m_subtable, 2), 4u) << file;
    }

    /// 0 for a character the font lacks.
    std::uint16_t glyph(char32_t code) const {
        // A format 4 table only covers codes up to 0xFFFF; anything beyond counts as missing.
        if (m_subtable == 0 || code > 0xFFFF) {
            return 0;
        }
        // The segment count is stored doubled at byte 6. The end codes start at byte 14, and a
        // 2-byte pad separates them from the start codes. The delta and range-offset arrays
        // follow, each two bytes per segment.
        const std::size_t segments = test::bigEndian(m_cmap, m_subtable + 6, 2) / 2;
        const std::size_t ends = m_subtable + 14;
        const std::size_t starts = ends + 2 * segments + 2;
        const std::size_t deltas = starts + 2 * segments;
        const std::size_t rangeOffsets = deltas + 2 * segments;
        for (std::size_t s = 0; s < segments; ++s) {
            const auto end = test::bigEndian(m_cmap, ends + 2 * s, 2);
            const auto start = test::bigEndian(m_cmap, starts + 2 * s, 2);
            // Every segment is scanned in turn, and those not holding the code are skipped.
            if (code > end || code < start) {
                continue;
            }
            const auto delta = test::bigEndian(m_cmap, deltas + 2 * s, 2);
            const auto rangeOffset = test::bigEndian(m_cmap, rangeOffsets + 2 * s, 2);
            if (rangeOffset == 0) {
                // Without a range offset, the glyph is the code plus the delta, modulo 65536. For
                // example, a delta of 65507 with code 65 gives (65 + 65507) & 0xFFFF = 36.
                return static_cast<std::uint16_t>((code + delta) & 0xFFFF);
            }
            // A range offset counts bytes from its own entry into the glyph array, two bytes per
            // code past the segment start. A 0 found there means the glyph is missing; otherwise
            // the delta is added to it.
            const std::size_t at = rangeOffsets + 2 * s + rangeOffset + 2 * (code - start);
            const unsigned glyph = test::bigEndian(m_cmap, at, 2);
            return static_cast<std::uint16_t>(glyph == 0 ? 0 : (glyph + delta) & 0xFFFF);
        }
        return 0;
    }

private:
    std::string m_cmap;
    std::size_t m_subtable = 0;
};

const CharacterMap& regularMap() {
    // Each map is parsed once, on first use, and then kept for the whole run.
    static const CharacterMap map("LiberationMono-Regular.ttf");
    return map;
}

const CharacterMap& boldMap() {
    static const CharacterMap map("LiberationMono-Bold.ttf");
    return map;
}

/// The glyphs of the text at `advance` apart from x, blanks left out.
std::vector<PdfGlyphPlacement> placed(std::u32string_view text, int x, int advance = 50,
                                      const CharacterMap& map = regularMap()) {
    // A blank moves x on by one advance but yields no glyph. For example, "a  b" at 1000 places a
    // at 1000 and b at 1150. The third field of every placement here is 50.
    std::vector<PdfGlyphPlacement> glyphs;
    for (const char32_t c : text) {
        if (c != U' ') {
            glyphs.push_back({map.glyph(c), x, 50, c});
        }
        x += advance;
    }
    return glyphs;
}

std::vector<PdfGlyphPlacement> placedBold(std::u32string_view text, int x) {
    return placed(text, x, 50, boldMap());
}

/// A sink that keeps every byte.
PdfSink collect(std::string& bytes) {
    // The sink never reports failure. The lambda holds a reference, so `bytes` must outlive the
    // writer using it.
    return [&bytes](std::string_view more) {
        bytes.append(more);
        return true;
    };
}

/// The number after a key in a dictionary's text, as in "/Size 12".
std::uint64_t numberAfter(std::string_view text, std::string_view key) {
    // Up to 24 characters after the key are parsed by stoull, which stops at the first non-digit.
    // A missing key records a test failure and returns 0.
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) {
        ADD_FAILURE() << "no " << key << " in " << text;
        return 0;
    }
    return std::stoull(std::string(text.substr(at + key.size(), 24)));
}

/// What a file's cross-reference section says.
struct CrossReference {
    // True when startxref points at a cross-reference stream rather than a classic table.
    bool stream = false;
    /// The bytes of each offset in a stream's entries.
    std::uint64_t width = 0;
    std::uint64_t start = 0;  ///< where startxref points
    /// By object number; 0 is the head of the free list.
    std::vector<std::uint64_t> offsets;
    /// The trailer, or the stream's dictionary.
    std::string dictionary;
};

/// Reads the table or stream the file ends in, checking its form on the
/// way. firstOffset is the offset the file's first byte counts as.
CrossReference readCrossReference(const std::string& bytes, std::uint64_t firstOffset) {
    CrossReference xref;
    // The last startxref is used. Its number and then "\n%%EOF\n" must end the file.
    const std::size_t tail = bytes.rfind("startxref\n");
    if (tail == std::string::npos) {
        ADD_FAILURE() << "no startxref";
        return xref;
    }
    xref.start = std::stoull(bytes.substr(tail + 10));
    EXPECT_EQ(bytes.substr(bytes.find('\n', tail + 10)), "\n%%EOF\n");
    // start counts from firstOffset, so it must be at least that and must land before the
    // startxref keyword itself.
    if (xref.start < firstOffset || xref.start - firstOffset >= tail) {
        ADD_FAILURE() << "startxref " << xref.start << " is outside the file";
        return xref;
    }
    const std::size_t at = static_cast<std::size_t>(xref.start - firstOffset);
    // A classic table's rows are each exactly 20 bytes. Row 0 is the free-list head with
    // generation 65535. Every other row is a ten-digit offset followed by " 00000 n \n".
    if (bytes.compare(at, 7, "xref\n0 ") == 0) {
        const std::size_t rows = bytes.find('\n', at + 7) + 1;
        const std::size_t count = std::stoull(bytes.substr(at + 7));
        EXPECT_EQ(bytes.substr(rows, 20), "0000000000 65535 f \n");
        xref.offsets.push_back(0);
        for (std::size_t number = 1; number < count; ++number) {
            const std::string row = bytes.substr(rows + 20 * number, 20);
            EXPECT_TRUE(std::all_of(row.begin(), row.begin() + 10, [](char c) {
                return c >= '0' && c <= '9';
            })) << row;
            EXPECT_EQ(row.substr(10), " 00000 n \n") << row;
            xref.offsets.push_back(std::stoull(row.substr(0, 10)));
        }
        // The trailer starts right after the last row, and its text runs up to startxref.
        const std::size_t trailer = rows + 20 * count;
        EXPECT_EQ(bytes.compare(trailer, 10, "trailer\n<<"), 0);
        xref.dictionary = bytes.substr(trailer, tail - trailer);
        return xref;
    }
    xref.stream = true;
    // The stream's dictionary ends in ">>\nstream\n", 10 bytes, after which the data starts. It
    // must have no /Filter, so the rows can be read as raw bytes.
    const std::size_t dictionaryEnd = bytes.find(">>\nstream\n", at);
    if (dictionaryEnd == std::string::npos) {
        ADD_FAILURE() << "startxref points at neither a table nor a stream";
        return xref;
    }
    const std::size_t data = dictionaryEnd + 10;
    xref.dictionary = bytes.substr(at, data - at);
    EXPECT_NE(xref.dictionary.find("/Type/XRef"), std::string::npos) << xref.dictionary;
    EXPECT_EQ(xref.dictionary.find("/Filter"), std::string::npos) << xref.dictionary;
    // The /W array [1 width 2] means a type byte, a width-byte offset and a 2-byte generation.
    // Each entry is therefore width + 3 bytes; with width 5 and /Size 8, /Length must be 64.
    xref.width = numberAfter(xref.dictionary, "/W[1 ");
    EXPECT_NE(xref.dictionary.find("/W[1 " + std::to_string(xref.width) + " 2]"), std::string::npos)
        << xref.dictionary;
    const std::uint64_t count = numberAfter(xref.dictionary, "/Size ");
    const std::uint64_t length = numberAfter(xref.dictionary, "/Length ");
    EXPECT_EQ(length, count * (xref.width + 3));
    EXPECT_EQ(bytes.substr(data + length), "\nendstream\nendobj\n" + bytes.substr(tail));
    // The entries are not read when the width or length is off. This avoids reading past the data,
    // and a width over 8 would overflow the 64-bit offset.
    if (xref.width == 0 || xref.width > 8 || length != count * (xref.width + 3)) {
        return xref;
    }
    for (std::size_t entry = 0; entry < count; ++entry) {
        const std::size_t row = data + entry * (xref.width + 3);
        const std::uint32_t type = test::bigEndian(bytes, row, 1);
        std::uint64_t offset = 0;
        for (std::size_t k = 0; k < xref.width; ++k) {
            // The offset is read big-endian, one byte at a time.
            offset = offset << 8 | static_cast<unsigned char>(bytes[row + 1 + k]);
        }
        const std::uint32_t generation = test::bigEndian(bytes, row + 1 + xref.width, 2);
        // Entry 0 must be the free entry (type 0, generation 0xFFFF); every other entry must be in
        // use (type 1, generation 0).
        EXPECT_EQ(type, entry == 0 ? 0u : 1u) << "entry " << entry;
        EXPECT_EQ(generation, entry == 0 ? 0xFFFFu : 0u) << "entry " << entry;
        xref.offsets.push_back(entry == 0 ? 0 : offset);
    }
    return xref;
}

/// A field of pdfinfo's report, without the blanks that align it.
std::string infoField(const std::string& report, const std::string& name) {
    for (const std::string& line : test::splitLines(report)) {
        // A field is matched by its line starting with "name:". An absent field yields "(no
        // name)", so the comparison fails with a readable value.
        if (line.rfind(name + ":", 0) == 0) {
            const std::size_t value = line.find_first_not_of(' ', name.size() + 1);
            return value == std::string::npos ? std::string() : line.substr(value);
        }
    }
    return "(no " + name + ")";
}

class PdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_regular = monoFont(false);
        m_bold = monoFont(true);
    }

    // The creation date and resolution are fixed, which keeps two runs byte-identical. The title
    // has non-ASCII letters, to check they survive into the file.
    PdfDocumentInfo info() const {
        PdfDocumentInfo info;
        info.title = u"MAIN.C \u00e9t\u00e9";
        info.creator = "Corvena";
        info.creationDate = "D:20261212101500Z";
        info.resolution = kDpi;
        return info;
    }

    /// A two-page document: code and a comment on the first page, a rule and
    /// a word on the second.
    std::string twoPages(const PdfSink& sink, bool* finished = nullptr) {
        std::string bytes;
        // With an empty sink, the bytes are collected locally and returned. With a given sink, the
        // returned string stays empty.
        PdfWriter writer(sink ? sink : collect(bytes), info());
        writer.beginPage(kPageWidth, kPageHeight);
        writer.showGlyphs(m_regular, 600, placed(U"int main(void)", 600));
        writer.showGlyphs(m_bold, 700, placedBold(U"/* says hello */", 600));
        writer.endPage();
        writer.beginPage(kPageWidth, kPageHeight);
        writer.line(600, 500.5, 4500, 500.5);
        writer.showGlyphs(m_regular, 600, placed(U"return 0;", 600));
        // The second page is never ended by this code; finish() is left to close it. When a flag
        // is given, it receives finish()'s result.
        const bool ok = writer.finish();
        if (finished != nullptr) {
            *finished = ok;
        }
        return bytes;
    }

    /// One page of text, as the file's bytes; firstOffset as the writer takes it.
    std::string onePage(std::uint64_t firstOffset) {
        std::string bytes;
        // The writer counts its first byte as firstOffset, so every offset it writes is shifted by
        // that amount.
        PdfWriter writer(collect(bytes), info(), firstOffset);
        writer.beginPage(kPageWidth, kPageHeight);
        writer.showGlyphs(m_regular, 600, placed(U"int main(void)", 600));
        EXPECT_TRUE(writer.finish());
        return bytes;
    }

    // Every call writes the same out.pdf, replacing the previous one.
    std::string saved(const std::string& bytes) { return m_dir.write("out.pdf", bytes); }

    test::TempDir m_dir;
    std::shared_ptr<PdfFont> m_regular;
    std::shared_ptr<PdfFont> m_bold;
};

TEST_F(PdfWriterTest, DocumentIsValidWithEmbeddedSubsetsAndItsText) {
    const std::string pdf = saved(twoPages({}));

    const auto check = test::runTool({"qpdf", "--check", pdf});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;

    const auto fonts = test::runTool({"pdffonts", pdf});
    ASSERT_EQ(fonts.exitStatus, 0) << fonts.err;
    const auto rows = test::splitLines(fonts.out);
    // Both fonts must be embedded, subset CID TrueType with Identity-H encoding. The "+" before
    // each font's name is the subset tag's end.
    ASSERT_EQ(rows.size(), 4u) << fonts.out;  // two heading lines, two fonts
    for (std::size_t row = 2; row < rows.size(); ++row) {
        EXPECT_NE(rows[row].find("CID TrueType"), std::string::npos) << rows[row];
        EXPECT_NE(rows[row].find("Identity-H       yes yes yes"), std::string::npos) << rows[row];
    }
    EXPECT_NE(rows[2].find("+LiberationMono-Regular"), std::string::npos) << rows[2];
    EXPECT_NE(rows[3].find("+LiberationMono-Bold"), std::string::npos) << rows[3];

    const auto text = test::runTool({"pdftotext", "-layout", pdf, "-"});
    ASSERT_EQ(text.exitStatus, 0) << text.err;
    EXPECT_NE(text.out.find("int main(void)"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("/* says hello */"), std::string::npos) << text.out;
    // pdftotext puts a form feed before the second page's text.
    EXPECT_NE(text.out.find("\freturn 0;"), std::string::npos) << text.out;

    const auto info = test::runTool({"pdfinfo", pdf});
    EXPECT_EQ(infoField(info.out, "Title"), "MAIN.C \u00e9t\u00e9");
    EXPECT_EQ(infoField(info.out, "Pages"), "2");
    EXPECT_EQ(infoField(info.out, "Page size"), "612 x 792 pts (letter)");
    EXPECT_EQ(infoField(info.out, "CreationDate"), "Sat Dec 12 10:15:00 2026 UTC");
}

TEST_F(PdfWriterTest, GlyphsSitAtTheGivenDevicePositions) {
    // Left-out blanks, a glyph moved by an advance of its own, and a second
    // run further down: every glyph must land where it was placed.
    std::string bytes;
    PdfWriter writer(collect(bytes), info());
    writer.beginPage(kPageWidth, kPageHeight);
    // The two blanks skip two advances, putting b at 1000 + 3 * 50 = 1150. c is placed directly at
    // 1437, off the 50-unit grid. The two d's, one advance apart, are read as a single word at
    // 333.
    std::vector<PdfGlyphPlacement> glyphs = placed(U"a  b", 1000);
    glyphs.push_back({regularMap().glyph(U'c'), 1437, 50, U'c'});
    writer.showGlyphs(m_regular, 2000, glyphs);
    writer.showGlyphs(m_bold, 3000, placedBold(U"dd", 333));
    ASSERT_TRUE(writer.finish());

    const auto boxes = test::runTool({"pdftotext", "-bbox", saved(bytes), "-"});
    ASSERT_EQ(boxes.exitStatus, 0) << boxes.err;
    std::map<std::string, double> lefts;
    for (const std::string& line : test::splitLines(boxes.out)) {
        const std::size_t open = line.find("<word ");
        const std::size_t textStart = line.find('>', open);
        const std::size_t textEnd = line.find("</word>");
        if (open == std::string::npos || textEnd == std::string::npos) {
            continue;
        }
        const std::size_t at = line.find("xMin=\"");
        lefts[line.substr(textStart + 1, textEnd - textStart - 1)] =
            std::stod(line.substr(at + 6)) * kDpi / 72.0;
    }
    const std::map<std::string, double> expected = {
        {"a", 1000}, {"b", 1150}, {"c", 1437}, {"dd", 333}};
    ASSERT_EQ(lefts.size(), expected.size()) << boxes.out;
    for (const auto& [word, left] : expected) {
        EXPECT_NEAR(lefts[word], left, 0.5) << word;
    }
}

TEST_F(PdfWriterTest, EveryGlyphMapsBackToItsCharacterBeyondTheFirst256) {
    std::string bytes;
    PdfWriter writer(collect(bytes), info());
    writer.beginPage(kPageWidth, kPageHeight);
    // Greek and Cyrillic from the font's own glyphs.
    writer.showGlyphs(m_regular, 600, placed(U"\u039A\u03B1\u03BB\u03CE \u0416\u044C", 600));
    // The same glyph standing for different characters means codes cannot simply equal glyph
    // numbers. A repeated character must still read back in its place.
    std::vector<PdfGlyphPlacement> glyphs = placed(U"A", 600);
    // Glyph 0, the box, stands for two characters the font lacks, and the
    // glyph of "A" also for the Greek capital alpha, as fonts often draw
    // both alike: each keeps its own character.
    glyphs.push_back({0, 650, 50, U'\u65E5'});
    glyphs.push_back({0, 700, 50, U'\U0001F600'});
    glyphs.push_back({regularMap().glyph(U'A'), 750, 50, U'\u0391'});
    glyphs.push_back({0, 800, 50, U'\u65E5'});
    writer.showGlyphs(m_regular, 700, glyphs);
    ASSERT_TRUE(writer.finish());
    EXPECT_NE(regularMap().glyph(U'\u039A'), 0) << "the font has Greek";

    const std::string pdf = saved(bytes);
    const auto check = test::runTool({"qpdf", "--check", pdf});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
    const auto text = test::runTool({"pdftotext", "-layout", pdf, "-"});
    EXPECT_NE(text.out.find("\u039A\u03B1\u03BB\u03CE \u0416\u044C"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("A\u65E5\U0001F600\u0391\u65E5"), std::string::npos) << text.out;
    // The codes past the glyphs lead to their glyphs through a map of their own.
    EXPECT_NE(bytes.find("/CIDToGIDMap "), std::string::npos);
}

TEST_F(PdfWriterTest, CodesWhoseBytesAreStringSyntaxReadBackAsTheirCharacters) {
    // Glyph numbers are written as two raw bytes in a literal string: a
    // parenthesis, a backslash or a carriage return among them must not
    // end or change the string.
    std::string bytes;
    PdfWriter writer(collect(bytes), info());
    writer.beginPage(kPageWidth, kPageHeight);
    // Each glyph number is paired with the next letter from 'a', so reading back "abcdefghi" shows
    // every one came out as its own character.
    const std::uint16_t awkward[] = {0x28, 0x29, 0x5C, 0x0D, 0x0A, 0x128, 0x15C, 0x10D, 0x129};
    std::vector<PdfGlyphPlacement> glyphs;
    int x = 600;
    char32_t character = U'a';
    for (const std::uint16_t glyph : awkward) {
        glyphs.push_back({glyph, x, 50, character++});
        x += 50;
    }
    writer.showGlyphs(m_regular, 700, glyphs);
    ASSERT_TRUE(writer.finish());

    const std::string pdf = saved(bytes);
    const auto check = test::runTool({"qpdf", "--check", pdf});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
    const auto text = test::runTool({"pdftotext", pdf, "-"});
    EXPECT_NE(text.out.find("abcdefghi"), std::string::npos) << text.out;
}

TEST_F(PdfWriterTest, FontsWithoutSharedGlyphsKeepTheIdentityMap) {
    // In twoPages each glyph stands for one character only, so the fonts keep
    // /CIDToGIDMap/Identity and get no map stream.
    const std::string bytes = twoPages({});
    EXPECT_EQ(bytes.find("/CIDToGIDMap "), std::string::npos);
    EXPECT_NE(bytes.find("/CIDToGIDMap/Identity"), std::string::npos);
}

TEST_F(PdfWriterTest, SameInputGivesTheSameBytes) {
    // Two separate runs must give identical files, which rests on the fixed info() values.
    EXPECT_EQ(twoPages({}), twoPages({}));
}

TEST_F(PdfWriterTest, SinkFailureIsReportedAndWritingStops) {
    int calls = 0;
    bool finished = true;
    twoPages(
        [&calls](std::string_view) {
            ++calls;
            return false;
        },
        &finished);
    EXPECT_FALSE(finished);
    EXPECT_EQ(calls, 1) << "nothing more is offered once the sink has failed";
}

TEST_F(PdfWriterTest, FailureAtAPageFailsTheDocumentAndNothingFollowsIt) {
    // A page's content may still be compressing on another core when its
    // page ends: the failure shows at a later page or at the latest at the
    // end, and nothing is offered after it.
    std::size_t taken = 0;
    // The sink refuses once 100 bytes have been taken in all. Over 20 pages, some endPage must
    // report the failure. After that, failed() stays set, finish() refuses, and the sink was
    // offered bytes only once.
    int offered = 0;
    PdfWriter writer(
        [&](std::string_view more) {
            ++offered;
            taken += more.size();
            return taken < 100;  // the header fits, the first page does not
        },
        info());
    bool endedWell = true;
    for (int page = 0; page < 20; ++page) {
        writer.beginPage(kPageWidth, kPageHeight);
        writer.showGlyphs(m_regular, 600, placed(U"int main(void)", 600));
        endedWell = writer.endPage();
    }
    EXPECT_FALSE(endedWell) << "more pages than the writer lets wait";
    EXPECT_TRUE(writer.failed());
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(offered, 1);
}

TEST_F(PdfWriterTest, EmptyDocumentIsStillAValidFile) {
    std::string bytes;
    PdfWriter writer(collect(bytes), info());
    // A page begun with nothing drawn on it must still give a file that qpdf --check accepts.
    writer.beginPage(kPageWidth, kPageHeight);
    ASSERT_TRUE(writer.finish());
    const auto check = test::runTool({"qpdf", "--check", saved(bytes)});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
}

TEST_F(PdfWriterTest, ResolutionOfZeroFailsTheDocument) {
    // The page's scale would be infinite.
    std::string bytes;
    PdfDocumentInfo zero = info();
    zero.resolution = 0;
    PdfWriter writer(collect(bytes), zero);
    writer.beginPage(kPageWidth, kPageHeight);
    // A resolution of 0 fails the writer as soon as the page begins. No %%EOF is ever written.
    EXPECT_TRUE(writer.failed());
    EXPECT_FALSE(writer.endPage());
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(bytes.find("%%EOF"), std::string::npos);
}

/// One drawing on the second page that brings a number: fine with `good`,
/// refused with `bad`.
struct DrawnNumber {
    const char* name;
    double good;
    double bad;
    std::function<void(PdfWriter&, const PdfFont& regular, double value)> draw;
};

// gtest prints a failing row by its name instead of dumping its bytes.
void PrintTo(const DrawnNumber& row, std::ostream* out) {
    *out << row.name;
}

void showInSize(PdfWriter& writer, const PdfFont& regular, double size) {
    // A copy of the regular font with only the size changed. The blanks in "a  b" leave a gap
    // between the two glyphs.
    auto font = std::make_shared<PdfFont>(regular);
    font->size = size;
    writer.showGlyphs(font, 600, placed(U"a  b", 600));
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Each row draws one thing on the second page, taking a good value or a bad one. The bad values
// are NaN, infinities, 1e300 and a size of 1e-20.
const DrawnNumber kDrawnNumbers[] = {
    {"PageWidthNaN", 612, kNaN,
     [](PdfWriter& w, const PdfFont&, double v) { w.beginPage(v, kPageHeight); }},
    {"PageHeightInfinite", 792, kInfinity,
     [](PdfWriter& w, const PdfFont&, double v) { w.beginPage(kPageWidth, v); }},
    {"LineEndNaN", 4500, kNaN,
     [](PdfWriter& w, const PdfFont&, double v) { w.line(600, 500, v, 500); }},
    {"LineStartMinusInfinity", 600, -kInfinity,
     [](PdfWriter& w, const PdfFont&, double v) { w.line(v, 500, 4500, 500); }},
    {"LineEndTooLargeToWrite", 4500, 1e300,
     [](PdfWriter& w, const PdfFont&, double v) { w.line(600, 500, v, 500); }},
    {"RectangleWidthInfinite", 300, kInfinity,
     [](PdfWriter& w, const PdfFont&, double v) { w.fillRect(600, 600, v, 10); }},
    {"RectangleTopNaN", 600, kNaN,
     [](PdfWriter& w, const PdfFont&, double v) { w.fillRect(600, v, 300, 10); }},
    {"FontSizeNaN", 83, kNaN, showInSize},
    {"FontSizeInfinite", 83, kInfinity, showInSize},
    // Finite, but the gap between "a" and "b" comes out past any number.
    {"FontSizeSoSmallTheGapOverflows", 83, 1e-20, showInSize},
};

class PdfWriterNumbers : public PdfWriterTest, public ::testing::WithParamInterface<DrawnNumber> {};

TEST_P(PdfWriterNumbers, BadNumberFailsTheDocumentAndNothingMoreIsSent) {
    // Each row runs twice. With the good value the file must pass qpdf --check. With the bad value
    // the writer fails at the drawing, and nothing more is sent.
    for (const bool bad : {false, true}) {
        SCOPED_TRACE(bad ? "bad" : "good");
        std::string bytes;
        PdfWriter writer(collect(bytes), info());
        writer.beginPage(kPageWidth, kPageHeight);
        writer.showGlyphs(m_regular, 600, placed(U"int main(void)", 600));
        ASSERT_TRUE(writer.endPage());
        writer.beginPage(kPageWidth, kPageHeight);
        GetParam().draw(writer, *m_regular, bad ? GetParam().bad : GetParam().good);
        EXPECT_EQ(writer.failed(), bad);
        // The bytes are snapshotted after the bad drawing, so anything already sent is allowed;
        // only what comes after must be held back.
        const std::string sent = bytes;
        // The rest of the document: all refused once failed.
        writer.showGlyphs(m_bold, 700, placedBold(U"/* says hello */", 600));
        writer.line(600, 800, 4500, 800);
        EXPECT_EQ(writer.endPage(), !bad);
        EXPECT_EQ(writer.finish(), !bad);
        EXPECT_EQ(writer.failed(), bad);
        if (bad) {
            EXPECT_EQ(bytes, sent);
            EXPECT_EQ(bytes.find("%%EOF"), std::string::npos);
        } else {
            const auto check = test::runTool({"qpdf", "--check", saved(bytes)});
            EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, PdfWriterNumbers, ::testing::ValuesIn(kDrawnNumbers),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PdfWriterTest, WidthsPastAnyNumberFailTheDocumentAtFinish) {
    // No gaps, so the page is fine; the widths over the tiny size are not.
    std::string bytes;
    PdfWriter writer(collect(bytes), info());
    writer.beginPage(kPageWidth, kPageHeight);
    auto tiny = std::make_shared<PdfFont>(*m_regular);
    // A size of 1e-12 is accepted for drawing, because "ab" places its glyphs with no gap between
    // them.
    tiny->size = 1e-12;
    writer.showGlyphs(tiny, 600, placed(U"ab", 600));
    EXPECT_TRUE(writer.endPage());
    EXPECT_FALSE(writer.finish());
    EXPECT_TRUE(writer.failed());
    // The page went out; nothing of the fonts nor the file's end did.
    EXPECT_NE(bytes.find("/Type/Page/"), std::string::npos);
    EXPECT_EQ(bytes.find("/Type/Font"), std::string::npos);
    EXPECT_EQ(bytes.find("%%EOF"), std::string::npos);
}

TEST_F(PdfWriterTest, FinishIsRefusedASecondTimeAndSoIsDrawingAfterIt) {
    std::string bytes;
    PdfWriter writer(collect(bytes), info());
    writer.beginPage(kPageWidth, kPageHeight);
    writer.showGlyphs(m_regular, 600, placed(U"int main(void)", 600));
    ASSERT_TRUE(writer.finish());
    const std::string finished = bytes;
    ASSERT_EQ(finished.substr(finished.size() - 6), "%%EOF\n");

    EXPECT_FALSE(writer.finish());
    writer.beginPage(kPageWidth, kPageHeight);
    writer.showGlyphs(m_bold, 700, placedBold(U"/* says hello */", 600));
    // Clipping calls are included, so every kind of drawing call is shown to be refused after
    // finish.
    writer.beginClip(0, 0, 100, 100);
    writer.line(600, 800, 4500, 800);
    writer.fillRect(600, 900, 100, 100);
    writer.endClip();
    EXPECT_FALSE(writer.endPage());
    EXPECT_FALSE(writer.finish());
    EXPECT_EQ(bytes, finished);
    EXPECT_FALSE(writer.failed()) << "the file written is still whole";
}

TEST_F(PdfWriterTest, CrossReferenceFindsEveryObjectWhereverTheFileCounts) {
    const std::string plain = onePage(0);
    // Counting from 0, the file must use a classic table, and it must have more than four offsets.
    const CrossReference plainXref = readCrossReference(plain, 0);
    ASSERT_FALSE(plainXref.stream);
    ASSERT_GT(plainXref.offsets.size(), 4u);
    // The info object comes last: from here it sits at the last offset ten
    // digits can say.
    const std::uint64_t fullTable =
        9'999'999'999 - *std::max_element(plainXref.offsets.begin(), plainXref.offsets.end());
    const std::uint64_t plainCatalog =
        plainXref.offsets[numberAfter(plainXref.dictionary, "/Root ")];

    struct Case {
        std::uint64_t firstOffset;
        bool stream;
        std::uint64_t width;
    };
    // 2^32 + 7 still fits in ten digits. Just past fullTable, the largest offset needs eleven
    // digits, so the writer switches to a stream with 5-byte offsets, since 2^32 < 10^10 < 2^40.
    // 2^40 needs 41 bits, so 6 bytes. 2^56 needs 57 bits, so 8 bytes.
    const Case cases[] = {
        {0, false, 0},
        {(std::uint64_t{1} << 32) + 7, false, 0},  // past what 32 bits hold
        {fullTable, false, 0},
        {fullTable + 1, true, 5},
        {std::uint64_t{1} << 40, true, 6},
        {std::uint64_t{1} << 56, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("first offset " + std::to_string(c.firstOffset));
        const std::string bytes = onePage(c.firstOffset);
        const CrossReference xref = readCrossReference(bytes, c.firstOffset);
        EXPECT_EQ(xref.stream, c.stream);
        EXPECT_EQ(xref.width, c.width);
        ASSERT_EQ(xref.offsets.size(), numberAfter(xref.dictionary, "/Size "));
        // The stream is one object more than the table, since it lists itself.
        ASSERT_EQ(xref.offsets.size(), plainXref.offsets.size() + (c.stream ? 1 : 0));
        for (std::size_t number = 1; number < xref.offsets.size(); ++number) {
            const std::string head = std::to_string(number) + " 0 obj\n";
            // Each offset must be at least firstOffset, so the subtraction below cannot wrap.
            ASSERT_GE(xref.offsets[number], c.firstOffset);
            EXPECT_EQ(bytes.compare(xref.offsets[number] - c.firstOffset, head.size(), head), 0)
                << "object " << number << " at " << xref.offsets[number];
        }
        if (c.stream) {
            EXPECT_EQ(xref.offsets.back(), xref.start) << "the stream lists itself";
        }

        auto object = [&](std::string_view key) {
            const std::uint64_t number = numberAfter(xref.dictionary, key);
            // An object number out of range reads from the end of the file and yields an empty
            // string. The checks on it then fail instead of reading out of bounds.
            const std::size_t at =
                number < xref.offsets.size()
                    ? static_cast<std::size_t>(xref.offsets[number] - c.firstOffset)
                    : bytes.size();
            return bytes.substr(at, bytes.find("endobj", at) - at);
        };
        const std::string catalog = object("/Root ");
        EXPECT_NE(catalog.find("/Type/Catalog"), std::string::npos) << catalog;
        // /Version/1.5 appears in the catalog only when a cross-reference stream is used, as such
        // streams need PDF 1.5.
        EXPECT_EQ(catalog.find("/Version/1.5") != std::string::npos, c.stream) << catalog;
        EXPECT_NE(object("/Info ").find("/Producer(Corvena)"), std::string::npos);
        // Up to the catalog the file is the same wherever it counts from.
        const auto catalogAt = xref.offsets[numberAfter(xref.dictionary, "/Root ")];
        // Everything before the catalog is byte-identical to the plain file, so only the catalog
        // and what follows it depend on firstOffset.
        EXPECT_EQ(bytes.substr(0, catalogAt - c.firstOffset), plain.substr(0, plainCatalog));
    }
}

}  // namespace
}  // namespace corvena
