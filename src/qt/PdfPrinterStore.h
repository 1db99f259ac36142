#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <memory>
#include <string>

#include "core/engine/DocumentNamer.h"
#include "core/engine/PrinterStore.h"

namespace corvena {

/// The built-in printer "PDF": each document goes to <folder>/<name>.pdf,
/// and within one batch no document overwrites another (a second MAIN.C
/// becomes "MAIN.C (2).pdf").
class PdfPrinterStore : public PrinterStore {
public:
    explicit PdfPrinterStore(std::string folder) : m_folder(std::move(folder)) {}

    std::unique_ptr<PrintDevice> createPrinterDC() override;

    const std::string& folder() const { return m_folder; }
    void setFolder(std::string folder) { m_folder = std::move(folder); }
    void setPage(QPageSize size, QPageLayout::Orientation orientation) {
        m_pageSize = size;
        m_orientation = orientation;
    }
    QPageSize pageSize() const { return m_pageSize; }
    QPageLayout::Orientation orientation() const { return m_orientation; }
    void setDeterministic(bool deterministic) { m_deterministic = deterministic; }
    /// A new batch: names may be handed out again.
    void resetNames() { m_namer.reset(); }
    bool beginBatch(std::string& /*problem*/) override {
        resetNames();
        return true;
    }
    /// Documents printed ahead are written into the folder under hidden
    /// names; placing one renames it to the name it would get now.
    std::unique_ptr<AheadPrinter> printAhead() override;
    bool placeHeld(const HeldDocument& document) override;

private:
    std::string m_folder;
    QPageSize m_pageSize{QPageSize::Letter};
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    bool m_deterministic = false;
    DocumentNamer m_namer;

    friend class PdfAheadPrinter;
};

}  // namespace corvena
