#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/PrintDevice.h"
#include "core/engine/PrinterChoice.h"
#include "core/engine/PrinterOffer.h"
#include "core/engine/PrinterStore.h"

namespace corvena {

/// How a run of the Printer dialog ended.
enum class PrinterDialogResult {
    Ok,               ///< the user chose a printer and its settings
    Cancelled,        ///< the user cancelled; the choice may still hold changes
    Failed,           ///< the dialog could not run
    PrinterNotFound,  ///< the printer it was given is not there
};

/// The platform's printers: the system's print queues and the built-in PDF
/// printer. The program's rules about them live in StoredPrinter.
class PrinterSystem {
public:
    virtual ~PrinterSystem() = default;

    /// The name of the system's default print queue, if it has one.
    virtual std::optional<std::string> defaultQueue() = 0;
    /// Every print queue of the system, in the system's order.
    virtual std::vector<std::string> queueNames() = 0;
    virtual bool hasQueue(std::string_view name) = 0;
    /// The printer's own device mode; none when the printer cannot be
    /// reached or made.
    virtual std::optional<PrinterDevMode> defaultDevMode(const PrinterDevNames& printer) = 0;
    /// The papers, paper sources and resolutions the printer offers; empty
    /// when it cannot be reached.
    virtual PrinterOffer printerOffer(const PrinterDevNames& printer) = 0;
    /// Runs the Printer dialog (and from it the Printer Setup dialog) on the
    /// choice, which the dialog may change whatever the result.
    virtual PrinterDialogResult runPrinterDialog(PrinterChoice& choice) = 0;
    /// A new device context for the printer with the device mode (the
    /// printer's own when none is given); none when it cannot be made.
    virtual std::unique_ptr<PrintDevice> createDevice(
        const PrinterDevNames& printer, const std::optional<PrinterDevMode>& mode) = 0;
    /// A print batch begins (see PrinterStore::beginBatch).
    virtual void beginBatch() {}
    /// See PrinterStore::printAhead() and placeHeld(); only printers that
    /// write files can hold documents.
    virtual std::unique_ptr<AheadPrinter> printAhead(
        const PrinterDevNames& /*printer*/, const std::optional<PrinterDevMode>& /*mode*/) {
        return nullptr;
    }
    virtual bool placeHeld(const PrinterDevNames& /*printer*/, const HeldDocument& /*document*/) {
        return false;
    }
};

}  // namespace corvena
