#pragma once

#include <string>

#include "cli/PdfPrinting.h"
#include "core/app/ProfileFile.h"
#include "core/base/MessageHost.h"
#include "core/engine/StoredPrinter.h"
#include "qt/QtPrinterSystem.h"

namespace corvena::cli {

/// The printers of one command-line run: Qt, the system's print queues and
/// the built-in PDF printer, and the stored printer over them. There is no
/// Printer dialog on the command line. The built-in printer writes into the
/// current directory unless the configuration names a folder.
class CliPrinters {
public:
    CliPrinters(ProfileFile& config, MessageHost& messages, bool reproducible);

    StoredPrinter& stored() { return m_stored; }
    QtPrinterSystem& system() { return m_system; }

private:
    PdfPrinting m_qt;  // first: the application and the PDF store the rest use
    QtPrinterSystem m_system;
    StoredPrinter m_stored;
};

}  // namespace corvena::cli
