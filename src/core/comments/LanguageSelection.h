#pragma once

#include <cstdint>
#include <string_view>

#include "core/comments/LanguageId.h"

namespace corvena {

/// The language a button of the Clipboard Format dialog selects (150 Assembler
/// to 163 Generic); Unknown for any other number.
LanguageId languageForButton(int clipboardLanguageButton);

/// The comment syntax of a source. Clipboard text takes the language of its
/// button. A file takes it from the extension of displayName (from its first
/// "."), the user's extension tested before the built-in ones. customUse turns
/// the user's syntax on for names without an extension when it is not 0, for
/// names with one only when it is 1. Returns Unknown when nothing fits.
LanguageId languageForSource(bool isClipboard, std::string_view displayName,
                             int clipboardLanguageButton, std::int16_t customUse,
                             std::string_view customExtension);

/// The language as the Clipboard Format dialog names it ("C++", "POV Ray
/// Tracer"); empty for Unknown and for values without a language.
std::string_view languageLabel(LanguageId id);

}  // namespace corvena
