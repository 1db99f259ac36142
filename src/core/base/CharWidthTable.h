#pragma once

#include <array>
#include <cstdint>

namespace corvena {

/// Advance widths in device units, indexed by the unsigned byte value.
using CharWidthTable = std::array<std::int16_t, 256>;

}  // namespace corvena
