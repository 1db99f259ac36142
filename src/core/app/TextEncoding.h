#pragma once

#include <string>
#include <string_view>

namespace corvena {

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
