#pragma once

#include <cstdint>

#include "core/base/CharWidthTable.h"
#include "core/engine/PrintDevice.h"

namespace corvena {

/// What the layout and the scanners need to know of the two print fonts.
struct CharMetrics {
    CharWidthTable normalWidths{};
    CharWidthTable commentWidths{};
    int indentUnit = 0;     ///< width of each leading blank
    int normalHeight = 0;   ///< cell height of the normal font
    int commentHeight = 0;  ///< cell height of the comment font
};

/// Measures both fonts on the device: their heights, the advance of every
/// code scaled by the character spacing factor (never below 1 then), and the
/// indent unit from the average letter width. Leaves the device's font as it
/// found it.
CharMetrics prepareCharMetrics(PrintDevice& device, FontHandle normal, FontHandle comment,
                               double charSpacingFactor);

}  // namespace corvena
