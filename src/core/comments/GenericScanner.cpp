/*
 * Marks every byte of the line as normal code and leaves the carried state unchanged.
 */
#include "core/comments/CommentScanner.h"

namespace corvena {

void scanGeneric(LineMarker& line, ScanState& /*state*/, const ScanContext& /*context*/) {
    line.markRange(0, line.size(), FontRole::Normal);
}

}  // namespace corvena
