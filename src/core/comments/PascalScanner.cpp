#include "core/comments/CommentScanner.h"

#include <cstdint>

namespace corvena {
namespace {

FontRole byDepth(const ScanState& state) {
    return state.depth > 0 ? FontRole::Comment : FontRole::Normal;
}

bool isSpecial(unsigned char c) {
    return c == '{' || c == '}' || c == '"';
}

}  // namespace

void scanPascal(LineMarker& line, ScanState& state, const ScanContext& /*context*/) {
    const std::string_view text = line.text();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = line.at(i);
        if (c == '{') {
            line.mark(i, FontRole::Comment);
            if (state.depth < INT16_MAX) {
                ++state.depth;
            }
            ++i;
        } else if (c == '}') {
            // Also a brace that closes nothing is printed as comment.
            line.mark(i, FontRole::Comment);
            if (state.depth > 0) {
                --state.depth;
            }
            ++i;
        } else if (c == '"' && state.depth == 0) {
            // Braces mean nothing up to the closing quote; the string ends with the line.
            const std::size_t close = text.find('"', i + 1);
            const std::size_t stop = close == std::string_view::npos ? n : close + 1;
            line.markRange(i, stop, FontRole::Normal);
            i = stop;
        } else {
            // A run of ordinary characters (a double quote inside a comment is one).
            std::size_t stop = i + 1;
            while (stop < n && !isSpecial(line.at(stop))) {
                ++stop;
            }
            line.markRange(i, stop, byDepth(state));
            i = stop;
        }
    }
}

}  // namespace corvena
