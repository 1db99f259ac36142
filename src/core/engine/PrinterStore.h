#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/engine/PrintDevice.h"

namespace corvena {

/// A document printed ahead of its turn: a finished file under a name of
/// its own until the batch reaches it.
struct HeldDocument {
    std::string documentName;  ///< the name the document would have been given
    std::string path;          ///< where it is held
};

class AheadPrinter;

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

    /// A printer for one other thread that prints sources ahead of their
    /// turn, its documents held until placeHeld() gives them their names;
    /// none when this printer cannot hold documents (only files can be).
    virtual std::unique_ptr<AheadPrinter> printAhead() { return nullptr; }
    /// Gives a held document the name it would get if printed now, as the
    /// next document of the batch; false, with the document left where it
    /// is held, when it cannot.
    virtual bool placeHeld(const HeldDocument& /*document*/) { return false; }
};

/// Made by PrinterStore::printAhead(): used by one thread at a time.
class AheadPrinter : public PrinterStore {
public:
    /// The document the last device context wrote in full; none when it
    /// wrote none. Each is handed out once.
    virtual std::optional<HeldDocument> takeHeld() = 0;
};

}  // namespace corvena
