/*
 * Supplies a fixed list of four font families in an unsorted order, a one-entry substitution map
 * and a screen resolution of 96. It counts how often the family list is asked for.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/engine/FontCatalogue.h"

namespace corvena::test {

/// A family with the four usual styles.
inline FontFamilyInfo fourStyleFamily(std::string name, bool fixedPitch) {
    // Regular and Italic have weight 400, Bold and Bold Italic have weight 700, and the italic
    // flag marks the slanted two.
    return FontFamilyInfo{std::move(name),
                          fixedPitch,
                          {{"Regular", 400, false},
                           {"Italic", 400, true},
                           {"Bold", 700, false},
                           {"Bold Italic", 700, true}}};
}

/// Fonts held in a list, listed in an order of their own (not sorted).
class FakeFontCatalogue : public FontCatalogue {
public:
    // The printer is ignored, and every call returns a copy of list and adds one to familiesAsked.
    std::vector<FontFamilyInfo> families(const PrintDevice& /*printer*/) override {
        ++familiesAsked;
        return list;
    }
    std::string substituteFamily(const std::string& faceName) override {
        const auto found = substitutes.find(faceName);
        // A face with no entry gives an empty string.
        return found == substitutes.end() ? std::string() : found->second;
    }
    int screenResolution() override { return dpi; }

    // DejaVu Sans Mono sits between the two Liberation mono and serif families and names its
    // styles Book and Oblique, so code that needs sorted or Regular/Italic names must handle that
    // itself.
    std::vector<FontFamilyInfo> list{
        fourStyleFamily("Liberation Sans", false),
        fourStyleFamily("Liberation Mono", true),
        FontFamilyInfo{"DejaVu Sans Mono",
                       true,
                       {{"Book", 400, false},
                        {"Oblique", 400, true},
                        {"Bold", 700, false},
                        {"Bold Oblique", 700, true}}},
        fourStyleFamily("Liberation Serif", false),
    };
    std::map<std::string, std::string> substitutes{{"Courier New", "Liberation Mono"}};
    int dpi = 96;
    int familiesAsked = 0;
};

}  // namespace corvena::test
