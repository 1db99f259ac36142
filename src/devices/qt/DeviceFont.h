#pragma once

#include <QFont>
#include <QRawFont>
#include <QtGlobal>
#include <array>
#include <memory>
#include <string>

#include "core/base/CharWidthTable.h"
#include "core/engine/PrintDevice.h"
#include "devices/pdf/PdfWriter.h"

namespace corvena {

inline constexpr int kDefaultFontPoints = 12;
inline constexpr int kNormalWeight = 400;

/// A font as the Qt device draws it: the Qt font, the raw font that glyph
/// runs take, and the glyph and integer advance of every byte of text.
struct DeviceFont {
    LogicalFont description;
    QFont font;
    QRawFont raw;
    std::array<quint32, 256> glyphs{};
    CharWidthTable widths{};
    TextMetrics metrics;
    /// PDF devices, fonts with TrueType outlines: what the writer embeds.
    std::shared_ptr<const PdfFont> pdf;
};

/// The Qt font of a description, without its size: face, weight, slant,
/// underline and strike-out, and a fixed-pitch hint.
QFont qtFontOf(const LogicalFont& description);

/// Whether the system has the face: a family of its own, or a name that the
/// font configuration deliberately maps to an installed family (a metric
/// twin, "Courier New" printed in Liberation Mono). A face that would only
/// get the system's fallback font is not installed. An empty name is the
/// default font, which is.
bool isFaceInstalled(const std::string& faceName);

/// The font nearest the description at the device's vertical resolution;
/// none when it cannot be made (a height beyond a 16-bit device context, a
/// size below one pixel, no usable font).
std::unique_ptr<DeviceFont> makeDeviceFont(const LogicalFont& description, int resolutionY);

/// What the PDF writer needs of the font; none when the font has no
/// TrueType outlines. Each font file is read once for the whole run.
std::shared_ptr<const PdfFont> pdfFontOf(const DeviceFont& font);

}  // namespace corvena
