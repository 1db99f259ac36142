/*
 * Marks a Lisp line as code up to the first semicolon outside a double-quoted string, and as
 * comment from there to the end. Nothing carries between lines, so depth is reset on every call.
 */
#include "core/comments/CommentScanner.h"

namespace corvena {

void scanLisp(LineMarker& line, ScanState& state, const ScanContext& /*context*/) {
    state.depth = 0;
    const std::string_view text = line.text();
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        // For the line (a "x;y") ; z the string 3..7 stays code, the search resumes at 8, and the
        // ";" at 10 starts the comment.
        const std::size_t stop = text.find_first_of(";\"", i);
        if (stop == std::string_view::npos) {
            line.markRange(i, n, FontRole::Normal);
            return;
        }
        line.markRange(i, stop, FontRole::Normal);
        if (text[stop] == ';') {
            line.markRange(stop, n, FontRole::Comment);
            return;
        }
        // A ";" inside the string is normal; the string ends with the line.
        const std::size_t close = text.find('"', stop + 1);
        const std::size_t after = close == std::string_view::npos ? n : close + 1;
        line.markRange(stop, after, FontRole::Normal);
        i = after;
    }
}

}  // namespace corvena
