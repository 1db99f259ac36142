#pragma once

#include <QImage>
#include <memory>
#include <string>

#include "core/engine/DocumentNamer.h"
#include "core/engine/PrinterStore.h"

namespace corvena {

/// A printer that draws every page of the stored printer as a PNG image,
/// <folder>/<DocumentName>-<page>.png, with the printer's measures and fonts:
/// the pages as they will print, for scripts and tests.
class PreviewPrinter : public PrinterStore {
public:
    /// The printer whose pages are drawn; dotsPerInch of paper in the images.
    PreviewPrinter(PrinterStore& printer, std::string folder, double dotsPerInch)
        : m_printer(printer), m_folder(std::move(folder)), m_resolution(dotsPerInch) {}

    std::unique_ptr<PrintDevice> createPrinterDC() override;
    /// Makes the folder when missing; documents of the batch never share a name.
    bool beginBatch(std::string& problem) override;

    /// Images that could not be written, counted for the whole run.
    int failedImages() const { return m_failed; }

private:
    PrinterStore& m_printer;
    std::string m_folder;
    double m_resolution;
    DocumentNamer m_namer;
    std::string m_document;  ///< the claimed name of the document being drawn
    QImage m_image;
    int m_failed = 0;
};

}  // namespace corvena
