/*
 * Converts, checks and escapes text in UTF-8 and Windows-1252. decodeUtf8 is the strict decoder,
 * and nextUtf8Character wraps it so that any failure becomes one byte standing for U+FFFD; the
 * counting, JSON and terminal helpers all advance through text with one or the other.
 * Utf8Validator checks UTF-8 in pieces and keeps its progress in its own fields; isValidUtf8 feeds
 * it once, and encodingOfName and leadingCharactersOfName build on that result. The only other
 * shared data is the constant Windows-1252 table, read in both directions.
 */
#include "core/base/TextEncoding.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "core/base/AsciiCase.h"

namespace corvena {
namespace {

// Escapes one code point for a JSON string. Every other code, DEL and non-ASCII included, is
// appended as UTF-8, so a byte value 0xE9 passed in as a code comes out as C3 A9.
void appendJsonCharacter(std::string& out, char32_t code) {
    static constexpr char kHex[] = "0123456789abcdef";
    switch (code) {
        case '"':
            out += "\\\"";
            return;
        case '\\':
            out += "\\\\";
            return;
        case '\n':
            out += "\\n";
            return;
        case '\r':
            out += "\\r";
            return;
        case '\t':
            out += "\\t";
            return;
        default:
            break;
    }
    if (code < 0x20) {
        out += "\\u00";
        out += kHex[code >> 4];
        out += kHex[code & 0xF];
        return;
    }
    appendUtf8(out, code);
}

// Windows-1252 0x80..0x9F; every other byte is the Unicode character of the
// same value.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

// The encoded length is chosen by range. For example, U+20AC gives E0|2 = E2, then 80|(0x82&0x3F)
// = 82, then 80|0x2C = AC.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::size_t decodeUtf8(std::string_view text, char32_t& code) {
    if (text.empty()) {
        return 0;
    }
    // The lead byte sets the sequence length and the smallest value that length may hold. A
    // continuation byte (80..BF) or F8..FF as the lead falls to the final else and fails.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence the text cuts short fails, even when the bytes that are present are well formed.
    if (text.size() < length) {
        return 0;
    }
    // 0x7F >> length keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four.
    char32_t value = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The minimum rejects overlong forms (C0 80 decodes to 0, below 0x80). This check also rejects
    // UTF-16 surrogates, and the 10FFFF bound rejects leads F5..F7, which pass the mask test at
    // the lead.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    code = value;
    return length;
}

char32_t windows1252ToUnicode(unsigned char byte) {
    // Only 0x80..0x9F go through the table, at index byte - 0x80; every other byte is its own code
    // point.
    return byte >= 0x80 && byte <= 0x9F ? kWindows1252High[byte - 0x80] : byte;
}

std::optional<unsigned char> unicodeToWindows1252(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
        return static_cast<unsigned char>(code);
    }
    // A linear search of the 32 table entries. The five C1 values the table keeps map back to
    // their own bytes (U+0081 gives 0x81), while other C1 codes such as U+0085 have no byte.
    for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == code) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string utf8ToWindows1252(std::string_view utf8) {
    std::string bytes;
    bytes.reserve(utf8.size());
    // Each step appends exactly one byte for at least one byte consumed, so the reserve covers the
    // whole result. An invalid byte is consumed alone as U+FFFD, which has no byte and so becomes
    // '?'.
    while (!utf8.empty()) {
        char32_t code = 0;
        std::size_t length = decodeUtf8(utf8, code);
        if (length == 0) {
            length = 1;
            code = 0xFFFD;
        }
        const std::optional<unsigned char> byte = unicodeToWindows1252(code);
        bytes += byte ? static_cast<char>(*byte) : '?';
        utf8.remove_prefix(length);
    }
    return bytes;
}

std::optional<EncodingSetting> parseEncodingSetting(std::string_view text) {
    for (const auto& [name, setting] :
         {std::pair{"auto", EncodingSetting::Auto}, std::pair{"utf-8", EncodingSetting::Utf8},
          std::pair{"utf8", EncodingSetting::Utf8},
          std::pair{"windows-1252", EncodingSetting::Windows1252},
          std::pair{"cp1252", EncodingSetting::Windows1252}}) {
        if (equalsIgnoringAsciiCase(text, name)) {
            return setting;
        }
    }
    return std::nullopt;
}

Utf8Character nextUtf8Character(std::string_view text) {
    if (text.empty()) {
        // Empty text yields length 0 with valid false; every other failure consumes exactly one
        // byte.
        return {};
    }
    char32_t code = 0;
    const std::size_t length = decodeUtf8(text, code);
    if (length == 0) {
        return Utf8Character{kReplacementCharacter, 1, false};
    }
    return Utf8Character{code, length, true};
}

