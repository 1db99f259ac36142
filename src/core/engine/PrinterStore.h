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
};

}  // namespace corvena
