#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/app/ProgramSettings.h"
#include "core/base/CalendarDate.h"
#include "core/engine/PageGeometry.h"
#include "core/engine/PrintDevice.h"

namespace corvena {

/// "5-Nov-1995", or "Unavailable" without a date.
std::string dateText(const std::optional<CalendarDate>& date);

/// What a source's pages show besides its text.
struct HeaderInputs {
    std::string title;                 ///< display name, or the clipboard's description
    std::optional<CalendarDate> date;  ///< none: "Unavailable"
    /// How the title's bytes are shown, whatever the source's encoding: a
    /// name is UTF-8 when it is valid UTF-8 (encodingOfName()).
    TextEncoding titleEncoding = TextEncoding::Windows1252;
};

/// Draws the title, page number and date of every page of one source, with
/// the rules under the header and over the footer, in the bold variant of
/// the normal font. Page numbers start at 1 for every source.
class HeaderFooter {
public:
    HeaderFooter(const ProgramSettings& settings, HeaderInputs inputs)
        : m_settings(settings), m_inputs(std::move(inputs)) {}

    /// Draws the decoration of the first page (firstPage) or of the next one.
    void draw(bool firstPage, PrintDevice& device, FontHandle normalFont,
              const PageGeometry& geometry);

    int pageNumber() const { return m_pageNumber; }

private:
    struct Item {
        ItemPlace place;
        std::string text;
        int row = 0;  ///< 1..3 within its place
    };

    /// The title, page number and date with the rows they take.
    std::array<Item, 3> placedItems() const;
    void drawItem(const Item& item, PrintDevice& device, FontHandle headerFont, int rowHeight,
                  const PageGeometry& geometry) const;

    const ProgramSettings& m_settings;
    HeaderInputs m_inputs;
    int m_pageNumber = 0;
};

}  // namespace corvena
