#pragma once

#include <string_view>
#include <vector>

#include "core/dialogs/DialogBehaviour.h"
#include "core/dialogs/PrinterSetupDialog.h"
#include "core/engine/PrinterChoice.h"
#include "core/engine/PrinterSystem.h"

namespace corvena {

/// The Printer dialog: the chosen printer's name and its print quality, with
/// a button that opens Printer Setup to change printer, orientation and
/// paper. It works on a copy of the choice: OK (1) writes the copy into the
/// choice, Cancel (2) leaves the choice as it was, whatever was changed in
/// Printer Setup.
class PrinterDialog : public DialogBehaviour {
public:
    static constexpr int kPrinterName = 1088;
    static constexpr int kQuality = 1136;
    static constexpr int kSetup = 333;
    static constexpr int kHelp = kHelpButton;

    /// The name shown for the system's default printer.
    static constexpr std::string_view kSystemDefault = "System Default";

    PrinterDialog(PrinterChoice& choice, std::vector<PrinterChoice> printers,
                  PrinterDialogServices services);

    /// Runs the dialog over the choice, as PrinterSystem::runPrinterDialog
    /// does: Ok, Cancelled, or Failed when the dialog cannot be shown.
    static PrinterDialogResult run(PrinterChoice& choice, std::vector<PrinterChoice> printers,
                                   PrinterDialogServices services);

    std::string_view templateName() const override { return "Printer"; }
    void init(DialogControls& controls) override;
    void command(int id, DialogControls& controls) override;
    void selectionChanged(int id, DialogControls& controls) override;

    /// The choice as the dialog has it now.
    const PrinterChoice& working() const { return m_working; }

private:
    void showPrinter(DialogControls& controls);

    PrinterChoice& m_choice;
    PrinterChoice m_working;
    std::vector<PrinterChoice> m_printers;
    PrinterDialogServices m_services;
    std::vector<int> m_resolutions;  ///< as the quality list shows them
};

}  // namespace corvena
