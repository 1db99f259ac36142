/*
 * Finds the comment language of a source. Clipboard text is looked up by its dialog button number.
 * A file is looked up by the extension of its name: first against the user's custom extension,
 * then against a fixed table, ignoring ASCII case. Three constant tables (buttons, extensions and
 * dialog labels) are each searched linearly. The custom extension may use "?" wildcards, and a few
 * special patterns stand for "no extension".
 */
#include "core/comments/LanguageSelection.h"

#include <array>
#include <utility>

#include "core/base/AsciiCase.h"

namespace corvena {
namespace {

struct ButtonEntry {
    int button;
    LanguageId language;
};

// The button numbers are contiguous from 150 to 163, but they do not follow the enum order.
constexpr std::array<ButtonEntry, 14> kButtons{{
    {150, LanguageId::Assembler},
    {151, LanguageId::Basic},
    {152, LanguageId::C},
    {153, LanguageId::Cobol},
    {154, LanguageId::Cpp},
    {155, LanguageId::Fortran},
    {156, LanguageId::CHeader},
    {157, LanguageId::PascalHeader},
    {158, LanguageId::Lisp},
    {159, LanguageId::Pascal},
    {160, LanguageId::PovRay},
    {161, LanguageId::Clipper},
    {162, LanguageId::UserDefined},
    {163, LanguageId::Generic},
}};

// Compared in this order; the first equal one wins.
constexpr std::array<std::pair<std::string_view, LanguageId>, 12> kExtensions{{
    {".ASM", LanguageId::Assembler},
    {".BAS", LanguageId::Basic},
    {".C", LanguageId::C},
    {".H", LanguageId::CHeader},
    {".CPP", LanguageId::Cpp},
    {".PAS", LanguageId::Pascal},
    {".POV", LanguageId::PovRay},
    {".PRG", LanguageId::Clipper},
    {".CBL", LanguageId::Cobol},
    {".FOR", LanguageId::Fortran},
    {".INC", LanguageId::PascalHeader},
    {".LSP", LanguageId::Lisp},
}};

// Unknown has no entry, so languageLabel gives an empty view for it.
constexpr std::array<std::pair<LanguageId, std::string_view>, 14> kLabels{{
    {LanguageId::Assembler, "Assembler"},
    {LanguageId::Basic, "Basic"},
    {LanguageId::C, "C"},
    {LanguageId::Cpp, "C++"},
    {LanguageId::Pascal, "Pascal"},
    {LanguageId::PovRay, "POV Ray Tracer"},
    {LanguageId::Generic, "Generic"},
    {LanguageId::UserDefined, "User Defined"},
    {LanguageId::CHeader, "C,C++ Header"},
    {LanguageId::Clipper, "Clipper"},
    {LanguageId::Cobol, "Cobol"},
    {LanguageId::Fortran, "Fortran"},
    {LanguageId::PascalHeader, "Pascal Header"},
    {LanguageId::Lisp, "Lisp"},
}};

// "?" stands for one character inside the extension and for nothing past its
// end; every other pattern byte must equal the upper-cased extension byte.
bool matchesPattern(std::string_view extension, std::string_view pattern) {
    // A pattern without "?" is left to the exact comparison in languageForSource. An extension
    // longer than the pattern cannot match, since each "?" absorbs at most one character.
    if (pattern.find('?') == std::string_view::npos || extension.size() > pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '?') {
            continue;
        }
        if (i >= extension.size() || pattern[i] != asciiUpper(extension[i])) {
            return false;
        }
    }
    return true;
}

bool matchesNoExtension(std::string_view customExtension) {
    for (std::string_view pattern : {".", ".???", ".??", ".?"}) {
        if (equalsIgnoringAsciiCase(customExtension, pattern)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Any number outside 150..163, including 0, yields Unknown.
LanguageId languageForButton(int clipboardLanguageButton) {
    for (const auto& [button, language] : kButtons) {
        if (button == clipboardLanguageButton) {
            return language;
        }
    }
    return LanguageId::Unknown;
}

LanguageId languageForSource(bool isClipboard, std::string_view displayName,
                             int clipboardLanguageButton, std::int16_t customUse,
                             std::string_view customExtension) {
    if (isClipboard) {
        // The user chose the language for this text; CustomUse plays no part.
        return languageForButton(clipboardLanguageButton);
    }
    // The extension starts at the first dot, so "a.tar.c" gives ".tar.c", which matches no
    // built-in entry.
    const std::size_t dot = displayName.find('.');
    // A name ending in a dot, such as "README.", counts as having no extension.
    if (dot == std::string_view::npos || dot + 1 == displayName.size()) {
        if (customUse != 0 && matchesNoExtension(customExtension)) {
            return LanguageId::UserDefined;
        }
        return LanguageId::Unknown;
    }
    // The extension keeps its dot, to match table entries such as ".C".
    const std::string_view extension = displayName.substr(dot);
    if (customUse == 1 && (equalsIgnoringAsciiCase(extension, customExtension) ||
                           matchesPattern(extension, customExtension))) {
        return LanguageId::UserDefined;
    }
    for (const auto& [builtIn, language] : kExtensions) {
        if (equalsIgnoringAsciiCase(extension, builtIn)) {
            return language;
        }
    }
    return LanguageId::Unknown;
}

std::string_view languageLabel(LanguageId id) {
    for (const auto& [language, label] : kLabels) {
        if (language == id) {
            return label;
        }
    }
    return {};
}

}  // namespace corvena
