#pragma once

#include <memory>

#include "core/engine/PrintDevice.h"

namespace corvena {

/// The printer the program prints on, held for the whole run.
class PrinterStore {
public:
    virtual ~PrinterStore() = default;
    /// A new device context for the stored printer, or none.
    virtual std::unique_ptr<PrintDevice> createPrinterDC() = 0;
    /// A batch begins: documents of earlier batches no longer count when a
    /// printer keeps the documents of one batch apart (the PDF printer's names).
    virtual void beginBatch() {}
};

}  // namespace corvena
