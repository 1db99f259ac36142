/*
 * Builds the two print fonts of a job from stored font specs, scaled to the printer's vertical
 * resolution, and tries each one on the device before handing them over. createPrintFonts creates,
 * test-selects and deselects the normal font, then the comment font. On any failure it deletes
 * what it made and shows a Fonts help message. On success it returns a PrintFonts that owns both
 * handles and the font the device had selected before; its destructor restores that font and
 * deletes both, so it must be destroyed while its device still exists.
 */
#include "core/engine/PrintFonts.h"

#include <utility>

#include "core/base/HelpTopics.h"
#include "core/engine/DeviceArithmetic.h"

namespace corvena {
namespace {

constexpr int kFontsTopic = topic::Fonts;

}  // namespace

// Only the height is converted, since a point is 1/72 inch: at 600 pixels per inch a 10-point font
// gets mulDiv(-600, 10, 72), which is -83 after rounding. Every other field is copied unchanged.
LogicalFont logicalFontFor(const FontSpec& stored, int logPixelsY) {
    LogicalFont font;
    font.Height = mulDiv(-logPixelsY, stored.Points, 72);
    font.Width = stored.Width;
    font.Escapement = stored.Escapement;
    font.Orientation = stored.Orientation;
    font.Weight = stored.Weight;
    font.Italic = stored.Italic;
    font.Underline = stored.Underline;
    font.StrikeOut = stored.StrikeOut;
    font.CharSet = stored.CharSet;
    font.OutPrecision = stored.OutPrecision;
    font.ClipPrecision = stored.ClipPrecision;
    font.Quality = stored.Quality;
    font.PitchAndFamily = stored.PitchAndFamily;
    font.FaceName = stored.FaceName;
    return font;
}

// The initial font is reselected first so that neither owned font is still selected when it is
// deleted. A moved-from object has no device and does nothing.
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
    // Selecting returns the font it replaced, and that font is put back at once, so the test
    // leaves the device as it was.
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
