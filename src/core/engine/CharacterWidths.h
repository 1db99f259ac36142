#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/base/FontRole.h"
#include "core/engine/PrintDevice.h"

namespace corvena {

/// The advances of the characters beyond ASCII of a UTF-8 source in its two
/// print fonts: each asked of the device once, then kept, and scaled by the
/// character spacing factor as the width tables are (CharMetrics).
class CharacterWidths {
public:
    CharacterWidths(PrintDevice& device, FontHandle normal, FontHandle comment,
                    double charSpacingFactor);

    /// After a UTF-8 line is scanned: gives each character of several bytes
    /// its advance in the font of its tag at its first byte, and its other
    /// bytes the same tag and no advance; an invalid byte gets the advance of
    /// U+FFFD, as which it is drawn. ASCII keeps what the scanner set.
    void apply(std::string_view line, std::span<FontRole> tags, std::span<std::int16_t> widths);

    /// The scaled advance of a character in the font of a role.
    std::int16_t widthOf(FontRole role, char32_t code);

private:
    struct RoleCache {
        std::vector<std::int16_t> basic;  // U+0000..U+FFFF, made at the first use
        std::unordered_map<char32_t, std::int16_t> supplementary;
    };

    std::int16_t measure(FontRole role, char32_t code);

    PrintDevice& m_device;
    FontHandle m_normal;
    FontHandle m_comment;
    double m_factor;
    RoleCache m_normalCache;
    RoleCache m_commentCache;
};

}  // namespace corvena
