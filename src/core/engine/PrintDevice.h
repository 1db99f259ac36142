#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/base/CharWidthTable.h"
#include "core/base/TextEncoding.h"

namespace corvena {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

/// A box in device units; right and bottom are exclusive edges.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class DeviceCap { LogPixelsX, LogPixelsY, HorzRes, VertRes };

/// The fields of a logical font. A negative height asks for that character
/// height without internal leading, a positive one for that cell height.
struct LogicalFont {
    int Height = 0;
    int Width = 0;
    int Escapement = 0;
    int Orientation = 0;
    int Weight = 0;
    std::uint8_t Italic = 0;
    std::uint8_t Underline = 0;
    std::uint8_t StrikeOut = 0;
    std::uint8_t CharSet = 0;
    std::uint8_t OutPrecision = 0;
    std::uint8_t ClipPrecision = 0;
    std::uint8_t Quality = 0;
    std::uint8_t PitchAndFamily = 0;  ///< low two bits 1: fixed pitch
    std::string FaceName;

    bool fixedPitch() const { return (PitchAndFamily & 3) == 1; }
    friend bool operator==(const LogicalFont&, const LogicalFont&) = default;
};

/// A font made by a device; 0 is none.
struct FontHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const FontHandle&, const FontHandle&) = default;
};

struct TextMetrics {
    int height = 0;  ///< the cell height, ascent plus descent
    int ascent = 0;
    int descent = 0;
    friend bool operator==(const TextMetrics&, const TextMetrics&) = default;
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Bottom };

struct TextAlign {
    HorizontalAlign horizontal = HorizontalAlign::Left;
    VerticalAlign vertical = VerticalAlign::Top;
    friend bool operator==(const TextAlign&, const TextAlign&) = default;
};

/// A printer device context: the measurements, documents and pages, fonts and
/// text output the program uses. Coordinates are device units with the origin
/// at the top left corner of the printable area. Destroying the device
/// releases it; a document still open is abandoned.
class PrintDevice {
public:
    /// Called during page output; answering false abandons the document.
    using AbortProc = std::function<bool()>;

    virtual ~PrintDevice() = default;

    virtual int deviceCaps(DeviceCap cap) const = 0;
    /// The whole sheet, in device units.
    virtual Point physicalPageSize() const = 0;
    /// Distance of the printable area from the sheet's left and top edges.
    virtual Point printingOffset() const = 0;

    virtual void setAbortProc(AbortProc proc) = 0;
    /// Negative when the document cannot be started; lastError() tells why.
    virtual int startDoc(std::string_view documentName) = 0;
    virtual int startPage() = 0;
    /// Negative when the page could not be output.
    virtual int endPage() = 0;
    virtual int endDoc() = 0;
    virtual int abortDoc() = 0;
    /// The device's own reason for the last failure; empty when it has none.
    virtual std::string lastError() const = 0;

    /// None when the font cannot be made.
    virtual FontHandle createFont(const LogicalFont& font) = 0;
    /// Selects a font and returns the one it replaced; none (and nothing
    /// changed) when it cannot be selected. A new device has its own initial
    /// font selected.
    virtual FontHandle selectFont(FontHandle font) = 0;
    virtual void deleteFont(FontHandle font) = 0;
    /// The logical font a handle was made from.
    virtual std::optional<LogicalFont> fontDescription(FontHandle font) const = 0;

    /// Metrics of the selected font.
    virtual TextMetrics textMetrics() const = 0;
    /// Width of the text in the selected font.
    virtual int textExtent(std::string_view text) const = 0;
    /// Advance widths of the codes 0 to 255 in the selected font.
    virtual void charWidths(CharWidthTable& widths) const = 0;
    /// The advance of one character, any Unicode code point, in the selected
    /// font (or in the font the device draws it from when the selected one
    /// lacks it).
    virtual int charWidth(char32_t code) const = 0;

    /// How the bytes of text given to textExtent() and extTextOut() stand for
    /// characters; returns the encoding it replaces. A new device reads
    /// Windows-1252.
    virtual TextEncoding setTextEncoding(TextEncoding encoding) = 0;

    virtual void setTextAlign(TextAlign align) = 0;
    /// Draws text at the reference point by the current alignment, in the
    /// selected font, clipped to the box. With advances (one per byte of
    /// text), character k sits at the sum of the advances before it; in UTF-8
    /// text a character's advance is that of its first byte, and the entries
    /// of its other bytes count for nothing. Without advances, the font's own
    /// spacing.
    virtual void extTextOut(Point at, const Rect& clip, std::string_view text,
                            std::span<const std::int16_t> advances) = 0;
    /// A solid black rule one device pixel wide.
    virtual void drawLine(Point from, Point to) = 0;
};

}  // namespace corvena
