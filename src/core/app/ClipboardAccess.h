#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvena {

/// The system clipboard as the program uses it: whether it holds text, and
/// that text: the Text format as the platform's Unicode text in UTF-8 (the
/// print job converts it to Windows-1252 under that setting), the OemText
/// format as its bytes.
class ClipboardAccess {
public:
    enum class TextFormat { None, Text, OemText };

    virtual ~ClipboardAccess() = default;

    /// False when another program holds the clipboard.
    virtual bool open() = 0;
    virtual void close() = 0;
    /// The text format on offer while open: Text when there is text, else
    /// OemText, else None.
    virtual TextFormat availableText() const = 0;
    /// The whole data block of a format while open (it may hold a NUL and
    /// bytes after it); nullopt when the data cannot be had.
    virtual std::optional<std::string> data(TextFormat format) = 0;
};

/// What the program remembers of the clipboard between the Get command and
/// printing: the language and description chosen for it and its checksum.
struct ClipboardState {
    int languageButton = 0;      ///< 0: not chosen yet (the dialog then offers Generic)
    std::string description;     ///< at most 19 characters
    std::int32_t checksum = -1;  ///< -1: not available
    std::string entryText;       ///< the list entry that stands for the clipboard; empty: none
};

/// The sum of the byte values (0..255) up to the first NUL, wrapping as a
/// 32-bit signed sum would.
std::int32_t clipboardChecksum(std::string_view bytes);

}  // namespace corvena
