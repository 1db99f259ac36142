/*
 * Measures a printer's unprintable edges in inches and formats margins the way the Margins dialog
 * shows them. It checks the stored margins against the device's minimums, and checkNumericEntry()
 * screens what is typed into a margin field.
 */
#include "core/engine/MarginCheck.h"

#include <cmath>
#include <cstdio>

#include "core/app/DecimalText.h"

namespace corvena {

PrinterMargins minimumMargins(const PrintDevice& device) {
    const double px = device.deviceCaps(DeviceCap::LogPixelsX);
    const double py = device.deviceCaps(DeviceCap::LogPixelsY);
    const Point page = device.physicalPageSize();
    const Point offset = device.printingOffset();
    const double horzRes = device.deviceCaps(DeviceCap::HorzRes);
    const double vertRes = device.deviceCaps(DeviceCap::VertRes);
    PrinterMargins m;
    if (px <= 0 || py <= 0) {
        return m;
    }
    m.left = offset.x / px;
    m.top = offset.y / py;
    // The right strip is what the page holds past the offset and the printable width: page 5100,
    // offset 150 and width 4800 at 600 dpi give 0.25 inch.
    m.right = std::fabs((page.x - offset.x - horzRes) / px);
    m.bottom = std::fabs((page.y - offset.y - vertRes) / py);
    m.pageWidth = page.x / px;
    m.pageHeight = page.y / py;
    return m;
}

std::string formatMargin(double inches, int units) {
    char text[64];
    if (units == 1) {
        std::snprintf(text, sizeof text, "%5.2f", inches);
    } else {
        std::snprintf(text, sizeof text, "%5.1f", inches * kMillimetresPerInch);
    }
    return text;
}

double displayedMargin(double inches, int units) {
    // Compared as displayed: 0.166 inch with units 1 shows as " 0.17" and reads back as 0.17, so a
    // stored 0.17 passes.
    const double shown = parseLeadingDecimal(formatMargin(inches, units));
    return units == 1 ? shown : shown / kMillimetresPerInch;
}

MarginFit checkPrinterMargins(PrinterStore& printer, const ProgramSettings& s) {
    PrinterMargins minimum;
    {
        std::unique_ptr<PrintDevice> device = printer.createPrinterDC();
        if (!device) {
            return MarginFit::NoPrinter;
        }
        minimum = minimumMargins(*device);
    }
    const int units = s.Units;
    // The page-size checks use the unrounded measurements.
    if (s.LeftMargin < displayedMargin(minimum.left, units) ||
        s.TopMargin < displayedMargin(minimum.top, units) ||
        s.RightMargin < displayedMargin(minimum.right, units) ||
        s.BottomMargin < displayedMargin(minimum.bottom, units) ||
        s.LeftMargin + s.RightMargin > minimum.pageWidth ||
        s.TopMargin + s.BottomMargin > minimum.pageHeight) {
        return MarginFit::Outside;
    }
    return MarginFit::Fits;
}

bool checkNumericEntry(std::string& buffer) {
    // Trailing blanks are cut from the buffer itself, while leading ones are only skipped. An
    // empty or all-blank entry is not refused.
    while (!buffer.empty() && buffer.back() == ' ') {
        buffer.pop_back();
    }
    std::size_t start = 0;
    while (start < buffer.size() && buffer[start] == ' ') {
        ++start;
    }
    for (std::size_t i = start; i < buffer.size(); ++i) {
        const char c = buffer[i];
        if (!((c >= '0' && c <= '9') || c == '.' || c == '+')) {
            return true;
        }
    }
    return false;
}

}  // namespace corvena
