/*
 * Draws the wrapped printer's pages into PNG files. beginBatch makes the folder, clears the names
 * and then starts the wrapped printer's batch. Each device copies that printer's measures, paints
 * every page into the one shared m_image, and saves it when the page ends.
 */
#include "qt/PreviewPrinter.h"

#include <cmath>

#include "core/app/Directories.h"
#include "devices/qt/QtPrintDevice.h"

namespace corvena {

bool PreviewPrinter::beginBatch(std::string& problem) {
    std::string reason;
    // A folder that cannot be made fails the batch before the wrapped printer is started or the
    // names are reset.
    if (!createDirectories(m_folder, 0777, &reason)) {
        problem =
            "The folder " + m_folder + " for the page images could not be made: " + reason + ".";
        return false;
    }
    m_namer.reset();
    return m_printer.beginBatch(problem);
}

std::unique_ptr<PrintDevice> PreviewPrinter::createPrinterDC() {
    std::optional<QtPrintDevice::ScreenOptions> measures =
        QtPrintDevice::screenOptionsLike(m_printer);
    if (!measures) {
        return nullptr;
    }
    QtPrintDevice::ScreenOptions& options = *measures;
    // Page dots divided by device dots per inch give inches, and multiplying by m_resolution gives
    // pixels: 5100 dots at 600 dpi with 150 dpi images gives 1275 pixels. The max with 1 keeps a
    // degenerate page from producing an empty image.
    const QSize pixels(
        std::max(1, int(std::lround(options.physicalPage.x * m_resolution / options.resolutionX))),
        std::max(1, int(std::lround(options.physicalPage.y * m_resolution / options.resolutionY))));
    options.pageImage = [this, pixels](int) {
        m_image = QImage(pixels, QImage::Format_RGB32);
        return &m_image;
    };
    options.pageDone = [this](std::string_view document, int page) {
        // The name is claimed only at page 1, so every later page of the document reuses
        // m_document, and a second document with the same name gets its own claimed name.
        if (page == 1) {
            m_document = m_namer.claim(document);
        }
        const QString path = QString::fromStdString(m_folder + "/" + m_document + "-" +
                                                    std::to_string(page) + ".png");
        // A failed save is counted and drawing goes on with the next page.
        if (!m_image.save(path, "PNG")) {
            ++m_failed;
        }
    };
    return std::make_unique<QtPrintDevice>(std::move(options));
}

}  // namespace corvena
