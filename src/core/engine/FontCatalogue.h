#pragma once

#include <string>
#include <vector>

#include "core/engine/PrintDevice.h"

namespace corvena {

/// One style of a font family as the system names it ("Bold Italic").
struct FontStyleInfo {
    std::string name;
    int weight = 400;  ///< 100 (thin) to 900 (black); 400 regular, 700 bold
    bool italic = false;
    friend bool operator==(const FontStyleInfo&, const FontStyleInfo&) = default;
};

/// A font family that a printer can print.
struct FontFamilyInfo {
    std::string name;  ///< what a logical font's face name says to get it
    bool fixedPitch = false;
    std::vector<FontStyleInfo> styles;
    friend bool operator==(const FontFamilyInfo&, const FontFamilyInfo&) = default;
};

/// The fonts of the system, as the font chooser lists them. The desktop
/// program asks the platform's font database; tests give fixed lists.
class FontCatalogue {
public:
    virtual ~FontCatalogue() = default;
    /// Every scalable font family the printer of the device can print, with
    /// its styles; empty when the font system cannot tell.
    virtual std::vector<FontFamilyInfo> families(const PrintDevice& printer) = 0;
    /// The family a face name prints in when it is not a family itself (a
    /// name the system substitutes, "Courier New" for a metric twin); empty
    /// when the system has no such face.
    virtual std::string substituteFamily(const std::string& faceName) = 0;
    /// Dots per inch of the screen, vertically: samples are drawn at it.
    virtual int screenResolution() = 0;
};

}  // namespace corvena
