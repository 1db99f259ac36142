#pragma once

#include <memory>
#include <string>

#include "core/engine/PrintDevice.h"

namespace corvena {

/// The printer the program prints on, held for the whole run.
class PrinterStore {
public:
    virtual ~PrinterStore() = default;
    /// A new device context for the stored printer, or none.
    virtual std::unique_ptr<PrintDevice> createPrinterDC() = 0;
    /// A batch begins: documents of earlier batches no longer count when a
    /// printer keeps the documents of one batch apart (the PDF printer's
    /// names). False, with the reason as a sentence for the user, when the
    /// printer cannot take the batch; nothing is printed then.
    virtual bool beginBatch(std::string& /*problem*/) { return true; }
};

}  // namespace corvena
