/*
 * Marks each byte of a C-family or Clipper line as code or comment, and carries block-comment
 * nesting to the next line in state.depth. Both public entry points use one template, and the
 * Clipper dialect adds the "&&" line comment and the whole-line "*" comment. A per-dialect table
 * of stop bytes lets markRun cover plain text in one step. The loop then handles each special byte
 * with three one-byte lookbehind flags, so a two-byte delimiter is recognised at its second byte,
 * and its first byte is re-marked as comment.
 */
#include <array>

#include "core/comments/CommentScanner.h"

namespace corvena {
namespace {

enum class Dialect { C, Clipper };

constexpr std::array<bool, 256> specialCharacters(Dialect dialect) {
    std::array<bool, 256> special{};
    // markRun halts before these bytes so the loop can examine them; "&" stops a run only in
    // Clipper.
    special['/'] = true;
    special['*'] = true;
    special['"'] = true;
    if (dialect == Dialect::Clipper) {
        special['&'] = true;
    }
    return special;
}

constexpr auto kCSpecial = specialCharacters(Dialect::C);
constexpr auto kClipperSpecial = specialCharacters(Dialect::Clipper);

// The role of bytes that are not delimiters: comment while any block comment is open.
FontRole byDepth(const ScanState& state) {
    return state.depth > 0 ? FontRole::Comment : FontRole::Normal;
}

// A Clipper line whose first non-blank is "*" not followed by "/" is comment as a whole.
bool isClipperStarLine(const LineMarker& line) {
    std::size_t i = 0;
    while (i < line.size() && line.at(i) == ' ') {
        ++i;
    }
    return i < line.size() && line.at(i) == '*' && (i + 1 == line.size() || line.at(i + 1) != '/');
}

template <Dialect dialect>
void scan(LineMarker& line, ScanState& state) {
    const auto& special = dialect == Dialect::Clipper ? kClipperSpecial : kCSpecial;
    const std::size_t n = line.size();
    // Tested before the loop so that the first pass marks the whole line from position 0.
    bool restIsComment = dialect == Dialect::Clipper && isClipperStarLine(line);
    bool inString = false;
    bool afterSlash = false;
    bool afterStar = false;
    bool afterAmp = false;
    std::size_t i = 0;
    while (i < n) {
        if (restIsComment) {
            line.markRange(i, n, FontRole::Comment);
            return;
        }
        const unsigned char c = line.at(i);
        if (inString) {
            // The string runs to the next double quote, which closes it.
            std::size_t close = line.text().find('"', i);
            // For the line "ab" the opening quote is marked first; then i is 1, close is 3 and
            // stop is 4. An unclosed string runs to the end of the line, and inString starts false
            // again on the next line.
            std::size_t stop = close == std::string_view::npos ? n : close + 1;
            line.markRange(i, stop, FontRole::Normal);
            afterSlash = afterStar = afterAmp = false;
            inString = close == std::string_view::npos;
            i = stop;
            continue;
        }
        if (c == '"' && state.depth == 0) {
            line.mark(i, FontRole::Normal);
            afterSlash = afterStar = afterAmp = false;
            inString = true;
        } else if (c == '/') {
            if (afterSlash) {
                afterSlash = afterStar = afterAmp = false;
                restIsComment = true;
                // The first slash was marked with the role in force at the time, usually code; it
                // is re-marked so both bytes of "//" get the comment font.
                line.mark(i - 1, FontRole::Comment);
                line.mark(i, FontRole::Comment);
            } else if (afterStar) {
                afterSlash = afterStar = afterAmp = false;
                line.mark(i, FontRole::Comment);
                if (state.depth != 0) {
                    --state.depth;
                }
            } else {
                afterSlash = true;
                afterStar = afterAmp = false;
                line.mark(i, byDepth(state));
            }
        } else if (dialect == Dialect::Clipper && c == '&') {
            if (afterAmp) {
                restIsComment = true;
                line.mark(i - 1, FontRole::Comment);
                line.mark(i, FontRole::Comment);
            } else {
                afterAmp = true;
                afterSlash = afterStar = false;
                line.mark(i, byDepth(state));
            }
        } else if (c == '*') {
            if (afterSlash) {
                afterSlash = afterStar = afterAmp = false;
                line.mark(i - 1, FontRole::Comment);
                line.mark(i, FontRole::Comment);
                if (state.depth < INT16_MAX) {
                    ++state.depth;
                }
            } else {
                afterStar = true;
                afterSlash = afterAmp = false;
                line.mark(i, byDepth(state));
            }
        } else {
            // A run of ordinary characters (a double quote inside a comment is one).
            i = line.markRun(i, special, byDepth(state));
            // A plain byte between two delimiter characters breaks the pair, so "/ *" opens
            // nothing.
            afterSlash = afterStar = afterAmp = false;
            continue;
        }
        ++i;
    }
}

}  // namespace

// The context is unused; C-family comments depend only on the line and its state.
void scanCFamily(LineMarker& line, ScanState& state, const ScanContext& /*context*/) {
    scan<Dialect::C>(line, state);
}

void scanClipper(LineMarker& line, ScanState& state, const ScanContext& /*context*/) {
    scan<Dialect::Clipper>(line, state);
}

}  // namespace corvena
