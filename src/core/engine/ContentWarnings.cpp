/*
 * Scans each chunk of a source for bytes that may call for a warning, eight at a time first and
 * then byte by byte. For each armed warning it asks the policy once per source. armForSource sets
 * the two per-source flags from the modes, a yes answer clears its flag, and endBatch turns
 * batch-long quiet modes back into per-file warnings. firstBinaryCharacter uses the same
 * per-character test.
 */
#include "core/engine/ContentWarnings.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace corvena {
namespace {

// Any mode but the three quiet ones arms the warning.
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
    // The flag is set at once as well, not only at the next armForSource.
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
        // Form feed is a text byte, yet it is marked here so the form-feed warning sees it.
        table[c] = !isTextByte(static_cast<unsigned char>(c)) || c == 12;
    }
    return table;
}();

namespace {

// One character at bytes[i]: whether it is binary, its number, its length.
struct Checked {
    bool binary = false;
    std::uint32_t code = 0;
    std::size_t length = 1;
};

Checked checkAt(std::span<const unsigned char> bytes, std::size_t i, TextEncoding encoding) {
    const unsigned char c = bytes[i];
    // ASCII bytes, and every byte of a Windows-1252 source, are judged alone, with the byte as the
    // code.
    if (c < 0x80 || encoding == TextEncoding::Windows1252) {
        return Checked{!isTextByte(c), c, 1};
    }
    const Utf8Character character = nextUtf8Character(
        std::string_view(reinterpret_cast<const char*>(bytes.data()) + i, bytes.size() - i));
    if (!character.valid) {
        // An invalid sequence counts as binary; it is reported by its first byte and stepped over
        // one byte at a time.
        return Checked{true, c, 1};
    }
    // Beyond ASCII only the C1 controls are no text.
    return Checked{character.code < 0xA0, character.code, character.length};
}

}  // namespace

// True when some of eight bytes may be worth a look: below 32 or above 126.
// False positives only cost a closer look.
constexpr bool mayBeWorthALook(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    // A byte below 32 wraps in the subtraction to a value with its high bit set, and ~word keeps
    // that lane only when the byte itself is below 128.
    const std::uint64_t below32 = (word - kOnes * 0x20) & ~word & kHighs;
    // Adding one sets the high bit of a byte of 127, and the OR keeps it for bytes of 128 and up.
    const std::uint64_t above126 = ((word + kOnes) | word) & kHighs;
    return (below32 | above126) != 0;
}

bool ContentWarnings::inspect(std::span<const unsigned char> bytes, TextEncoding encoding) {
    const unsigned char* const end = bytes.data() + bytes.size();
    for (const unsigned char* at = bytes.data(); at < end; ++at) {
        // Plain text passes eight bytes at a time.
        while (end - at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, at, sizeof word);
            if (mayBeWorthALook(word)) {
                break;
            }
            at += 8;
        }
        // Reached when the fast loop consumed the chunk to its end.
        if (at == end) {
            break;
        }
        const unsigned char c = *at;
        if (!kWorthALook[c]) {
            continue;
        }
        // Both questions are already answered or disarmed, so the rest of the chunk need not be
        // decoded.
        if (!m_warnBinaryThisSource && !m_warnFormFeedThisSource) {
            return true;  // nothing left to ask about in this source
        }
        const Checked checked =
            checkAt(bytes, static_cast<std::size_t>(at - bytes.data()), encoding);
        // Skips the character's continuation bytes; the loop's increment then moves past its last
        // byte.
        at += checked.length - 1;
        if (m_warnBinaryThisSource && checked.binary) {
            if (!m_policy.continueAfterWarning(ContentWarningKind::Binary, checked.code,
                                               m_displayName)) {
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

std::optional<BinaryCharacter> firstBinaryCharacter(std::string_view text, TextEncoding encoding) {
    const std::span<const unsigned char> bytes(reinterpret_cast<const unsigned char*>(text.data()),
                                               text.size());
    for (std::size_t i = 0; i < bytes.size();) {
        // Text bytes, form feed included, are skipped without decoding.
        if (isTextByte(bytes[i])) {
            ++i;
            continue;
        }
        const Checked checked = checkAt(bytes, i, encoding);
        if (checked.binary) {
            return BinaryCharacter{checked.code, i};
        }
        i += checked.length;
    }
    return std::nullopt;
}

}  // namespace corvena
