#pragma once

#include "core/engine/FontCatalogue.h"

namespace corvena {

/// The system's fonts through Qt's font database. Both kinds of printer
/// print every scalable font the system has: the PDF printer embeds
/// TrueType outlines itself and hands other outlines to Qt's PDF engine,
/// which embeds them too; system printers get what Qt sends them, the same
/// fonts embedded. Needs a QGuiApplication.
class QtFontCatalogue : public FontCatalogue {
public:
    std::vector<FontFamilyInfo> families(const PrintDevice& printer) override;
    std::string substituteFamily(const std::string& faceName) override;
    int screenResolution() override;
};

}  // namespace corvena
