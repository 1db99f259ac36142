#pragma once

#include <QRawFont>
#include <optional>

namespace corvena {

/// What a fallback face must offer besides the character.
struct FallbackNeeds {
    bool trueTypeOutlines = false;  ///< glyf outlines, for the program's own PDF writer
};

/// The installed font, in fontconfig's order of fallback for the given font
/// (its family, weight and slant), that has a glyph for the character, at
/// the same pixel size; none when no installed outline font has it. Answers
/// are kept for the whole run.
std::optional<QRawFont> fallbackFace(const QRawFont& font, bool italic, char32_t code,
                                     FallbackNeeds needs);

}  // namespace corvena
