/*
 * Marks each byte of a BASIC line as code or comment. A comment starts at an apostrophe, or at REM
 * followed by a space, unless either appears inside a double-quoted string. Nothing carries from
 * one line to the next.
 */
#include "core/comments/CommentScanner.h"

namespace corvena {
namespace {

bool isSpecial(unsigned char c) {
    return c == '"' || c == '\'' || c == 'R' || c == 'E' || c == 'M' || c == ' ';
}

}  // namespace

void scanBasic(LineMarker& line, ScanState& state, const ScanContext& /*context*/) {
    // BASIC comments end with the line, so no block state carries over.
    state.depth = 0;
    const std::string_view text = line.text();
    const std::size_t n = text.size();
    // How many characters of "REM" have been seen in immediate succession.
    int progress = 0;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = line.at(i);
        switch (c) {
            case '"': {
                // An apostrophe or REM inside the string starts nothing.
                const std::size_t close = text.find('"', i + 1);
                // An unclosed string runs to the end of the line as code.
                const std::size_t stop = close == std::string_view::npos ? n : close + 1;
                line.markRange(i, stop, FontRole::Normal);
                progress = 0;
                i = stop;
                continue;
            }
            case '\'':
                line.markRange(i, n, FontRole::Comment);
                return;
            // Any R restarts the match, so "RREM " is still recognised.
            case 'R':
                line.mark(i, FontRole::Normal);
                progress = 1;
                break;
            case 'E':
                line.mark(i, FontRole::Normal);
                progress = progress == 1 ? 2 : 0;
                break;
            case 'M':
                line.mark(i, FontRole::Normal);
                progress = progress == 2 ? 3 : 0;
                break;
            case ' ':
                if (progress == 3) {
                    // "REM " complete: the keyword joins the comment.
                    line.markRange(i - 3, n, FontRole::Comment);
                    return;
                }
                line.mark(i, FontRole::Normal);
                progress = 0;
                break;
            default: {
                std::size_t stop = i + 1;
                // Only the characters the switch handles stop a run, so the other bytes are marked
                // in one range.
                while (stop < n && !isSpecial(line.at(stop))) {
                    ++stop;
                }
                line.markRange(i, stop, FontRole::Normal);
                progress = 0;
                i = stop;
                continue;
            }
        }
        ++i;
    }
}

}  // namespace corvena
