/*
 * Measures the advances of non-ASCII characters lazily for each font role and keeps every answer
 * in that role's cache. The basic plane uses a dense table built on first use, and codes above it
 * go in a map. apply walks a scanned UTF-8 line and overwrites only the entries of multi-byte
 * characters.
 */
#include "core/engine/CharacterWidths.h"

#include <algorithm>
#include <limits>

#include "core/base/TextEncoding.h"
#include "core/engine/DeviceArithmetic.h"

namespace corvena {
namespace {

// Marks a basic-plane entry that has not been measured yet.
constexpr std::int16_t kUnknown = std::numeric_limits<std::int16_t>::min();
constexpr std::size_t kBasicPlane = 0x10000;

}  // namespace

CharacterWidths::CharacterWidths(PrintDevice& device, FontHandle normal, FontHandle comment,
                                 double charSpacingFactor)
    : m_device(device), m_normal(normal), m_comment(comment), m_factor(charSpacingFactor) {}

std::int16_t CharacterWidths::measure(FontRole role, char32_t code) {
    // Each measurement switches to the role's font and back; the caches keep this to once per
    // character and role.
    const FontHandle before = m_device.selectFont(role == FontRole::Normal ? m_normal : m_comment);
    const int width = m_device.charWidth(code);
    if (before) {
        m_device.selectFont(before);
    }
    if (m_factor == 1.0 || width == 0) {
        // A character without advance (a combining mark) keeps none.
        return clampToInt16(width);
    }
    // As in the tables: a width below 1 would stall or reverse the layout.
    const int scaled = roundHalfUp(width * m_factor);
    return clampToInt16(scaled < 1 ? 1 : scaled);
}

std::int16_t CharacterWidths::widthOf(FontRole role, char32_t code) {
    RoleCache& cache = role == FontRole::Normal ? m_normalCache : m_commentCache;
    if (code < kBasicPlane) {
        if (cache.basic.empty()) {
            cache.basic.assign(kBasicPlane, kUnknown);
        }
        // A reference into the table, so the measurement is stored in place.
        std::int16_t& width = cache.basic[code];
        if (width == kUnknown) {
            width = measure(role, code);
        }
        return width;
    }
    const auto found = cache.supplementary.find(code);
    if (found != cache.supplementary.end()) {
        return found->second;
    }
    const std::int16_t width = measure(role, code);
    cache.supplementary.emplace(code, width);
    return width;
}

void CharacterWidths::apply(std::string_view line, std::span<FontRole> tags,
                            std::span<std::int16_t> widths) {
    if (!hasNonAscii(line)) {
        return;  // most lines, even of a UTF-8 source
    }
    const std::size_t n = line.size();
    std::size_t pos = 0;
    while (pos < n) {
        if (static_cast<unsigned char>(line[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const Utf8Character character = nextUtf8Character(line.substr(pos));
        // Any tag other than Normal is measured in the comment font.
        const FontRole role = tags[pos] == FontRole::Normal ? FontRole::Normal : FontRole::Comment;
        widths[pos] = widthOf(role, character.code);
        // The continuation bytes follow the lead byte's tag and add no advance, so the character's
        // width is counted once. tags and widths must be at least as long as the line.
        for (std::size_t k = 1; k < character.length; ++k) {
            tags[pos + k] = tags[pos];
            widths[pos + k] = 0;
        }
        pos += character.length;
    }
}

}  // namespace corvena
