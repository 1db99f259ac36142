#pragma once

#include <QPageSize>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/PrinterSystem.h"
#include "qt/PdfPrinterStore.h"

namespace corvena {

/// The system's print queues through Qt's CUPS support, and the built-in PDF
/// printer through a PdfPrinterStore. A queue's device is a QPrinter in
/// native mode on that queue, so its measurements are the queue's real page
/// layout and printable area; every document is its own print job. Needs a
/// QGuiApplication, which the caller provides.
class QtPrinterSystem final : public PrinterSystem {
public:
    /// Runs the Printer dialog; provided by the front end that has one.
    using PrinterDialog = std::function<PrinterDialogResult(PrinterChoice&)>;

    /// The PDF store must outlive this object; pdfPaper is the built-in
    /// printer's own paper.
    QtPrinterSystem(PdfPrinterStore& pdf, QPageSize pdfPaper)
        : m_pdf(pdf), m_pdfPaper(std::move(pdfPaper)) {}

    /// The page size of a paper name: Qt's key ("Letter", "A4", "Legal")
    /// or its display name, without regard to case.
    static std::optional<QPageSize> paperNamed(std::string_view name);
    /// The name a device mode holds for a page size.
    static std::string paperName(const QPageSize& size);

    void setPrinterDialog(PrinterDialog dialog) { m_dialog = std::move(dialog); }

    std::optional<std::string> defaultQueue() override;
    std::vector<std::string> queueNames() override;
    bool hasQueue(std::string_view name) override;
    std::optional<PrinterDevMode> defaultDevMode(const PrinterDevNames& printer) override;
    /// A queue's page sizes and resolutions as CUPS gives them; its paper
    /// sources where Qt's print engine lists them, else its own source only.
    /// The PDF printer offers the common papers, one source and 600 dpi.
    PrinterOffer printerOffer(const PrinterDevNames& printer) override;
    /// A stored queue that has vanished is not found; otherwise the front
    /// end's dialog runs, and without one the dialog fails.
    PrinterDialogResult runPrinterDialog(PrinterChoice& choice) override;
    std::unique_ptr<PrintDevice> createDevice(const PrinterDevNames& printer,
                                              const std::optional<PrinterDevMode>& mode) override;
    void beginBatch() override { m_pdf.resetNames(); }
    /// The built-in printer holds documents; queues do not.
    std::unique_ptr<AheadPrinter> printAhead(const PrinterDevNames& printer,
                                             const std::optional<PrinterDevMode>& mode) override;
    bool placeHeld(const PrinterDevNames& printer, const HeldDocument& document) override;

private:
    PdfPrinterStore& m_pdf;
    QPageSize m_pdfPaper;
    PrinterDialog m_dialog;
};

}  // namespace corvena
