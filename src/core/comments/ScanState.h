#pragma once

#include <cstdint>

namespace corvena {

/// What a comment scanner carries from one line of a source to the next.
/// Every source starts from the default value.
struct ScanState {
    std::int16_t depth = 0;         ///< meaning depends on the scanner; never below 0
    unsigned char delimiter = 0;    ///< assembler COMMENT block closer, 0 for none

    friend bool operator==(const ScanState&, const ScanState&) = default;
};

}  // namespace corvena
