#include "core/base/CharacterCells.h"

#include <locale.h>
#include <wchar.h>

#include <array>
#include <utility>

namespace corvena {
namespace {

// The C.UTF-8 locale for wcwidth(), made once and never freed; none where
// the C library lacks it.
locale_t utf8Locale() {
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

// Where there is no C.UTF-8 locale: the blocks that matter most in sources.
int cellsWithoutLocale(char32_t code) {
    static constexpr std::array<std::pair<char32_t, char32_t>, 5> kCombining{{
        {0x0300, 0x036F},
        {0x1AB0, 0x1AFF},
        {0x1DC0, 0x1DFF},
        {0x20D0, 0x20FF},
        {0xFE20, 0xFE2F},
    }};
    static constexpr std::array<std::pair<char32_t, char32_t>, 13> kWide{{
        {0x1100, 0x115F},
        {0x2E80, 0x303E},
        {0x3041, 0x33FF},
        {0x3400, 0x4DBF},
        {0x4E00, 0x9FFF},
        {0xA000, 0xA4CF},
        {0xAC00, 0xD7A3},
        {0xF900, 0xFAFF},
        {0xFE30, 0xFE4F},
        {0xFF00, 0xFF60},
        {0xFFE0, 0xFFE6},
        {0x1F300, 0x1F64F},
        {0x20000, 0x3FFFD},
    }};
    for (const auto& [first, last] : kCombining) {
        if (code >= first && code <= last) {
            return 0;
        }
    }
    for (const auto& [first, last] : kWide) {
        if (code >= first && code <= last) {
            return 2;
        }
    }
    return 1;
}

}  // namespace

int characterCells(char32_t code) {
    // Nothing before the combining diacritics is wide or without width.
    if (code < 0x300) {
        return 1;
    }
    const locale_t locale = utf8Locale();
    if (locale == locale_t{}) {
        return cellsWithoutLocale(code);
    }
    const locale_t previous = ::uselocale(locale);
    const int cells = ::wcwidth(static_cast<wchar_t>(code));
    ::uselocale(previous);
    // Unassigned characters and controls: one cell, as any other glyph.
    return cells < 0 ? 1 : cells;
}

}  // namespace corvena
