#pragma once

#include <QFont>
#include <QRawFont>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/base/CharWidthTable.h"
#include "core/engine/PrintDevice.h"
#include "devices/pdf/PdfWriter.h"

namespace corvena {

inline constexpr int kDefaultFontPoints = 12;
inline constexpr int kNormalWeight = 400;

/// Where one character is drawn from: a face of the font (0 its own, k the
/// k-th fallback), the glyph, the advance the device gives it, and how far
/// right of its place the glyph is drawn: in a fixed-pitch font a glyph
/// narrower than its cells is centred in them, and a mark that the face
/// draws in a cell of its own goes over the cell before.
struct GlyphChoice {
    std::uint16_t face = 0;
    std::uint16_t glyph = 0;
    std::int16_t width = 0;
    std::int16_t offset = 0;
};

/// A face a font draws from: its own, or one that has characters it lacks.
struct FontFace {
    QRawFont raw;
    /// PDF devices, faces with TrueType outlines: what the writer embeds.
    std::shared_ptr<const PdfFont> pdf;
};

/// A font as the Qt device draws it: the Qt font, the raw font that glyph
/// runs take, and the glyph and integer advance of every byte of text.
/// Characters beyond those (UTF-8 text) are looked up once each: in the
/// font's own face, else in a fallback face that fontconfig finds, else they
/// get the font's missing glyph (its box). In a fixed-pitch font they take
/// as many cells as the character is wide: two for East Asian wide
/// characters, none for combining marks.
struct DeviceFont {
    LogicalFont description;
    QFont font;
    QRawFont raw;
    std::array<quint32, 256> glyphs{};
    CharWidthTable widths{};
    /// What text extraction gives for each byte: its Windows-1252
    /// character, 0 for a control.
    std::array<char32_t, 256> characters{};
    TextMetrics metrics;
    /// PDF devices, fonts with TrueType outlines: what the writer embeds.
    std::shared_ptr<const PdfFont> pdf;
    /// PDF devices: gives the writer's font of a fallback face, none when
    /// the face cannot be embedded (it is then not used). Unset: the face is
    /// drawn through Qt.
    std::function<std::shared_ptr<const PdfFont>(const QRawFont&)> pdfFace;
    /// Faces 1 and on, in the order they were first needed; filled as
    /// characters are looked up, also while the font is only measured.
    mutable std::vector<FontFace> fallbacks;
    mutable std::unordered_map<char32_t, GlyphChoice> choices;

    /// Face 0 is the font's own.
    const QRawFont& rawOf(std::size_t face) const {
        return face == 0 ? raw : fallbacks[face - 1].raw;
    }
    const std::shared_ptr<const PdfFont>& pdfOf(std::size_t face) const {
        return face == 0 ? pdf : fallbacks[face - 1].pdf;
    }
    /// Where a character is drawn from; looked up at its first use.
    GlyphChoice choiceFor(char32_t code) const;

private:
    /// Known at the first character beyond ASCII: asking costs more than
    /// making the font, which happens on every page for its header.
    bool fixedPitch() const;
    mutable std::optional<bool> m_fixedPitch;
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

/// What the PDF writer needs of a face; none when it has no TrueType
/// outlines. Each font file is read once for the whole run.
std::shared_ptr<const PdfFont> pdfFontOf(const QRawFont& raw, bool bold, bool italic);
/// The same for a fallback face, bold and italic as the face itself is.
std::shared_ptr<const PdfFont> pdfFontOf(const QRawFont& raw);

}  // namespace corvena
