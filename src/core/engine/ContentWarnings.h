#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/TextEncoding.h"
#include "core/engine/ContentWarningPrompt.h"
#include "core/engine/LineReader.h"
#include "core/engine/PrintPolicy.h"
#include "core/engine/WarningMode.h"

namespace corvena {

/// The two content warnings of a run: possibly binary content and form
/// feeds. Each is asked at most once per source, as its mode allows, before
/// any line of the chunk holding the byte is printed. The questions go
/// through the policy, whose prompt may change the modes.
class ContentWarnings : public ChunkInspector {
public:
    ContentWarnings(WarningModes& modes, PrintPolicy& policy) : m_modes(modes), m_policy(policy) {}

    /// Before each source of a batch.
    void armForSource();
    /// After a batch, also one that was stopped.
    void endBatch();
    /// The name the Warning dialog shows as its caption.
    void setDisplayName(std::string displayName) { m_displayName = std::move(displayName); }
    /// Checks each character in order (in a UTF-8 chunk characters, not
    /// bytes); false when the user chose not to go on.
    bool inspect(std::span<const unsigned char> bytes, TextEncoding encoding) override;

    bool binaryArmed() const { return m_warnBinaryThisSource; }
    /// The modes the next question would be asked in.
    const WarningModes& modes() const { return m_modes; }
    bool formFeedArmed() const { return m_warnFormFeedThisSource; }

private:
    WarningModes& m_modes;
    PrintPolicy& m_policy;
    std::string m_displayName;
    bool m_warnBinaryThisSource = true;
    bool m_warnFormFeedThisSource = true;
};

/// True for a byte a text source may hold: 32..126, tab, LF, form feed, CR, Ctrl+Z.
constexpr bool isTextByte(unsigned char c) {
    return (c >= 32 && c <= 126) || c == 9 || c == 10 || c == 12 || c == 13 || c == 26;
}

/// The first character of the text that a text source would not hold, with
/// its number (for an invalid UTF-8 sequence, its first byte) and where it
/// starts: in Windows-1252 every byte but the text bytes; in UTF-8 the
/// controls other than tab, LF, form feed, CR and Ctrl+Z, DEL, the C1
/// controls and invalid sequences, never a letter of any script.
struct BinaryCharacter {
    std::uint32_t code = 0;
    std::size_t at = 0;
};
std::optional<BinaryCharacter> firstBinaryCharacter(std::string_view text, TextEncoding encoding);

}  // namespace corvena
