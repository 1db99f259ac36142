#pragma once

#include <optional>

#include "core/app/FontSpec.h"
#include "core/base/MessageHost.h"
#include "core/engine/PrintDevice.h"

namespace corvena {

/// The logical font of a stored font for a printer of the given vertical
/// resolution: height = -(LOGPIXELSY x Points / 72), rounded.
LogicalFont logicalFontFor(const FontSpec& stored, int logPixelsY);

/// The two fonts of one print job, made on its device. On destruction the
/// device's initial font is selected again and both fonts are deleted.
class PrintFonts {
public:
    PrintFonts(PrintDevice& device, FontHandle normal, FontHandle comment, FontHandle initial)
        : m_device(&device), m_normal(normal), m_comment(comment), m_initial(initial) {}
    ~PrintFonts();
    PrintFonts(PrintFonts&& other) noexcept;
    PrintFonts& operator=(PrintFonts&&) = delete;
    PrintFonts(const PrintFonts&) = delete;
    PrintFonts& operator=(const PrintFonts&) = delete;

    FontHandle normal() const { return m_normal; }
    FontHandle comment() const { return m_comment; }
    FontHandle initial() const { return m_initial; }

private:
    PrintDevice* m_device;
    FontHandle m_normal;
    FontHandle m_comment;
    FontHandle m_initial;
};

/// Makes the normal and the comment font for the device and tries each on
/// it. On failure shows the message that sends the user to the Fonts dialog
/// (help topic 170) and leaves no font behind.
std::optional<PrintFonts> createPrintFonts(PrintDevice& device, const FontSpec& normal,
                                           const FontSpec& comment, MessageHost& messages);

}  // namespace corvena
