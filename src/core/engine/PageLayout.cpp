/*
 * Turns each expanded source line into printed rows. layoutLine wraps the line at the body width.
 * placeRow moves down the page, and ends and decorates pages when a row overflows. printRow draws
 * the row in runs of one font. All three share m_y, the bottom of the last row placed. start must
 * run first, because it sets the geometry the others read and puts m_y at the body's top.
 */
#include "core/engine/PageLayout.h"

#include <algorithm>
#include <array>

#include "core/engine/DeviceArithmetic.h"

namespace corvena {
namespace {

// A row may end after a blank or a comma.
constexpr std::array<bool, 256> kBreakAfter = [] {
    // Indexed by the byte as unsigned char. Every other byte is false, including every byte of 128
    // or more, so a break never falls inside a UTF-8 character.
    std::array<bool, 256> table{};
    table[' '] = table[','] = true;
    return table;
}();

}  // namespace

// Holds references, not copies, so the device, settings, metrics, header and footer, and the
// cancel flag must all outlive this object.
PageLayout::PageLayout(PrintDevice& device, const ProgramSettings& settings, FontHandle normalFont,
                       FontHandle commentFont, const CharMetrics& metrics,
                       HeaderFooter& headerFooter, const bool& cancelRequested)
    : m_device(device),
      m_settings(settings),
      m_normalFont(normalFont),
      m_commentFont(commentFont),
      m_metrics(metrics),
      m_headerFooter(headerFooter),
      m_cancelRequested(cancelRequested) {}

void PageLayout::start() {
    m_geometry = computePageGeometry(m_device, m_normalFont, m_settings);
    m_y = m_geometry.top;
    m_headerFooter.draw(true, m_device, m_normalFont, m_geometry);
}

PageLayout::LineResult PageLayout::layoutLine(std::string_view line, std::span<const FontRole> tags,
                                              std::span<const std::int16_t> widths) {
    const PageGeometry& g = m_geometry;
    const bool commentTaller = m_metrics.commentHeight > m_metrics.normalHeight;
    const FontRole tallRole = commentTaller ? FontRole::Comment : FontRole::Normal;
    const int tallHeight = commentTaller ? m_metrics.commentHeight : m_metrics.normalHeight;
    const bool heightsDiffer = m_metrics.commentHeight != m_metrics.normalHeight;

    // Leading blanks become indentation unless they alone are wider than the body.
    std::size_t blanks = 0;
    while (blanks < line.size() && line[blanks] == ' ') {
        ++blanks;
    }
    // For example, 4 blanks at an indentUnit of 30 give an indent of 120. In a body 100 units
    // wide, the blanks are kept as ordinary characters and the row starts at the left edge. The
    // product is formed wide so that a long run of blanks cannot overflow.
    long long indent = static_cast<long long>(blanks) * m_metrics.indentUnit;
    if (indent > static_cast<long long>(g.right) - g.left) {
        blanks = 0;
        indent = 0;
    }
    const int x0 = g.left + static_cast<int>(indent);

    std::size_t rowStart = blanks;
    // A do-while, so an empty line, or a line of blanks only, still places and prints one empty
    // row.
    do {
        // The characters that fit from the row's start.
        long long x = x0;
        std::size_t pos = rowStart;
        while (pos < line.size() && x + widths[pos] <= g.right) {
            x += widths[pos];
            ++pos;
        }
        std::size_t rowEnd = pos;
        if (pos < line.size()) {
            // The row breaks after the last blank or comma that fitted, if any.
            for (std::size_t k = pos; k > rowStart; --k) {
                if (kBreakAfter[static_cast<unsigned char>(line[k - 1])]) {
                    rowEnd = k;
                    break;
                }
            }
        }
        // Every character that fitted counts, also those that go on to the next row.
        std::size_t tallUpTo = pos;
        if (rowEnd == rowStart && rowStart < line.size()) {
            // Not even one character fits: print it alone so the line moves on.
            rowEnd = rowStart + 1;
            // The continuation bytes stay with their first byte. tallUpTo follows rowEnd, so only
            // this one character decides the row's height.
            if (m_encoding == TextEncoding::Utf8) {
                while (rowEnd < line.size() &&
                       isUtf8Continuation(static_cast<unsigned char>(line[rowEnd]))) {
                    ++rowEnd;
                }
            }
            tallUpTo = rowEnd;
        }
        bool tall = false;
        // Only when the two heights differ do the tags matter. Then any byte tagged with the
        // taller role lifts the whole row to tallHeight.
        if (heightsDiffer) {
            tall = std::find(tags.begin() + static_cast<std::ptrdiff_t>(rowStart),
                             tags.begin() + static_cast<std::ptrdiff_t>(tallUpTo),
                             tallRole) != tags.begin() + static_cast<std::ptrdiff_t>(tallUpTo);
        }

        const int height = tall ? tallHeight : m_metrics.normalHeight;
        if (!placeRow(height)) {
            return LineResult::Stop;
        }
        printRow(line.substr(rowStart, rowEnd - rowStart),
                 tags.subspan(rowStart, rowEnd - rowStart),
                 widths.subspan(rowStart, rowEnd - rowStart), x0, height);
        rowStart = rowEnd;
    } while (rowStart < line.size());
    return LineResult::Done;
}

bool PageLayout::placeRow(int height) {
    // Extra leading comes from the spacing factor: height 50 at factor 1.2 gives 60 - 50 = 10.
    // With bottom 1000 and m_y 930, m_y becomes 990; 990 + 10 is not past 1000, so the row stays
    // on this page.
    const int extra = truncateToInt(height * m_settings.LineSpacingFactor - height);
    // Wide sums: whatever the spacing factor, the position saturates, never wraps.
    m_y = clampToInt(static_cast<long long>(m_y) + height + extra);
    if (static_cast<long long>(m_y) + extra > m_geometry.bottom) {
        // A page that cannot be output sets m_pageEndFailed for the caller. Cancellation is
        // checked only after a page has been ended.
        if (m_device.endPage() < 0) {
            m_pageEndFailed = true;
            return false;
        }
        if (m_cancelRequested) {
            return false;
        }
        m_device.startPage();
        m_headerFooter.draw(false, m_device, m_normalFont, m_geometry);
        m_y = clampToInt(static_cast<long long>(m_geometry.top) + height + extra);
    }
    return true;
}

void PageLayout::printRow(std::string_view row, std::span<const FontRole> tags,
                          std::span<const std::int16_t> widths, int x0, int height) {
    // Rect's right edge is exclusive, while the geometry's right is the last usable column, hence
    // the +1.
    const int clipRight = m_geometry.right + 1;
    const bool exactSpacing = m_settings.CharSpacingFactor == 1.0;
    m_device.setTextAlign(TextAlign{HorizontalAlign::Left, VerticalAlign::Bottom});
    // Wide: a left edge near the end of the int range must not overflow.
    long long x = x0;
    std::size_t runStart = 0;
    while (runStart < row.size()) {
        const FontRole role = tags[runStart];
        // Runs split only on Normal versus not Normal; every other role is drawn in the comment
        // font.
        const bool normal = role == FontRole::Normal;
        m_device.selectFont(normal ? m_normalFont : m_commentFont);
        std::size_t runEnd = runStart + 1;
        while (runEnd < row.size() && (tags[runEnd] == FontRole::Normal) == normal) {
            ++runEnd;
        }
        const std::string_view run = row.substr(runStart, runEnd - runStart);
        const auto advances = widths.subspan(runStart, runEnd - runStart);
        const int left = clampToInt(x);
        const int top = clampToInt(static_cast<long long>(m_y) - height);
        m_device.extTextOut(Point{left, m_y}, Rect{left, top, clipRight, m_y}, run, advances);
        // At a factor of exactly 1.0, the next run starts where the device measures this run to
        // end. Otherwise it starts at the sum of the advances extTextOut was given.
        if (exactSpacing) {
            x += m_device.textExtent(run);
        } else {
            for (std::int16_t width : advances) {
                x += width;
            }
        }
        runStart = runEnd;
    }
}

}  // namespace corvena
