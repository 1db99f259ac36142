#pragma once

#include <QGuiApplication>
#include <memory>
#include <string>

#include "qt/PdfPrinterStore.h"

namespace corvena::cli {

/// Qt and the built-in PDF printer for one run of the command line.
class PdfPrinting {
public:
    PdfPrinting(std::string folder, bool reproducible);
    ~PdfPrinting();
    PdfPrinting(const PdfPrinting&) = delete;
    PdfPrinting& operator=(const PdfPrinting&) = delete;
    PdfPrinterStore& printer() { return m_printer; }

private:
    bool m_reproducible;
    QtMessageHandler m_previousHandler;
    std::unique_ptr<QGuiApplication> m_application;
    PdfPrinterStore m_printer;
};

}  // namespace corvena::cli
