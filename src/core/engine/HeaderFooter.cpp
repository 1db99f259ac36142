/*
 * Lays out and draws the title, page number and date of a page. placedItems() gives each wanted
 * item one of rows 1 to 3 of its place, filling the rows nearest the body first. drawItem() turns
 * a place and row into a position within the rectangle that computePageGeometry() already shrank
 * by those rows. draw() advances the page count, switches to the bold header font and the title's
 * encoding for the items, draws the rules, then puts the previous font back.
 */
#include "core/engine/HeaderFooter.h"

#include <array>

namespace corvena {
namespace {

// Indexed by month 1 to 12. Entry 0 is empty, and dateText() adds no month text for a month
// outside that range.
constexpr std::array<const char*, 13> kMonthTexts = {"",      "-Jan-", "-Feb-", "-Mar-", "-Apr-",
                                                     "-May-", "-Jun-", "-Jul-", "-Aug-", "-Sep-",
                                                     "-Oct-", "-Nov-", "-Dec-"};

// Rows 1..3 of each place, free or taken, for the header or the footer.
class RowTable {
public:
    bool isFree(int horz, int row) const { return !m_taken[horz][row]; }
    int take(int horz, int row) {
        m_taken[horz][row] = true;
        return row;
    }
    // The first free row of the candidates, tried in order.
    int takeFirstFree(int horz, std::initializer_list<int> rows) {
        for (int row : rows) {
            if (isFree(horz, row)) {
                return take(horz, row);
            }
        }
        return 0;
    }

private:
    std::array<std::array<bool, 4>, 4> m_taken{};
};

}  // namespace

std::string dateText(const std::optional<CalendarDate>& date) {
    if (!date) {
        return "Unavailable";
    }
    const bool knownMonth = date->month >= 1 && date->month <= 12;
    return std::to_string(date->day) + (knownMonth ? kMonthTexts[date->month] : "") +
           std::to_string(date->year);
}

std::array<HeaderFooter::Item, 3> HeaderFooter::placedItems() const {
    const ProgramSettings& s = m_settings;
    Item title{titlePlace(s), m_inputs.title};
    Item pageNumber{pageNumberPlace(s), "Page " + std::to_string(m_pageNumber)};
    Item date{datePlace(s), dateText(m_inputs.date)};

    // Each place has three rows; the items claim them in this order.
    RowTable header;
    // Header rows fill from row 3, just above the body, upward. With all three items in one place,
    // the page number takes row 3, the date row 2 and the title row 1. A date placed elsewhere
    // takes row 3 of its own place.
    if (pageNumber.place.wanted && pageNumber.place.header) {
        pageNumber.row = header.take(pageNumber.place.horz, 3);
    }
    if (date.place.wanted && date.place.header) {
        date.row = header.takeFirstFree(date.place.horz, {3, 2});
    }
    if (title.place.wanted && title.place.header) {
        title.row = header.takeFirstFree(title.place.horz, {3, 2, 1});
    }
    RowTable footer;
    // Footer rows fill from row 1, just below the body, downward, in the reverse item order, so
    // the title sits nearest the text.
    if (title.place.wanted && !title.place.header) {
        title.row = footer.take(title.place.horz, 1);
    }
    if (date.place.wanted && !date.place.header) {
        date.row = footer.takeFirstFree(date.place.horz, {1, 2});
    }
    if (pageNumber.place.wanted && !pageNumber.place.header) {
        pageNumber.row = footer.takeFirstFree(pageNumber.place.horz, {1, 2, 3});
    }
    return {std::move(title), std::move(pageNumber), std::move(date)};
}

void HeaderFooter::drawItem(const Item& item, PrintDevice& device, FontHandle headerFont,
                            int rowHeight, const PageGeometry& g) const {
    const ProgramSettings& s = m_settings;
    // Header rows count up from three rows above g.top, kept 3 more above it when the rule is
    // drawn. Footer rows start 1 below g.bottom. With g.top 400, rowHeight 50 and the rule, row 3
    // is at y 347 and row 1 at y 247.
    const int y = item.place.header
                      ? g.top - (4 - item.row) * rowHeight - (s.WantHeaderSep == 1 ? 3 : 0)
                      : g.bottom + (item.row - 1) * rowHeight + 1 + (s.WantFooterSep == 1 ? 3 : 0);
    int x = g.left;
    HorizontalAlign align = HorizontalAlign::Left;
    if (item.place.horz == 2) {
        // Summed wide: the edges may lie far apart at the ends of the int range.
        x = static_cast<int>((static_cast<long long>(g.left) + g.right) / 2);
        align = HorizontalAlign::Center;
    } else if (item.place.horz == 3) {
        x = g.right;
        align = HorizontalAlign::Right;
    }
    device.selectFont(headerFont);
    device.setTextAlign(TextAlign{align, VerticalAlign::Top});
    device.extTextOut(Point{x, y}, Rect{g.left, y, g.right + 1, y + rowHeight}, item.text, {});
}

void HeaderFooter::draw(bool firstPage, PrintDevice& device, FontHandle normalFont,
                        const PageGeometry& g) {
    // Counted before the early return, so pages with no decoration still advance the number.
    m_pageNumber = firstPage ? 1 : m_pageNumber + 1;
    const ProgramSettings& s = m_settings;
    if (s.WantTitle != 1 && s.WantPageNum != 1 && s.WantDate != 1 && s.WantHeaderSep != 1 &&
        s.WantFooterSep != 1) {
        return;
    }

    const HeaderFont headerFont(device, normalFont);
    const HeaderFont::Measure measured = headerFont.measure();
    if (measured.previous) {
        // The title may be in another encoding than the source, so the device's encoding is
        // switched for the items and restored after.
        const TextEncoding sourceEncoding = device.setTextEncoding(m_inputs.titleEncoding);
        for (const Item& item : placedItems()) {
            if (item.place.wanted && !item.text.empty()) {
                drawItem(item, device, headerFont.handle(), measured.rowHeight, g);
            }
        }
        device.setTextEncoding(sourceEncoding);
    }
    if (s.WantHeaderSep == 1) {
        device.drawLine(Point{g.left, g.top - 2}, Point{g.right + 1, g.top - 2});
    }
    if (s.WantFooterSep == 1) {
        device.drawLine(Point{g.left, g.bottom + 2}, Point{g.right + 1, g.bottom + 2});
    }
    // Reselected before headerFont's destructor deletes the bold font at the end of this function,
    // so the bold font is no longer selected when it is deleted.
    if (measured.previous) {
        device.selectFont(measured.previous);
    }
}

}  // namespace corvena
