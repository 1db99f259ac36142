#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/MessageHost.h"
#include "core/app/ProfileFile.h"
#include "core/dialogs/DialogBehaviour.h"
#include "core/engine/PrinterChoice.h"
#include "core/engine/PrinterStore.h"
#include "core/engine/PrinterSystem.h"

namespace corvena {

/// What showOrientation() shows and returns.
struct OrientationLabel {
    std::string_view text;
    int result = 0;  ///< 0 when the orientation is known, -1 otherwise

    friend bool operator==(const OrientationLabel&, const OrientationLabel&) = default;
};

/// The printer the program prints on, held for the whole run and never saved:
/// every run starts with the default printer. Only the built-in printer's
/// folder is a configuration key ([Platform] PdfFolder), written when the
/// Printer dialog changes it.
class StoredPrinter final : public PrinterStore {
public:
    /// How often a Printer dialog that does not find its printer is run
    /// again before the default printer is taken instead.
    static constexpr int kPrinterNotFoundRetries = 2;
    static constexpr std::string_view kPdfFolderKey = "PdfFolder";
    static constexpr int kPrinterHelpTopic = 75;

    /// defaultPdfFolder is the built-in printer's folder when the
    /// configuration names none. postPrintSetup posts the command that opens
    /// the Printer dialog again; it may be empty where there is no dialog.
    StoredPrinter(PrinterSystem& system, MessageHost& messages, ProfileFile& config,
                  std::string defaultPdfFolder, std::function<void()> postPrintSetup = {});

    /// Mode 1 takes the system's default printer (the default print queue, or
    /// the built-in printer when there is none); mode 2 runs the Printer
    /// dialog. Results: 1 done, also when the dialog was cancelled (which
    /// leaves the stored printer as it was); 2 the dialog failed, the default
    /// printer was taken and the dialog posted to open again; -1 mode 1 found
    /// no default printer; -2 the fall-back after a failed dialog found none,
    /// or the mode is neither 1 nor 2. No default printer is also reported in
    /// a message box.
    int getPrinterSettings(int mode);

    /// A new device context for the stored printer; none without a printer.
    std::unique_ptr<PrintDevice> createPrinterDC() override;
    void beginBatch() override { m_system.beginBatch(); }

    /// Sets the control's text to the stored orientation's name; 0 when the
    /// orientation is known, -1 otherwise.
    int showOrientation(DialogControls& controls, int controlId) const;
    static OrientationLabel orientationLabel(const std::optional<PrinterDevMode>& mode);

    /// Chooses a printer by name (kPdfPrinterName is the built-in one) with
    /// its own device mode. False, with nothing changed, when there is no
    /// such printer or it cannot be reached.
    bool selectPrinter(std::string_view name);

    /// Every printer: the system's queues in its order, then the built-in
    /// one, each with its own device mode (none when it cannot be reached).
    /// The printer mode 1 would take has isDefault set; no other has.
    std::vector<PrinterChoice> availablePrinters();

    const PrinterChoice& choice() const { return m_choice; }
    /// Replaces the stored printer for this run.
    void setChoice(PrinterChoice choice) { m_choice = std::move(choice); }

    /// The built-in printer's folder: the configuration's, else the default.
    std::string pdfFolder();

private:
    std::optional<PrinterChoice> systemDefault();
    int takeDefault(bool afterFailedDialog);
    void rememberPdfFolder();

    PrinterSystem& m_system;
    MessageHost& m_messages;
    ProfileFile& m_config;
    std::string m_defaultPdfFolder;
    std::function<void()> m_postPrintSetup;
    PrinterChoice m_choice;
    /// The last failed dialog posted itself again; failing once more must
    /// not post it again, or a dialog that always fails would never stop.
    bool m_printSetupPosted = false;
};

}  // namespace corvena
