#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvena {

/// How the bytes of a source, and of any text drawn on a device, stand for
/// characters.
enum class TextEncoding : std::uint8_t {
    Windows1252,  ///< each byte is one character of the 8-bit Windows set
    /// each UTF-8 sequence is one character (a code point); a byte that
    /// begins no valid sequence is a character of its own, shown as U+FFFD
    Utf8,
};

/// The [Platform] Encoding setting: how a source's encoding is chosen.
enum class EncodingSetting : std::uint8_t {
    Auto,         ///< UTF-8 when the source is valid UTF-8 beyond ASCII, else Windows-1252
    Utf8,         ///< always UTF-8
    Windows1252,  ///< always Windows-1252, byte for byte
};

/// "auto", "utf-8" (or "utf8") and "windows-1252" (or "cp1252"), in any
/// case; none for anything else.
std::optional<EncodingSetting> parseEncodingSetting(std::string_view text);

inline constexpr char32_t kReplacementCharacter = 0xFFFD;
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

constexpr bool isUtf8Continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

/// One character at the start of UTF-8 text: its valid sequence, or else
/// the first byte alone standing for U+FFFD.
struct Utf8Character {
    char32_t code = 0;
    std::size_t length = 0;  ///< 1 to 4; 0 only for empty text
    bool valid = false;
};
Utf8Character nextUtf8Character(std::string_view text);

/// The bytes the first `count` characters of UTF-8 text take (all of the
/// text when it holds fewer); *counted receives how many characters that is.
std::size_t utf8PrefixLength(std::string_view text, std::size_t count,
                             std::size_t* counted = nullptr);

/// The characters of UTF-8 text, each invalid byte counting as one.
std::size_t utf8CharacterCount(std::string_view text);

/// The bytes at the end of UTF-8 text that begin a sequence the text cuts
/// short (0 to 3): held back when text is read in pieces.
std::size_t unfinishedUtf8Tail(std::string_view text);

/// True when some byte is above 127.
bool hasNonAscii(std::string_view text);

/// True when the text is UTF-8 throughout (ASCII included).
bool isValidUtf8(std::string_view text);

/// The encoding a name (a file name, a description) is shown in: UTF-8 when
/// it is valid UTF-8, otherwise its bytes as Windows-1252.
TextEncoding encodingOfName(std::string_view name);

/// The first `count` characters of a name: characters of UTF-8 when the
/// name is valid UTF-8, otherwise bytes.
std::string_view leadingCharactersOfName(std::string_view name, std::size_t count);

/// Checks bytes given in pieces for being UTF-8 as a whole, a sequence being
/// allowed to run on from one piece into the next.
class Utf8Validator {
public:
    /// Takes the next bytes; false once the bytes so far are not UTF-8.
    bool feed(std::span<const char> bytes);
    /// True when all the bytes were UTF-8 and no sequence is left unfinished.
    bool valid() const { return !m_invalid && m_needed == 0; }
    /// True when some byte was above 127.
    bool sawNonAscii() const { return m_sawNonAscii; }

private:
    bool m_invalid = false;
    bool m_sawNonAscii = false;
    int m_needed = 0;            // continuation bytes still due
    unsigned char m_low = 0x80;  // the range of the next continuation byte
    unsigned char m_high = 0xBF;
};

/// Appends a Unicode code point as UTF-8.
void appendUtf8(std::string& out, char32_t code);

/// The length of the valid UTF-8 sequence at the start of text, with its
/// code point in code; 0 (code unchanged) when the text does not start with
/// one: a stray or missing continuation byte, an overlong form, a surrogate
/// or a value past U+10FFFF.
std::size_t decodeUtf8(std::string_view text, char32_t& code);

/// The Unicode character a Windows-1252 byte stands for. The five bytes the
/// code page leaves unassigned keep their C1 value (U+0081, U+008D, U+008F,
/// U+0090, U+009D), so that they still measure like other glyphs.
char32_t windows1252ToUnicode(unsigned char byte);

/// The Windows-1252 byte of a Unicode character; none when the code page has
/// no byte for it.
std::optional<unsigned char> unicodeToWindows1252(char32_t code);

/// UTF-8 text as Windows-1252 bytes, each character without a byte (and
/// each invalid sequence) becoming "?".
std::string utf8ToWindows1252(std::string_view utf8);

/// Appends bytes as a JSON string, each byte b as the character U+00bb
/// (so the bytes can be told back exactly from the text).
void appendJsonBytes(std::string& out, std::string_view bytes);

/// Appends text that is normally UTF-8 (file names) as a JSON string; bytes
/// that are not valid UTF-8 are taken as U+0080..U+00FF.
void appendJsonUtf8(std::string& out, std::string_view text);

/// Appends Windows-1252 text as UTF-8 for a terminal. Control characters
/// become U+FFFD so that a source cannot send escape sequences.
void appendWindows1252ForTerminal(std::string& out, std::string_view bytes);

/// Appends text as a JSON string: Windows-1252 text as appendJsonBytes()
/// does, UTF-8 text as its characters, each invalid byte as U+FFFD.
void appendJsonText(std::string& out, std::string_view text, TextEncoding encoding);

/// Appends UTF-8 text for a terminal: controls (C0, DEL, C1) and invalid
/// bytes become U+FFFD, so that a source cannot send escape sequences.
void appendUtf8ForTerminal(std::string& out, std::string_view text);

/// Appends a file name (normally UTF-8) for a terminal: invalid bytes and
/// control characters become U+FFFD.
void appendFileNameForTerminal(std::string& out, std::string_view name);

}  // namespace corvena
