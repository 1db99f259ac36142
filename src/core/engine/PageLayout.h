#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/app/ProgramSettings.h"
#include "core/base/FontRole.h"
#include "core/engine/CharMetrics.h"
#include "core/engine/HeaderFooter.h"
#include "core/engine/PageGeometry.h"
#include "core/engine/PrintDevice.h"

namespace corvena {

/// Lays out the lines of one source on its pages: wraps each line into rows
/// of the body width (at the last blank or comma that fits), prints runs of
/// one font, and starts a new page with its header and footer when a row
/// does not fit. Allocates nothing per line.
class PageLayout {
public:
    enum class LineResult {
        Done,  ///< the line is printed
        Stop,  ///< a page could not be ended, or printing was cancelled
    };

    /// cancelRequested is read after every EndPage; it may be set while a
    /// page is being output.
    PageLayout(PrintDevice& device, const ProgramSettings& settings, FontHandle normalFont,
               FontHandle commentFont, const CharMetrics& metrics, HeaderFooter& headerFooter,
               const bool& cancelRequested);

    /// How the lines' bytes stand for characters; Windows-1252 unless told.
    /// In a UTF-8 line a row never ends inside a character of several bytes.
    void setTextEncoding(TextEncoding encoding) { m_encoding = encoding; }

    /// Works out the page geometry and decorates the first page. Call once,
    /// after the document and its first page have started.
    void start();

    /// Prints one expanded line with its tags and widths (one per byte; in a
    /// UTF-8 line a character's width is at its first byte, its other bytes
    /// have none and the same tag).
    LineResult layoutLine(std::string_view line, std::span<const FontRole> tags,
                          std::span<const std::int16_t> widths);

    const PageGeometry& geometry() const { return m_geometry; }
    bool pageEndFailed() const { return m_pageEndFailed; }
    int currentY() const { return m_y; }

private:
    bool placeRow(int height);
    void printRow(std::string_view row, std::span<const FontRole> tags,
                  std::span<const std::int16_t> widths, int x0, int height);

    PrintDevice& m_device;
    const ProgramSettings& m_settings;
    FontHandle m_normalFont;
    FontHandle m_commentFont;
    const CharMetrics& m_metrics;
    HeaderFooter& m_headerFooter;
    const bool& m_cancelRequested;
    PageGeometry m_geometry;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    int m_y = 0;
    bool m_pageEndFailed = false;
};

}  // namespace corvena