std::size_t utf8PrefixLength(std::string_view text, std::size_t count, std::size_t* counted) {
    std::size_t pos = 0;
    std::size_t characters = 0;
    while (pos < text.size() && characters < count) {
        // Eight ASCII characters at a time: most of a source's text.
        if (characters + 8 <= count && pos + 8 <= text.size()) {
            std::uint64_t word;
            std::memcpy(&word, text.data() + pos, sizeof word);
            if ((word & 0x8080808080808080ULL) == 0) {
                pos += 8;
                characters += 8;
                continue;
            }
        }
        const auto byte = static_cast<unsigned char>(text[pos]);
        // An invalid byte counts as one character of length 1, matching nextUtf8Character.
        pos += byte < 0x80 ? 1 : nextUtf8Character(text.substr(pos)).length;
        ++characters;
    }
    if (counted != nullptr) {
        *counted = characters;
    }
    return pos;
}

std::size_t utf8CharacterCount(std::string_view text) {
    std::size_t counted = 0;
    // A character takes at least one byte, so a count equal to the byte size always covers the
    // whole text.
    utf8PrefixLength(text, text.size(), &counted);
    return counted;
}

std::size_t unfinishedUtf8Tail(std::string_view text) {
    // The lead byte of the last sequence lies within its last 3 bytes.
    for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if (isUtf8Continuation(byte)) {
            continue;
        }
        // The lead byte's class gives the full sequence length. A tail E2 82 gives length 3 at
        // back 2, so 2 bytes are held back; E2 82 AC gives length 3 at back 3, so nothing is held
        // back. An ASCII last byte gives 0, and three trailing continuation bytes end the loop
        // with 0.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

bool hasNonAscii(std::string_view text) {
    std::size_t pos = 0;
    // 32 bytes, then 8, at a time: sources are mostly ASCII.
    for (; pos + 32 <= text.size(); pos += 32) {
        std::uint64_t words[4];
        std::memcpy(words, text.data() + pos, sizeof words);
        // Every byte above 127 has its high bit set, so OR-ing the words and masking those bits
        // finds one in any of the 32 bytes.
        if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) != 0) {
            return true;
        }
    }
    for (; pos + 8 <= text.size(); pos += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + pos, sizeof word);
        if ((word & 0x8080808080808080ULL) != 0) {
            return true;
        }
    }
    for (; pos < text.size(); ++pos) {
        if (static_cast<unsigned char>(text[pos]) >= 0x80) {
            return true;
        }
    }
    return false;
}

bool isValidUtf8(std::string_view text) {
    Utf8Validator validator;
    // valid() also requires no unfinished sequence, so text ending inside a sequence fails here.
    validator.feed(text);
    return validator.valid();
}

TextEncoding encodingOfName(std::string_view name) {
    // An ASCII-only name is valid UTF-8 and is therefore classed as Utf8.
    return isValidUtf8(name) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

std::string_view leadingCharactersOfName(std::string_view name, std::size_t count) {
    if (encodingOfName(name) == TextEncoding::Utf8) {
        return name.substr(0, utf8PrefixLength(name, count));
    }
    // For Windows-1252 a character is a byte, so the count applies directly.
    return name.substr(0, count);
}

bool Utf8Validator::feed(std::span<const char> bytes) {
    // Once set, the invalid flag stays set; all other state carries over from the previous call,
    // so a sequence may span pieces.
    if (m_invalid) {
        return false;
    }
    const std::size_t n = bytes.size();
    std::size_t pos = 0;
    while (pos < n) {
        // The ASCII fast path runs only between sequences. A continuation byte that is still due
        // must be checked one byte at a time.
        if (m_needed == 0) {
            // ASCII between sequences: 32 bytes, then 8, at a time.
            while (pos + 32 <= n) {
                std::uint64_t words[4];
                std::memcpy(words, bytes.data() + pos, sizeof words);
                if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL) != 0) {
                    break;
                }
                pos += 32;
            }
            while (pos + 8 <= n) {
                std::uint64_t word;
                std::memcpy(&word, bytes.data() + pos, sizeof word);
                if ((word & 0x8080808080808080ULL) != 0) {
                    break;
                }
                pos += 8;
            }
            if (pos == n) {
                break;
            }
        }
        const auto byte = static_cast<unsigned char>(bytes[pos++]);
        if (m_needed > 0) {
            if (byte < m_low || byte > m_high) {
                m_invalid = true;
                return false;
            }
            --m_needed;
            // Only the second byte has a narrowed range. Resetting to 80..BF keeps the rule that
            // the range is 80..BF whenever no sequence is open, which the two-byte leads C2..DF
            // rely on, since they leave the range unchanged.
            m_low = 0x80;
            m_high = 0xBF;
            continue;
        }
        if (byte < 0x80) {
            continue;
        }
        m_sawNonAscii = true;
        // The second byte's range rules out overlong forms, surrogates and
        // values past U+10FFFF.
        if (byte >= 0xC2 && byte <= 0xDF) {
            m_needed = 1;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            m_needed = 2;
            // E0 needs A0..BF next, so E0 80 80 (overlong) fails. ED needs 80..9F, so ED A0 80
            // (U+D800) fails.
            m_low = byte == 0xE0 ? 0xA0 : 0x80;
            m_high = byte == 0xED ? 0x9F : 0xBF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            m_needed = 3;
            // F0 needs 90..BF (no overlong form), and F4 needs 80..8F (nothing past U+10FFFF).
            m_low = byte == 0xF0 ? 0x90 : 0x80;
            m_high = byte == 0xF4 ? 0x8F : 0xBF;
        } else {
            // C0, C1, F5..FF and a continuation byte with no open sequence all end here.
            m_invalid = true;
            return false;
        }
    }
    return true;
}

