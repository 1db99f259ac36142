#include "core/engine/ContentWarnings.h"

#include <array>

namespace corvena {
namespace {

bool armedBy(WarningMode mode) {
    return mode != WarningMode::QuietForBatch && mode != WarningMode::QuietForSession &&
           mode != WarningMode::NeverWarn;
}

}  // namespace

void ContentWarnings::armForSource() {
    m_warnBinaryThisSource = armedBy(m_modes.binary);
    m_warnFormFeedThisSource = armedBy(m_modes.formFeed);
}

void ContentWarnings::endBatch() {
    if (m_modes.binary == WarningMode::QuietForBatch) {
        m_modes.binary = WarningMode::WarnPerFile;
        m_warnBinaryThisSource = true;
    }
    if (m_modes.formFeed == WarningMode::QuietForBatch) {
        m_modes.formFeed = WarningMode::WarnPerFile;
        m_warnFormFeedThisSource = true;
    }
}

// Bytes that may call for a warning: anything a text file would not hold, and form feeds.
constexpr std::array<bool, 256> kWorthALook = [] {
    std::array<bool, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[c] = !isTextByte(static_cast<unsigned char>(c)) || c == 12;
    }
    return table;
}();

bool ContentWarnings::inspect(std::span<const unsigned char> bytes) {
    for (const unsigned char c : bytes) {
        if (!kWorthALook[c]) {
            continue;
        }
        if (!m_warnBinaryThisSource && !m_warnFormFeedThisSource) {
            return true;  // nothing left to ask about in this source
        }
        if (m_warnBinaryThisSource && !isTextByte(c)) {
            if (!m_policy.continueAfterWarning(ContentWarningKind::Binary, c, m_displayName)) {
                return false;
            }
            m_warnBinaryThisSource = false;
        }
        if (c == 12 && m_warnFormFeedThisSource) {
            if (!m_policy.continueAfterWarning(ContentWarningKind::FormFeed, c, m_displayName)) {
                return false;
            }
            m_warnFormFeedThisSource = false;
        }
    }
    return true;
}

}  // namespace corvena
