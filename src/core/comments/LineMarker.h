#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/base/CharWidthTable.h"
#include "core/base/FontRole.h"

namespace corvena {

/// The line a scanner works on, with the two arrays it fills. Marking a
/// position sets its tag and its width from the table of that role together,
/// so a position never carries the width of the other font.
class LineMarker {
public:
    LineMarker(std::string_view text, FontRole* tags, std::int16_t* widths,
               const CharWidthTable& normalWidths, const CharWidthTable& commentWidths)
        : m_text(text),
          m_tags(tags),
          m_widths(widths),
          m_normal(normalWidths),
          m_comment(commentWidths) {}

    std::string_view text() const { return m_text; }
    std::size_t size() const { return m_text.size(); }
    unsigned char at(std::size_t pos) const { return static_cast<unsigned char>(m_text[pos]); }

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
};

}  // namespace corvena
