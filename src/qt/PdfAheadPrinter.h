#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/engine/PrinterStore.h"
#include "qt/PdfPrinterStore.h"

namespace corvena {

/// The built-in printer for a thread printing ahead: each document is
/// written in full into the printer's folder under a hidden name of its own
/// (".corvena-ahead-<process>-<n>.pdf"), where the batch later renames it.
/// Its pages are compressed in the thread itself: the other cores are busy
/// printing too.
class PdfAheadPrinter : public AheadPrinter {
public:
    /// Takes the store's folder, paper and settings as they are now.
    explicit PdfAheadPrinter(const PdfPrinterStore& store);

    std::unique_ptr<PrintDevice> createPrinterDC() override;
    std::optional<HeldDocument> takeHeld() override;

private:
    std::string m_folder;
    QPageSize m_pageSize;
    QPageLayout::Orientation m_orientation;
    bool m_deterministic;
    std::optional<HeldDocument> m_last;
};

}  // namespace corvena
