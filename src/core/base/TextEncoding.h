#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvena {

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

/// Appends a file name (normally UTF-8) for a terminal: invalid bytes and
/// control characters become U+FFFD.
void appendFileNameForTerminal(std::string& out, std::string_view name);

}  // namespace corvena
