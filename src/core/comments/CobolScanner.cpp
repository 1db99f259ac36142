#include "core/comments/CommentScanner.h"

namespace corvena {
namespace {

// Column 7, the indicator area.
constexpr std::size_t kIndicator = 6;

}  // namespace

void scanCobol(LineMarker& line, ScanState& state, const ScanContext& /*context*/) {
    const std::size_t n = line.size();
    const std::size_t indicatorAt = line.columnStart(kIndicator);
    bool comment = false;
    if (indicatorAt < n) {
        const unsigned char indicator = line.at(indicatorAt);
        // "-" continues a comment only right after a comment line (or a continued one).
        comment = indicator == '*' || (indicator == '-' && state.depth > 0);
    }
    if (comment) {
        line.markRange(0, indicatorAt, FontRole::Normal);
        line.markRange(indicatorAt, n, FontRole::Comment);
        state.depth = 1;
    } else {
        line.markRange(0, n, FontRole::Normal);
        state.depth = 0;
    }
}

}  // namespace corvena
