#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvena {

/// A comment syntax. Values outside the named ones are legal (they come from
/// stored settings and dialogs) and are scanned like Generic.
enum class LanguageId : std::int16_t {
    Unknown = -1,
    Assembler = 100,
    Basic = 101,
    C = 102,
    Cpp = 103,
    Pascal = 104,
    PovRay = 105,
    Generic = 107,
    UserDefined = 108,
    CHeader = 109,
    Clipper = 110,
    Cobol = 111,
    Fortran = 112,
    PascalHeader = 113,
    Lisp = 114,
};

/// The enumerator's name ("Cpp", "PascalHeader"), or an empty view for a value
/// without a name.
std::string_view languageName(LanguageId id);

/// Parses an enumerator name (exact case) or a decimal number in the 16-bit range.
std::optional<LanguageId> parseLanguageId(std::string_view text);

}  // namespace corvena
