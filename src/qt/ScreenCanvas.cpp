/*
 * Builds one device for each preview page, measured like the stored printer. The device paints
 * only the requested page into m_image and runs through the others without an image. m_pagesEnded
 * is cleared for each device and ends up holding the number of the last page ended.
 */
#include "qt/ScreenCanvas.h"

#include <cmath>

#include "devices/qt/QtPrintDevice.h"

namespace corvena {

std::unique_ptr<PrintDevice> ScreenCanvas::deviceFor(int page) {
    m_pagesEnded = 0;
    // The printer's own device tells its measures; nothing is printed on it.
    std::optional<QtPrintDevice::ScreenOptions> measures =
        QtPrintDevice::screenOptionsLike(m_printer);
    if (!measures) {
        return nullptr;
    }
    QtPrintDevice::ScreenOptions& options = *measures;
    // Page dots divided by dots per inch give the paper in inches: 5100 by 6600 dots at 600 dpi
    // gives 8.5 by 11 inches. At 96 dpi that becomes an image of 816 by 1056 pixels.
    m_paperInches = QSizeF(double(options.physicalPage.x) / options.resolutionX,
                           double(options.physicalPage.y) / options.resolutionY);
    const QSize pixels(std::max(1, int(std::lround(m_paperInches.width() * m_resolution))),
                       std::max(1, int(std::lround(m_paperInches.height() * m_resolution))));
    options.pageImage = [this, page, pixels](int painted) -> QImage* {
        // Pages other than the one asked for get no image.
        if (painted != page) {
            return nullptr;
        }
        m_image = QImage(pixels, QImage::Format_RGB32);
        return &m_image;
    };
    options.pageDone = [this](std::string_view, int ended) { m_pagesEnded = ended; };
    return std::make_unique<QtPrintDevice>(std::move(options));
}

}  // namespace corvena