void appendJsonText(std::string& out, std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252) {
        appendJsonBytes(out, text);
        return;
    }
    out += '"';
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Each invalid byte advances by one and is written as U+FFFD.
        const Utf8Character character = nextUtf8Character(text.substr(pos));
        appendJsonCharacter(out, character.code);
        pos += character.length;
    }
    out += '"';
}

void appendUtf8ForTerminal(std::string& out, std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const Utf8Character character = nextUtf8Character(text.substr(pos));
        const char32_t code = character.code;
        // The control test comes first. An invalid byte has code U+FFFD, which is not a control,
        // so it reaches the last branch. A valid character is copied from the source bytes, not
        // re-encoded.
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        if (control) {
            appendUtf8(out, kReplacementCharacter);
        } else if (character.valid) {
            out.append(text.substr(pos, character.length));
        } else {
            appendUtf8(out, kReplacementCharacter);
        }
        pos += character.length;
    }
}

void appendJsonBytes(std::string& out, std::string_view bytes) {
    out += '"';
    std::size_t plain = 0;  // the start of a run that needs no escape
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        // Printable ASCII other than the quote and backslash is left in place and later appended
        // as one run starting at plain. Bytes 80..FF go to appendJsonCharacter as code points
        // U+0080..U+00FF.
        if (byte >= 0x20 && byte < 0x80 && byte != '"' && byte != '\\') {
            continue;
        }
        out.append(bytes.substr(plain, i - plain));
        appendJsonCharacter(out, byte);
        plain = i + 1;
    }
    out.append(bytes.substr(plain));
    out += '"';
}

void appendJsonUtf8(std::string& out, std::string_view text) {
    out += '"';
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t code = 0;
        const std::size_t length = decodeUtf8(text.substr(pos), code);
        // Length 1 (ASCII) and 0 (invalid) both go through appendJsonCharacter, so quotes and
        // controls are escaped and an invalid byte b becomes U+00bb.
        if (length <= 1) {
            appendJsonCharacter(out, static_cast<unsigned char>(text[pos]));
            ++pos;
        } else {
            out.append(text.substr(pos, length));
            pos += length;
        }
    }
    out += '"';
}

void appendWindows1252ForTerminal(std::string& out, std::string_view bytes) {
    for (char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x20 || c == 0x7F) {
            appendUtf8(out, 0xFFFD);
        } else if (c >= 0x80 && c < 0xA0) {
            const char32_t code = windows1252ToUnicode(c);
            appendUtf8(out, code < 0xA0 ? 0xFFFD : code);
        } else {
            appendUtf8(out, c);
        }
    }
}

void appendFileNameForTerminal(std::string& out, std::string_view name) {
    std::size_t pos = 0;
    while (pos < name.size()) {
        char32_t code = 0;
        const std::size_t length = decodeUtf8(name.substr(pos), code);
        const auto lead = static_cast<unsigned char>(name[pos]);
        // An invalid byte, or a one-byte control below 0x20 or DEL, is replaced and advances one
        // byte. Every valid sequence is copied as it stands.
        if (length == 0 || (length == 1 && (lead < 0x20 || lead == 0x7F))) {
            appendUtf8(out, 0xFFFD);
            ++pos;
        } else {
            out.append(name.substr(pos, length));
            pos += length;
        }
    }
}

}  // namespace corvena
