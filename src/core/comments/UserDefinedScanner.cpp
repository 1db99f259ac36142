#include "core/comments/CommentScanner.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace corvena {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

FontRole byDepth(const ScanState& state) {
    return state.depth > 0 ? FontRole::Comment : FontRole::Normal;
}

void raise(ScanState& state) {
    if (state.depth < INT16_MAX) {
        ++state.depth;
    }
}

void lower(ScanState& state) {
    if (state.depth > 0) {
        --state.depth;
    }
}

// The first occurrence of one identifier at or after the start of a pass. An
// occurrence found by an earlier pass that still lies ahead is kept, so a line
// is not searched again for every pass.
class Occurrence {
public:
    Occurrence(std::string_view text, std::string_view identifier, bool on)
        : m_text(text),
          m_identifier(identifier),
          // An empty identifier would match everywhere and never move a pass on.
          m_at(on && !identifier.empty() ? text.find(identifier) : kNone) {}

    void seek(std::size_t from) {
        if (m_at != kNone && m_at < from) {
            m_at = m_text.find(m_identifier, from);
        }
    }

    bool found() const { return m_at != kNone; }
    std::size_t at() const { return m_at; }
    std::size_t end() const { return m_at + m_identifier.size(); }

private:
    std::string_view m_text;
    std::string_view m_identifier;
    std::size_t m_at;
};

}  // namespace

void scanUserDefined(LineMarker& line, ScanState& state, const ScanContext& context) {
    const UserDefinedComments& user = context.user;
    const std::string_view text = line.text();
    const std::size_t n = text.size();
    Occurrence single(text, user.single, user.singleOn);
    Occurrence start(text, user.start, user.blockOn);
    Occurrence end(text, user.end, user.blockOn);

    std::size_t s = 0;
    for (;;) {
        const FontRole role = byDepth(state);
        single.seek(s);
        start.seek(s);
        end.seek(s);
        const int found = int{single.found()} + int{start.found()} + int{end.found()};

        if (found == 0) {
            line.markRange(s, n, role);
            return;
        }
        if (found == 1) {
            // A lone start or end identifier finishes the line: a second one
            // further on is not counted.
            if (single.found()) {
                line.markRange(s, single.at(), role);
                line.markRange(single.at(), n, FontRole::Comment);
            } else if (start.found()) {
                line.markRange(s, start.at(), role);
                line.markRange(start.at(), n, FontRole::Comment);
                raise(state);
            } else {
                line.markRange(s, end.end(), role);
                lower(state);
                line.markRange(end.end(), n, byDepth(state));
            }
            return;
        }

        // Ties go to the single-line identifier, then to the start identifier.
        const std::size_t earliest = std::min({single.at(), start.at(), end.at()});
        if (single.at() == earliest) {
            line.markRange(s, single.at(), role);
            line.markRange(single.at(), n, FontRole::Comment);
            return;
        }
        if (start.at() == earliest) {
            line.markRange(s, start.at(), role);
            line.markRange(start.at(), start.end(), FontRole::Comment);
            raise(state);
            s = start.end();
            continue;
        }
        // The end identifier is the earliest: it keeps the role that held before it.
        line.markRange(s, end.end(), role);
        lower(state);
        s = end.end();
    }
}

}  // namespace corvena
