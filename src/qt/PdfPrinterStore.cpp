/*
 * Sends each document to <folder>/<name>.pdf, drawing names from m_namer. Documents printed ahead
 * are placed by renaming their hidden file to the name m_namer hands out at placing time, so
 * direct and held documents share one set of names.
 */
#include "qt/PdfPrinterStore.h"

#include <cstdio>

#include "devices/qt/QtPrintDevice.h"
#include "qt/PdfAheadPrinter.h"

namespace corvena {

std::unique_ptr<PrintDevice> PdfPrinterStore::createPrinterDC() {
    QtPrintDevice::PdfOptions options;
    options.pageSize = m_pageSize;
    options.orientation = m_orientation;
    options.deterministic = m_deterministic;
    options.outputPathFor = [this](std::string_view documentName) {
        // The name is claimed when the device asks for a path, so the order in which documents
        // start decides which one gets a plain name and which gets a suffixed one.
        return QString::fromStdString(m_folder + "/" + m_namer.claim(documentName) + ".pdf");
    };
    return std::make_unique<QtPrintDevice>(std::move(options));
}

std::unique_ptr<AheadPrinter> PdfPrinterStore::printAhead() {
    return std::make_unique<PdfAheadPrinter>(*this);
}

bool PdfPrinterStore::placeHeld(const HeldDocument& document) {
    const std::string name = m_namer.claim(document.documentName);
    const std::string target = m_folder + "/" + name + ".pdf";
    // On failure the held file stays at its hidden path and no name is kept.
    if (std::rename(document.path.c_str(), target.c_str()) != 0) {
        // Printed again in turn, the source must get this same name.
        m_namer.release(name);
        return false;
    }
    return true;
}

}  // namespace corvena
