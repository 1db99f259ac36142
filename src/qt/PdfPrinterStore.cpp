#include "qt/PdfPrinterStore.h"

#include "devices/qt/QtPrintDevice.h"

namespace corvena {

std::unique_ptr<PrintDevice> PdfPrinterStore::createPrinterDC() {
    QtPrintDevice::PdfOptions options;
    options.pageSize = m_pageSize;
    options.orientation = m_orientation;
    options.deterministic = m_deterministic;
    options.outputPathFor = [this](std::string_view documentName) {
        return QString::fromStdString(m_folder + "/" + m_namer.claim(documentName) + ".pdf");
    };
    return std::make_unique<QtPrintDevice>(std::move(options));
}

}  // namespace corvena
