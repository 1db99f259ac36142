/*
 * Turns the settings into places for the title, page number and date, and builds the bold header
 * font. It computes the body's rectangle in device pixels: the margins mapped inside the printable
 * area, then shrunk by the header and footer rows and rules that HeaderFooter draws into.
 */
#include "core/engine/PageGeometry.h"

#include <algorithm>
#include <array>

#include "core/engine/DeviceArithmetic.h"

namespace corvena {
namespace {

ItemPlace placeOf(std::int16_t want, std::int16_t horz, std::int16_t vert) {
    ItemPlace place;
    // An item with a position out of range is not wanted, so rowsNeeded() only indexes count with
    // horz 1 to 3.
    place.wanted = want == 1 && horz >= 1 && horz <= 3 && (vert == 1 || vert == 2);
    place.horz = horz;
    place.header = vert == 1;
    return place;
}

// The fullest place's count of wanted items in the header (or footer).
int rowsNeeded(const ProgramSettings& settings, bool header) {
    // With the title and date both centred in the header and the page number at its left, the
    // header needs 2 rows.
    std::array<int, 4> count{};
    for (const ItemPlace& item :
         {titlePlace(settings), pageNumberPlace(settings), datePlace(settings)}) {
        if (item.wanted && item.header == header) {
            ++count[item.horz];
        }
    }
    return std::max({count[1], count[2], count[3]});
}

}  // namespace

ItemPlace titlePlace(const ProgramSettings& s) {
    return placeOf(s.WantTitle, s.TitleHorz, s.TitleVert);
}

ItemPlace pageNumberPlace(const ProgramSettings& s) {
    return placeOf(s.WantPageNum, s.PageNumHorz, s.PageNumVert);
}

ItemPlace datePlace(const ProgramSettings& s) {
    return placeOf(s.WantDate, s.DateHorz, s.DateVert);
}

HeaderFont::HeaderFont(PrintDevice& device, FontHandle normalFont) : m_device(device) {
    // Without a description of the normal font no font is made, and measure() then leaves its
    // result at the defaults.
    if (std::optional<LogicalFont> font = device.fontDescription(normalFont)) {
        font->Weight = 700;
        m_font = device.createFont(*font);
    }
}

HeaderFont::~HeaderFont() {
    if (m_font) {
        m_device.deleteFont(m_font);
    }
}

HeaderFont::Measure HeaderFont::measure() const {
    Measure measured;
    if (m_font) {
        // previous is empty when the selection fails. Otherwise the previous font is put back
        // right after the height is read.
        measured.previous = m_device.selectFont(m_font);
        if (measured.previous) {
            measured.rowHeight = m_device.textMetrics().height;
            m_device.selectFont(measured.previous);
        }
    }
    return measured;
}

PageGeometry computePageGeometry(PrintDevice& device, FontHandle normalFont,
                                 const ProgramSettings& settings) {
    PageGeometry g;
    g.rowHeight = HeaderFont(device, normalFont).measure().rowHeight;

    const double px = device.deviceCaps(DeviceCap::LogPixelsX);
    const double py = device.deviceCaps(DeviceCap::LogPixelsY);
    const Point page = device.physicalPageSize();
    const Point offset = device.printingOffset();
    const int horzRes = device.deviceCaps(DeviceCap::HorzRes);
    const int vertRes = device.deviceCaps(DeviceCap::VertRes);

    // A margin inside the unprintable edge maps to the printable area's first pixel; otherwise it
    // maps to margin minus offset. For example, 0.5 inch at 600 dpi with offset 100 gives 200.
    g.left = offset.x > px * settings.LeftMargin
                 ? 0
                 : truncateToInt(px * settings.LeftMargin - offset.x);
    g.top =
        offset.y > py * settings.TopMargin ? 0 : truncateToInt(py * settings.TopMargin - offset.y);
    // Same on the far side, counted back from the last printable pixel: page 5100, offset 100 and
    // margin 0.5 inch at 600 dpi give 5100 - 100 - 300 - 1 = 4699.
    g.right = (page.x - offset.x - horzRes) > px * settings.RightMargin
                  ? horzRes - 1
                  : truncateToInt(page.x - offset.x - px * settings.RightMargin - 1);
    g.bottom = (page.y - offset.y - vertRes) > py * settings.BottomMargin
                   ? vertRes - 1
                   : truncateToInt(page.y - offset.y - py * settings.BottomMargin - 1);

    g.headerRows = rowsNeeded(settings, true);
    g.footerRows = rowsNeeded(settings, false);
    // Margins far outside the page saturate rather than overflow.
    g.top = clampToInt(static_cast<long long>(g.top) +
                       static_cast<long long>(g.headerRows) * g.rowHeight +
                       (settings.WantHeaderSep == 1 ? 3 : 0));
    g.bottom = clampToInt(static_cast<long long>(g.bottom) -
                          static_cast<long long>(g.footerRows) * g.rowHeight -
                          (settings.WantFooterSep == 1 ? 3 : 0));
    return g;
}

}  // namespace corvena
