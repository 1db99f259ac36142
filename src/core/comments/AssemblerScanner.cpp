#include "core/comments/CommentScanner.h"

namespace corvena {
namespace {

bool startsLineComment(unsigned char c) {
    return c == ';' || c == '\\';
}

}  // namespace

void scanAssembler(LineMarker& line, ScanState& state, const ScanContext& /*context*/) {
    const std::string_view text = line.text();
    const std::size_t n = text.size();

    // A COMMENT directive names its delimiter before the pass, so that an
    // open block already closes at the new delimiter, even before the word.
    bool armed = false;
    std::size_t armedAt = 0;
    if (const std::size_t word = text.find("COMMENT "); word != std::string_view::npos) {
        std::size_t pos = word + 7;
        while (pos < n && text[pos] == ' ') {
            ++pos;
        }
        if (pos < n) {
            state.delimiter = line.at(pos);
            armedAt = pos;
            armed = true;
        }
    }

    std::size_t i = 0;
    while (i < n) {
        if (state.depth > 0) {
            const std::size_t close = text.find(static_cast<char>(state.delimiter), i);
            if (close == std::string_view::npos) {
                line.markRange(i, n, FontRole::Comment);
                return;
            }
            // The closing delimiter is comment; what follows it is code again,
            // and no block opens a second time on this line.
            line.markRange(i, close + 1, FontRole::Comment);
            state.depth = 0;
            state.delimiter = 0;
            armed = false;
            i = close + 1;
            continue;
        }
        if (startsLineComment(line.at(i))) {
            line.markRange(i, n, FontRole::Comment);
            return;
        }
        if (armed && i == armedAt) {
            line.mark(i, FontRole::Comment);
            state.depth = 1;
            armed = false;
            ++i;
            continue;
        }
        const std::size_t limit = armed && armedAt > i ? armedAt : n;
        std::size_t stop = i + 1;
        while (stop < limit && !startsLineComment(line.at(stop))) {
            ++stop;
        }
        line.markRange(i, stop, FontRole::Normal);
        i = stop;
    }
}

}  // namespace corvena
