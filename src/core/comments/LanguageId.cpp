/*
 * Converts LanguageId values to and from their enumerator names with a single table, searched
 * linearly in both directions. Parsing also accepts a decimal number, so stored values that are
 * not in the table are still accepted.
 */
#include "core/comments/LanguageId.h"

#include <array>
#include <charconv>
#include <utility>

namespace corvena {
namespace {

constexpr std::array<std::pair<LanguageId, std::string_view>, 15> kNames{{
    {LanguageId::Unknown, "Unknown"},
    {LanguageId::Assembler, "Assembler"},
    {LanguageId::Basic, "Basic"},
    {LanguageId::C, "C"},
    {LanguageId::Cpp, "Cpp"},
    {LanguageId::Pascal, "Pascal"},
    {LanguageId::PovRay, "PovRay"},
    {LanguageId::Generic, "Generic"},
    {LanguageId::UserDefined, "UserDefined"},
    {LanguageId::CHeader, "CHeader"},
    {LanguageId::Clipper, "Clipper"},
    {LanguageId::Cobol, "Cobol"},
    {LanguageId::Fortran, "Fortran"},
    {LanguageId::PascalHeader, "PascalHeader"},
    {LanguageId::Lisp, "Lisp"},
}};

}  // namespace

std::string_view languageName(LanguageId id) {
    for (const auto& [value, name] : kNames) {
        if (value == id) {
            return name;
        }
    }
    return {};
}

std::optional<LanguageId> parseLanguageId(std::string_view text) {
    for (const auto& [value, name] : kNames) {
        if (name == text) {
            return value;
        }
    }
    // from_chars rejects values outside int16_t, and the ptr check rejects trailing text such as
    // "102x"; leading blanks and a "+" sign also fail.
    std::int16_t number = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    // Any number in range becomes a LanguageId, named or not: "-1" gives Unknown and "999" gives
    // an unnamed value that scannerFor sends to scanGeneric.
    return static_cast<LanguageId>(number);
}

}  // namespace corvena
