#include "core/engine/PrintFonts.h"

#include <utility>

#include "core/engine/DeviceArithmetic.h"

namespace corvena {
namespace {

constexpr int kFontsTopic = 170;

}  // namespace

LogicalFont logicalFontFor(const FontSpec& spec, int logPixelsY) {
    LogicalFont font;
    font.Height = mulDiv(-logPixelsY, spec.Points, 72);
    font.Width = spec.Width;
    font.Escapement = spec.Escapement;
    font.Orientation = spec.Orientation;
    font.Weight = spec.Weight;
    font.Italic = spec.Italic;
    font.Underline = spec.Underline;
    font.StrikeOut = spec.StrikeOut;
    font.CharSet = spec.CharSet;
    font.OutPrecision = spec.OutPrecision;
    font.ClipPrecision = spec.ClipPrecision;
    font.Quality = spec.Quality;
    font.PitchAndFamily = spec.PitchAndFamily;
    font.FaceName = spec.FaceName;
    return font;
}

PrintFonts::~PrintFonts() {
    if (m_device == nullptr) {
        return;
    }
    if (m_initial) {
        m_device->selectFont(m_initial);
    }
    m_device->deleteFont(m_normal);
    m_device->deleteFont(m_comment);
}

PrintFonts::PrintFonts(PrintFonts&& other) noexcept
    : m_device(std::exchange(other.m_device, nullptr)),
      m_normal(other.m_normal),
      m_comment(other.m_comment),
      m_initial(other.m_initial) {}

std::optional<PrintFonts> createPrintFonts(PrintDevice& device, const FontSpec& normal,
                                           const FontSpec& comment, MessageHost& messages) {
    const int logPixelsY = device.deviceCaps(DeviceCap::LogPixelsY);
    auto fail = [&](const char* text) {
        messages.showMessage(helpMessage(text, kFontsTopic));
        return std::nullopt;
    };

    const FontHandle normalFont = device.createFont(logicalFontFor(normal, logPixelsY));
    if (!normalFont) {
        return fail(
            "Could not create font for 'normal' uncommented code.  Try re-specifying font using "
            "Format - Fonts from the main window.");
    }
    const FontHandle before = device.selectFont(normalFont);
    if (!before) {
        device.deleteFont(normalFont);
        return fail(
            "Could not select font for 'normal' uncommented code.  Try re-specifying font using "
            "Format - Fonts from the main window.");
    }
    device.selectFont(before);

    const FontHandle commentFont = device.createFont(logicalFontFor(comment, logPixelsY));
    if (!commentFont) {
        device.deleteFont(normalFont);
        return fail(
            "Could not create font for commented code.  Try re-specifying font using Format - "
            "Fonts from the main window.");
    }
    const FontHandle initial = device.selectFont(commentFont);
    if (!initial) {
        device.deleteFont(normalFont);
        device.deleteFont(commentFont);
        return fail(
            "Could not select font for commented code.  Try re-specifying font using Format - "
            "Fonts from the main window.");
    }
    device.selectFont(initial);
    return PrintFonts(device, normalFont, commentFont, initial);
}

}  // namespace corvena
