#pragma once

#include <array>
#include <map>
#include <string>

#include "core/engine/PrintDevice.h"
#include "devices/trace/TraceSink.h"

namespace corvena {

/// The fixed measurements of the test device, in device units.
struct TraceGeometry {
    int dpiX = 300;
    int dpiY = 300;
    Point page{2550, 3300};
    Point offset{50, 50};
    int horzRes = 2450;
    int vertRes = 3200;
    friend bool operator==(const TraceGeometry&, const TraceGeometry&) = default;
};

/// Failures the test device can be told to produce.
struct TraceFailures {
    bool startDoc = false;   ///< every StartDoc fails
    int endPageOnPage = 0;   ///< EndPage of this page of a document fails (0: never)
    int createFontCall = 0;  ///< the n-th CreateFont of the device fails (0: never)
    int selectFontCall = 0;  ///< the n-th SelectObject of a font fails (0: never)
};

/// A device with fixed, documented metrics that writes every document, page
/// and drawing operation as one JSON line to its sink.
///
/// A font of height h has em = |h| (40 when h is 0) and a cell height of
/// em + em / 4; a fixed-pitch font gives every character the width
/// em * 3 / 5 (twice that for an East Asian wide character, 0 for a
/// combining mark), any other font gives character c (its byte, or its code
/// point in UTF-8 text) the width max(1, em * (30 + (c * 7) % 41) / 100).
///
/// Text is written as characters: Windows-1252 bytes as U+0000..U+00FF of
/// the same value, UTF-8 text as its characters (an invalid byte as U+FFFD),
/// with one advance per character.
class TraceDevice : public PrintDevice {
public:
    explicit TraceDevice(TraceSink& sink, TraceGeometry geometry = {}, TraceFailures failures = {});
    ~TraceDevice() override;

    int deviceCaps(DeviceCap cap) const override;
    Point physicalPageSize() const override { return m_geometry.page; }
    Point printingOffset() const override { return m_geometry.offset; }

    void setAbortProc(AbortProc proc) override { m_abortProc = std::move(proc); }
    int startDoc(std::string_view documentName) override;
    int startPage() override;
    int endPage() override;
    int endDoc() override;
    int abortDoc() override;
    std::string lastError() const override { return m_lastError; }

    FontHandle createFont(const LogicalFont& font) override;
    FontHandle selectFont(FontHandle font) override;
    void deleteFont(FontHandle font) override;
    std::optional<LogicalFont> fontDescription(FontHandle font) const override;

    TextMetrics textMetrics() const override;
    int textExtent(std::string_view text) const override;
    void charWidths(CharWidthTable& widths) const override;
    int charWidth(char32_t code) const override;
    TextEncoding setTextEncoding(TextEncoding encoding) override;

    void setTextAlign(TextAlign align) override { m_align = align; }
    void extTextOut(Point at, const Rect& clip, std::string_view text,
                    std::span<const std::int16_t> advances) override;
    void drawLine(Point from, Point to) override;

    /// Fonts made and not yet deleted (the initial font not counted).
    int liveFonts() const { return static_cast<int>(m_fonts.size()) - 1; }
    FontHandle selectedFont() const { return m_selected; }
    bool documentOpen() const { return m_documentOpen; }

    /// The advance of a character (a byte's value or a code point) in a font
    /// of this device.
    static int advanceOf(const LogicalFont& font, char32_t code);

private:
    struct Font {
        Font(LogicalFont font);
        LogicalFont description;
        std::string json;               // the "font" member of text lines, made once
        std::array<int, 256> advances;  // by code, worked out once
    };

    const Font& selected() const { return m_fonts.at(m_selected.id); }

    TraceSink& m_sink;
    TraceGeometry m_geometry;
    TraceFailures m_failures;
    AbortProc m_abortProc;
    std::map<int, Font> m_fonts;
    FontHandle m_selected;
    int m_nextFont = 1;
    int m_createCalls = 0;
    int m_selectCalls = 0;
    int m_page = 0;
    bool m_documentOpen = false;
    TextAlign m_align;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    std::string m_lastError;
    std::string m_line;  // reused for every line written
};

}  // namespace corvena
