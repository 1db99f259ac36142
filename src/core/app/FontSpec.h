#pragma once

#include <cstdint>
#include <string>

namespace corvena {

/// A print font as stored: a point size and the fields of a logical font
/// without its height, which is derived for the printer in use.
struct FontSpec {
    std::int16_t Points = 0;  ///< 0: no font chosen yet
    std::int16_t Width = 0;
    std::int16_t Escapement = 0;
    std::int16_t Orientation = 0;
    std::int16_t Weight = 0;
    std::uint8_t Italic = 0;
    std::uint8_t Underline = 0;
    std::uint8_t StrikeOut = 0;
    std::uint8_t CharSet = 0;
    std::uint8_t OutPrecision = 0;
    std::uint8_t ClipPrecision = 0;
    std::uint8_t Quality = 0;
    std::uint8_t PitchAndFamily = 0;
    std::string FaceName;  ///< at most 31 characters; empty: no font chosen yet

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

}  // namespace corvena
