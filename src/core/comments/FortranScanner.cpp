#include "core/comments/CommentScanner.h"

#include <algorithm>

namespace corvena {
namespace {

// Column 6 marks a continuation line, so a "!" there is no comment.
constexpr std::size_t kContinuationColumn = 5;
// Statements start in column 7; only from there do "!" and ";" begin comments.
constexpr std::size_t kStatementColumn = 6;

}  // namespace

void scanFortran(LineMarker& line, ScanState& state, const ScanContext& /*context*/) {
    state.depth = 0;
    const std::string_view text = line.text();
    const std::size_t n = text.size();
    if (n == 0) {
        return;
    }
    if (text[0] != ' ' && text[0] != '\t') {
        line.markRange(0, n, FontRole::Comment);
        return;
    }
    const std::size_t first = text.find_first_not_of(' ');
    if (first != std::string_view::npos && text[first] == '!' && first != kContinuationColumn) {
        line.markRange(0, n, FontRole::Comment);
        return;
    }
    std::size_t comment = n;
    if (const std::size_t statement = line.columnStart(kStatementColumn); statement < n) {
        comment = std::min(text.find_first_of("!;", statement), n);
    }
    line.markRange(0, comment, FontRole::Normal);
    line.markRange(comment, n, FontRole::Comment);
}

}  // namespace corvena
