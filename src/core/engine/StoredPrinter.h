#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/ProfileFile.h"
#include "core/base/HelpTopics.h"
#include "core/base/MessageHost.h"
#include "core/engine/PrinterChoice.h"
#include "core/engine/PrinterStore.h"
#include "core/engine/PrinterSystem.h"

namespace corvena {

/// How the printer is to be got: the system's default, or the Printer dialog.
enum class PrinterSettingsMode { Default = 1, Dialog = 2 };

/// What getPrinterSettings() did.
enum class PrinterSettingsResult {
    Done = 1,                      ///< a printer is stored (a cancelled dialog left it as it was)
    DefaultAfterFailedDialog = 2,  ///< the dialog failed; the default was taken, the dialog posted
    NoDefaultPrinter = -1,         ///< the default printer was asked for and there is none
    NoPrinter = -2,                ///< the fall-back after a failed dialog found none
};

/// The orientation as the main window shows it.
struct OrientationLabel {
    std::string_view text;
    int result = 0;  ///< 0 when the orientation is known, -1 otherwise

    friend bool operator==(const OrientationLabel&, const OrientationLabel&) = default;
};

/// The printer the program prints on, held for the whole run and never saved:
/// every run starts with the default printer. Only the built-in printer's
/// folder ([Platform] PdfFolder) and paper ([Platform] PdfPaper) are
/// configuration keys, written when the Printer dialog changes them.
class StoredPrinter final : public PrinterStore {
public:
    /// How often a Printer dialog that does not find its printer is run
    /// again before the default printer is taken instead.
    static constexpr int kPrinterNotFoundRetries = 2;
    static constexpr std::string_view kPdfFolderKey = "PdfFolder";
    /// The built-in printer's paper when it is not the system's default.
    static constexpr std::string_view kPdfPaperKey = "PdfPaper";
    static constexpr int kPrinterHelpTopic = topic::PrinterSetup;

    /// defaultPdfFolder is the built-in printer's folder when the
    /// configuration names none. postPrintSetup posts the command that opens
    /// the Printer dialog again; it may be empty where there is no dialog.
    StoredPrinter(PrinterSystem& system, MessageHost& messages, ProfileFile& config,
                  std::string defaultPdfFolder, std::function<void()> postPrintSetup = {});

    /// Default takes the system's default printer (the default print queue,
    /// or the built-in printer when there is none); Dialog runs the Printer
    /// dialog. A cancelled dialog leaves the stored printer exactly as it
    /// was. No default printer is also reported in a message box.
    PrinterSettingsResult getPrinterSettings(PrinterSettingsMode mode);

    /// A new device context for the stored printer; none without a printer.
    std::unique_ptr<PrintDevice> createPrinterDC() override;
    /// The built-in printer's folder is made when missing, with its parents.
    bool beginBatch(std::string& problem) override;
    std::unique_ptr<AheadPrinter> printAhead() override;
    bool placeHeld(const HeldDocument& document) override;

    /// The stored orientation's name; its result is -1 when it is unknown.
    OrientationLabel orientation() const { return orientationLabel(m_choice.devMode); }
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
    /// The printer's own device mode, with the configuration's paper for the
    /// built-in printer.
    std::optional<PrinterDevMode> ownDevMode(const PrinterDevNames& printer);
    PrinterSettingsResult takeDefault(bool afterFailedDialog);
    /// The built-in printer's folder and paper chosen in the dialog are its
    /// own from now on, in this run and the next.
    void rememberPdfSettings();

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
