#pragma once

#include <cstdint>

namespace corvena {

/// What a comment scanner carries from one line of a source to the next.
/// Every source starts from the default value.
struct ScanState {
    std::int16_t depth = 0;  ///< meaning depends on the scanner; never below 0
    /// The assembler COMMENT block's closer, 0 for none: its byte, or in a
    /// UTF-8 source its code point (an invalid byte b as 0xDC00 + b).
    char32_t delimiter = 0;

    friend bool operator==(const ScanState&, const ScanState&) = default;
};

}  // namespace corvena
