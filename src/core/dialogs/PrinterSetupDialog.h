#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/MessageHost.h"
#include "core/dialogs/DialogBehaviour.h"
#include "core/dialogs/FolderChooser.h"
#include "core/engine/PrinterChoice.h"
#include "core/engine/PrinterOffer.h"
#include "core/engine/PrinterSystem.h"

namespace corvena {

/// What the Printer dialogs work with. They read the printers' offers from
/// the system and never touch the stored printer: they change only the
/// choice they are given.
struct PrinterDialogServices {
    PrinterSystem& system;
    DialogHost& dialogs;  ///< opens Printer Setup over the Printer dialog
    MessageHost& messages;
    HelpViewer& help;
    FolderChooser* folders = nullptr;  ///< none: no "Browse..."
};

/// The Printer Setup dialog: the default printer or a specific one, the
/// orientation, the paper and its source, and the folder of the built-in PDF
/// printer. It works on a copy of the choice: OK (1) writes the copy into
/// the choice, Cancel (2) leaves the choice as it was.
class PrinterSetupDialog : public DialogBehaviour {
public:
    static constexpr int kDefaultName = 1088;
    static constexpr int kDefaultPrinter = 1058;
    static constexpr int kSpecificPrinter = 1059;
    static constexpr int kPrinterList = 1136;
    static constexpr int kOrientationPicture = 1084;
    static constexpr int kPortrait = 1056;
    static constexpr int kLandscape = 1057;
    static constexpr int kPaperSize = 1137;
    static constexpr int kPaperSource = 1138;
    static constexpr int kPdfFolder = 1160;
    static constexpr int kBrowse = 1161;
    /// The frame of the PDF printer's folder, greyed while a queue is chosen.
    static constexpr int kPdfPrinter = 1162;
    static constexpr int kHelp = kHelpButton;

    static constexpr std::string_view kNoDefaultPrinter = "(No Default Printer)";
    /// The names of the orientation pictures, as the picture control takes them.
    static constexpr std::string_view kPortraitPicture = "portrait";
    static constexpr std::string_view kLandscapePicture = "landscape";
    static constexpr std::string_view kNoPdfFolder = "Please enter the folder for the PDF files.";
    static constexpr std::string_view kBrowseCaption = "Folder for PDF Files";

    /// printers: every printer with its own device mode, the default one
    /// marked (StoredPrinter::availablePrinters()).
    PrinterSetupDialog(PrinterChoice& choice, std::vector<PrinterChoice> printers,
                       PrinterDialogServices services);

    std::string_view templateName() const override { return "PrintSetup"; }
    void init(DialogControls& controls) override;
    void command(int id, DialogControls& controls) override;
    void edited(int id, DialogControls& controls) override;
    void selectionChanged(int id, DialogControls& controls) override;

    /// The choice as the dialog has it now.
    const PrinterChoice& working() const { return m_working; }

private:
    std::optional<std::size_t> indexOf(const PrinterChoice& choice) const;
    bool workingIsPdf() const;
    void choosePrinter(std::size_t index, bool asDefault, DialogControls& controls);
    PrinterDevMode& devMode();
    void showPrinter(DialogControls& controls);
    void showOrientation(DialogControls& controls);
    void setFolder(std::string folder);

    PrinterChoice& m_choice;
    PrinterChoice m_working;
    std::vector<PrinterChoice> m_printers;
    PrinterDialogServices m_services;
    std::optional<std::size_t> m_default;  ///< the default printer's place in the list
    std::string m_pdfFolder;               ///< kept while another printer is chosen
    std::vector<PrinterOption> m_papers;   ///< as the size list shows them
    std::vector<PrinterOption> m_sources;  ///< as the source list shows them
};

/// The index of the option whose key or name is the value, without regard
/// to ASCII case; none when no option has it.
std::optional<std::size_t> findOption(const std::vector<PrinterOption>& options,
                                      std::string_view value);

}  // namespace corvena
