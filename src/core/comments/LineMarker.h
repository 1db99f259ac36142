#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/base/CharWidthTable.h"
#include "core/base/FontRole.h"
#include "core/base/TextEncoding.h"

namespace corvena {

/// The line a scanner works on, with the two arrays it fills. Marking a
/// position sets its tag and its width from the table of that role together,
/// so a position never carries the width of the other font.
///
/// Positions are bytes. In a UTF-8 line a character of several bytes takes
/// as many positions; comment delimiters are ASCII, so a scanner's runs
/// start and end between characters. The print job then gives each such
/// character its width in the font of its tag (see CharacterWidths).
class LineMarker {
public:
    LineMarker(std::string_view text, FontRole* tags, std::int16_t* widths,
               const CharWidthTable& normalWidths, const CharWidthTable& commentWidths,
               TextEncoding encoding = TextEncoding::Windows1252)
        : m_text(text),
          m_tags(tags),
          m_widths(widths),
          m_normal(normalWidths),
          m_comment(commentWidths),
          m_encoding(encoding) {}

    std::string_view text() const { return m_text; }
    std::size_t size() const { return m_text.size(); }
    unsigned char at(std::size_t pos) const { return static_cast<unsigned char>(m_text[pos]); }
    TextEncoding encoding() const { return m_encoding; }

    /// The position where the character of the given column (counted from
    /// 0) starts; size() when the line has no such column.
    std::size_t columnStart(std::size_t column) const {
        if (m_encoding == TextEncoding::Windows1252) {
            return std::min(column, m_text.size());
        }
        std::size_t counted = 0;
        const std::size_t pos = utf8PrefixLength(m_text, column, &counted);
        return counted == column ? pos : m_text.size();
    }

    void mark(std::size_t pos, FontRole role) {
        assert(pos < m_text.size());
        m_tags[pos] = role;
        m_widths[pos] = (role == FontRole::Normal ? m_normal : m_comment)[at(pos)];
    }

    /// Marks positions first..last-1.
    void markRange(std::size_t first, std::size_t last, FontRole role) {
        assert(last <= m_text.size());
        const CharWidthTable& table = role == FontRole::Normal ? m_normal : m_comment;
        for (std::size_t pos = first; pos < last; ++pos) {
            m_widths[pos] = table[at(pos)];
        }
        std::fill(m_tags + first, m_tags + last, role);
    }

    /// Marks from first (always) up to the next character that stop holds,
    /// or the end of the line; returns the position after the run.
    std::size_t markRun(std::size_t first, const std::array<bool, 256>& stop, FontRole role) {
        assert(first < m_text.size());
        const CharWidthTable& table = role == FontRole::Normal ? m_normal : m_comment;
        const auto* text = reinterpret_cast<const unsigned char*>(m_text.data());
        const std::size_t n = m_text.size();
        std::size_t pos = first;
        do {
            m_widths[pos] = table[text[pos]];
            ++pos;
        } while (pos < n && !stop[text[pos]]);
        std::fill(m_tags + first, m_tags + pos, role);
        return pos;
    }

private:
    std::string_view m_text;
    FontRole* m_tags;
    std::int16_t* m_widths;
    const CharWidthTable& m_normal;
    const CharWidthTable& m_comment;
    TextEncoding m_encoding;
};

}  // namespace corvena
