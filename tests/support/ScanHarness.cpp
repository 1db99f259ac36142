/*
 * Checks comment scanners byte by byte: each line is marked through a LineMarker into tag and
 * width buffers prefilled with marker values, then every byte is checked for a tag and for the
 * width of its own font, and the buffer space past the line's end must still hold the markers.
 * Results come back as N/C letter strings, lines are scanned in order with one shared state, and
 * expectScanCase compares them and the final depth with a table row.
 */
#include "support/ScanHarness.h"

#include <gtest/gtest.h>

#include <array>

namespace corvena::test {
namespace {

constexpr std::size_t kCapacity = 600;
constexpr auto kUnmarked = static_cast<FontRole>(0xEE);
constexpr std::int16_t kUnmarkedWidth = -12345;

// Each entry is base plus the byte, so normal widths run 0..255 and comment widths 1000..1255, and
// a width names both the font and the byte it was taken for.
CharWidthTable makeTable(std::int16_t base) {
    CharWidthTable table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = static_cast<std::int16_t>(base + c);
    }
    return table;
}

}  // namespace

const CharWidthTable& distinctNormalWidths() {
    static const CharWidthTable table = makeTable(0);
    return table;
}

const CharWidthTable& distinctCommentWidths() {
    static const CharWidthTable table = makeTable(1000);
    return table;
}

std::string scanTags(CommentScanner scanner, std::string_view line, ScanState& state,
                     const ScanContext& context, TextEncoding encoding) {
    std::array<FontRole, kCapacity> tags;
    std::array<std::int16_t, kCapacity> widths;
    tags.fill(kUnmarked);
    widths.fill(kUnmarkedWidth);
    // Keeping the line shorter than the buffers leaves at least one marked slot to catch writes
    // past its end.
    EXPECT_LT(line.size(), kCapacity);
    LineMarker marker(line, tags.data(), widths.data(), distinctNormalWidths(),
                      distinctCommentWidths(), encoding);
    const ScanState before = state;
    scanner(marker, state, context);

    std::string letters;
    std::size_t characterEnd = 0;  // where the character at a first byte ends
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        const bool first = i >= characterEnd;
        if (first) {
            // In UTF-8, é takes two bytes: the first sets characterEnd two ahead, and the second
            // must carry the same tag and adds no letter.
            characterEnd = encoding == TextEncoding::Utf8
                               ? i + nextUtf8Character(line.substr(i)).length
                               : i + 1;
        } else {
            EXPECT_EQ(tags[i], tags[i - 1]) << "a character of \"" << line << "\" split at " << i;
        }
        if (tags[i] == FontRole::Normal) {
            letters += first ? "N" : "";
            EXPECT_EQ(widths[i], distinctNormalWidths()[c]) << "width of position " << i;
        } else if (tags[i] == FontRole::Comment) {
            letters += first ? "C" : "";
            EXPECT_EQ(widths[i], distinctCommentWidths()[c]) << "width of position " << i;
        } else {
            // Each unmarked byte adds its own ?, continuation bytes included.
            letters += '?';
            ADD_FAILURE() << "position " << i << " of \"" << line << "\" left unmarked";
        }
    }
    for (std::size_t i = line.size(); i < kCapacity; ++i) {
        // Only the first stray write is reported.
        if (tags[i] != kUnmarked || widths[i] != kUnmarkedWidth) {
            ADD_FAILURE() << "write past the end at " << i << " for \"" << line << "\"";
            break;
        }
    }
    EXPECT_GE(state.depth, 0) << "depth below 0 after \"" << line << "\" (was " << before.depth
                              << ")";
    return letters;
}

std::vector<std::string> scanLines(CommentScanner scanner, const std::vector<std::string>& lines,
                                   ScanState& state, const ScanContext& context,
                                   TextEncoding encoding) {
    std::vector<std::string> result;
    result.reserve(lines.size());
    for (const auto& line : lines) {
        result.push_back(scanTags(scanner, line, state, context, encoding));
    }
    return result;
}

void PrintTo(const ScanCase& scanCase, std::ostream* os) {
    *os << scanCase.name;
}

void expectScanCase(CommentScanner scanner, const ScanCase& scanCase, const ScanContext& context) {
    // The second field of the state starts at 0 for every row.
    ScanState state{scanCase.depthBefore, 0};
    EXPECT_EQ(scanLines(scanner, scanCase.lines, state, context, scanCase.encoding), scanCase.tags);
    EXPECT_EQ(state.depth, scanCase.depthAfter);
}

}  // namespace corvena::test
