#pragma once

#include "core/app/ProgramSettings.h"
#include "core/engine/PrintDevice.h"

namespace corvena {

/// The body box of a page in device units; right and bottom are the last
/// usable column and row. The header lies above top, the footer below bottom.
struct PageGeometry {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int headerRows = 0;
    int footerRows = 0;
    int rowHeight = 0;  ///< height of a header or footer row (the bold header font)

    friend bool operator==(const PageGeometry&, const PageGeometry&) = default;
};

/// The header and footer places an item takes: Horz 1 left, 2 centre, 3
/// right; Vert 1 header, 2 footer. An item with any other value is left out.
struct ItemPlace {
    bool wanted = false;
    int horz = 0;  ///< 1..3
    bool header = false;
};

ItemPlace titlePlace(const ProgramSettings& settings);
ItemPlace pageNumberPlace(const ProgramSettings& settings);
ItemPlace datePlace(const ProgramSettings& settings);

/// The bold variant of the normal print font that headers and footers use,
/// made on the device and deleted with this object.
class HeaderFont {
public:
    HeaderFont(PrintDevice& device, FontHandle normalFont);
    ~HeaderFont();
    HeaderFont(const HeaderFont&) = delete;
    HeaderFont& operator=(const HeaderFont&) = delete;

    /// None when the font could not be made.
    FontHandle handle() const { return m_font; }

    /// The font as measured: selected for a moment, then the device's font
    /// selected again.
    struct Measure {
        FontHandle previous;  ///< the font that was selected; none when it could not be
        int rowHeight = 0;    ///< the height of a header or footer row
    };
    Measure measure() const;

private:
    PrintDevice& m_device;
    FontHandle m_font;
};

/// Works out the body box from the margins, the printer's page and printable
/// area, and the rows the header and footer need.
PageGeometry computePageGeometry(PrintDevice& device, FontHandle normalFont,
                                 const ProgramSettings& settings);

}  // namespace corvena
