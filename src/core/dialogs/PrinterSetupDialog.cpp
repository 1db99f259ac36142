/*
 * Runs Printer Setup over a working copy of a printer choice, picked from a list of available
 * printers that each carry their own device mode. The constructor finds the default printer's
 * place and a PDF folder, and init fills the controls. choosePrinter replaces the working choice
 * when another printer is picked, and showPrinter rebuilds the paper and source lists from the
 * system's offer. m_papers and m_sources mirror those lists so a selected index maps back to an
 * option key. OK copies the working choice into the caller's.
 */
#include "core/dialogs/PrinterSetupDialog.h"

#include <utility>

#include "core/base/AsciiCase.h"
#include "core/base/HelpTopics.h"

namespace corvena {
namespace {

// Printers are told apart by kind and name only, so the default flag and the PDF folder never make
// two entries different.
bool samePrinter(const PrinterDevNames& a, const PrinterDevNames& b) {
    return a.kind == b.kind && a.name == b.name;
}

std::vector<std::string> namesOf(const std::vector<PrinterOption>& options) {
    std::vector<std::string> names;
    names.reserve(options.size());
    for (const PrinterOption& option : options) {
        names.push_back(option.name);
    }
    return names;
}

// Fills a list with the options and selects the value. A value the printer
// does not offer (a paper named in the configuration) is shown as it is, so
// that the list never claims another one.
void showOptions(DialogControls& controls, int id, std::vector<PrinterOption>& shown,
                 const std::vector<PrinterOption>& offered, const std::string& value) {
    shown = offered;
    std::optional<std::size_t> selected = findOption(shown, value);
    if (!selected && !value.empty()) {
        shown.push_back({value, value});
        selected = shown.size() - 1;
    }
    controls.setItems(id, namesOf(shown));
    controls.setSelectedIndex(id, selected);
    controls.setEnabled(id, !shown.empty());
}

}  // namespace

// Keys are tried over the whole list before any name, so a key match wins over an earlier option
// whose name matches. For options {key A4, name Letter} and {key Letter}, the value letter gives
// index 1. An empty value can only match an empty key.
std::optional<std::size_t> findOption(const std::vector<PrinterOption>& options,
                                      std::string_view value) {
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (equalsIgnoringAsciiCase(options[i].key, value)) {
            return i;
        }
    }
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (!value.empty() && equalsIgnoringAsciiCase(options[i].name, value)) {
            return i;
        }
    }
    return std::nullopt;
}

PrinterSetupDialog::PrinterSetupDialog(PrinterChoice& choice, std::vector<PrinterChoice> printers,
                                       PrinterDialogServices services)
    : m_choice(choice), m_working(choice), m_printers(std::move(printers)), m_services(services) {
    // m_default keeps the first printer marked default, and m_pdfFolder keeps the first PDF
    // printer's folder; entries without names are skipped by both.
    for (std::size_t i = 0; i < m_printers.size(); ++i) {
        const auto& names = m_printers[i].devNames;
        if (!names) {
            continue;
        }
        if (names->isDefault && !m_default) {
            m_default = i;
        }
        if (names->kind == PrinterKind::Pdf && m_pdfFolder.empty()) {
            m_pdfFolder = names->folder;
        }
    }
    // A working choice that is already a PDF printer brings its own folder, which replaces the one
    // taken from the list.
    if (workingIsPdf()) {
        m_pdfFolder = m_working.devNames->folder;
    }
}

std::optional<std::size_t> PrinterSetupDialog::indexOf(const PrinterChoice& choice) const {
    if (!choice.devNames) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < m_printers.size(); ++i) {
        if (m_printers[i].devNames && samePrinter(*m_printers[i].devNames, *choice.devNames)) {
            return i;
        }
    }
    return std::nullopt;
}

bool PrinterSetupDialog::workingIsPdf() const {
    return m_working.devNames && m_working.devNames->kind == PrinterKind::Pdf;
}

PrinterDevMode& PrinterSetupDialog::devMode() {
    // A printer that could not be reached has no device mode; what the user
    // chooses for it starts from the printer's own settings.
    return m_working.devMode ? *m_working.devMode : m_working.devMode.emplace();
}

void PrinterSetupDialog::init(DialogControls& controls) {
    if (m_default) {
        controls.setText(kDefaultName, "(currently " + m_printers[*m_default].devNames->name + ")");
    } else {
        controls.setText(kDefaultName, kNoDefaultPrinter);
    }
    controls.setEnabled(kDefaultPrinter, m_default.has_value());
    std::vector<std::string> names;
    for (const PrinterChoice& printer : m_printers) {
        // Entries without names still get an empty line, so list indices stay equal to m_printers
        // indices.
        names.push_back(printer.devNames ? printer.devNames->name : std::string());
    }
    controls.setItems(kPrinterList, names);

    // Default Printer is checked only when the list has a default and the working choice is marked
    // as one; otherwise Specific Printer is checked.
    const bool useDefault = m_default && m_working.devNames && m_working.devNames->isDefault;
    controls.setChecked(kDefaultPrinter, useDefault);
    controls.setChecked(kSpecificPrinter, !useDefault);
    if (useDefault && !indexOf(m_working)) {
        // The default printer has changed since it was stored: Default
        // Printer now means the new one.
        choosePrinter(*m_default, true, controls);
    } else {
        // When the working printer is not in the list, indexOf gives none, and that is passed on
        // as the selection.
        controls.setSelectedIndex(kPrinterList, indexOf(m_working));
    }
    controls.setText(kPdfFolder, m_pdfFolder);
    showPrinter(controls);
}

void PrinterSetupDialog::choosePrinter(std::size_t index, bool asDefault,
                                       DialogControls& controls) {
    const PrinterChoice& printer = m_printers[index];
    controls.setSelectedIndex(kPrinterList, index);
    // Picking the printer already chosen only updates its default flag, keeping its device mode
    // and PDF folder as the user set them.
    if (m_working.devNames && samePrinter(*m_working.devNames, *printer.devNames)) {
        m_working.devNames->isDefault = asDefault;
        showPrinter(controls);
        return;
    }
    PrinterDevNames names = *printer.devNames;
    names.isDefault = asDefault;
    // The PDF printer takes the folder the dialog holds, which may have been typed while another
    // printer was chosen.
    if (names.kind == PrinterKind::Pdf) {
        names.folder = m_pdfFolder;
    }
    // The new printer's own settings, but the orientation the user sees
    // stays, and so does the paper where the new printer has it.
    PrinterDevMode mode = printer.devMode.value_or(PrinterDevMode{});
    const PrinterOffer offer = m_services.system.printerOffer(names);
    if (m_working.devMode) {
        mode.orientation = m_working.devMode->orientation;
        // The paper is matched by key or name and stored as the new printer's key: a paper a4
        // becomes A4 when the offer's key is A4. With no match, the printer's own paper stays.
        if (auto paper = findOption(offer.papers, m_working.devMode->paper)) {
            mode.paper = offer.papers[*paper].key;
        }
    }
    m_working = {std::move(names), std::move(mode)};
    showPrinter(controls);
}

void PrinterSetupDialog::showPrinter(DialogControls& controls) {
    // Without printer names the offer stays empty, so each list holds at most the current value.
    PrinterOffer offer;
    if (m_working.devNames) {
        offer = m_services.system.printerOffer(*m_working.devNames);
    }
    const PrinterDevMode mode = m_working.devMode.value_or(PrinterDevMode{});
    showOptions(controls, kPaperSize, m_papers, offer.papers, mode.paper);
    showOptions(controls, kPaperSource, m_sources, offer.sources, mode.source);
    showOrientation(controls);
    const bool pdf = workingIsPdf();
    controls.setEnabled(kPdfPrinter, pdf);
    // Browse is also greyed when no folder chooser was given.
    controls.setEnabled(kBrowse, pdf && m_services.folders != nullptr);
}

void PrinterSetupDialog::showOrientation(DialogControls& controls) {
    const bool landscape =
        m_working.devMode && m_working.devMode->orientation == Orientation::Landscape;
    controls.setChecked(kPortrait, !landscape);
    controls.setChecked(kLandscape, landscape);
    controls.setText(kOrientationPicture, landscape ? kLandscapePicture : kPortraitPicture);
}

// The folder is always kept. It reaches the working choice only while a PDF printer is chosen, and
// choosePrinter copies it in when a PDF printer is picked later.
void PrinterSetupDialog::setFolder(std::string folder) {
    m_pdfFolder = std::move(folder);
    if (workingIsPdf()) {
        m_working.devNames->folder = m_pdfFolder;
    }
}

void PrinterSetupDialog::command(int id, DialogControls& controls) {
    switch (id) {
        case kOkButton:
            // The dialog stays open on this refusal, with the folder field focused, and the
            // caller's choice is not touched.
            if (workingIsPdf() && m_pdfFolder.empty()) {
                m_services.messages.showMessage(
                    helpMessage(std::string(kNoPdfFolder), topic::PrinterSetup));
                controls.focusAndSelectAll(kPdfFolder);
                return;
            }
            m_choice = m_working;
            controls.end(kOkButton);
            return;
        case kCancelButton:
            controls.end(kCancelButton);
            return;
        case kHelp:
            m_services.help.showTopic(topic::PrinterSetup);
            return;
        case kDefaultPrinter:
            // Without a default printer, init has disabled this button, and a click does nothing.
            if (m_default) {
                controls.setChecked(kDefaultPrinter, true);
                controls.setChecked(kSpecificPrinter, false);
                choosePrinter(*m_default, true, controls);
            }
            return;
        case kSpecificPrinter: {
            controls.setChecked(kDefaultPrinter, false);
            controls.setChecked(kSpecificPrinter, true);
            // The list's selection wins. Without one, the working printer's own place in the list
            // is used; if that printer is not listed, only its default flag is cleared.
            std::optional<std::size_t> index = controls.selectedIndex(kPrinterList);
            if (!index) {
                index = indexOf(m_working);
            }
            if (index) {
                choosePrinter(*index, false, controls);
            } else if (m_working.devNames) {
                m_working.devNames->isDefault = false;
            }
            return;
        }
        case kPortrait:
        case kLandscape:
            devMode().orientation =
                id == kLandscape ? Orientation::Landscape : Orientation::Portrait;
            showOrientation(controls);
            return;
        case kBrowse:
            if (m_services.folders != nullptr) {
                if (auto folder = m_services.folders->chooseFolder(kBrowseCaption, m_pdfFolder)) {
                    setFolder(std::move(*folder));
                    controls.setText(kPdfFolder, m_pdfFolder);
                }
            }
            return;
        default:
            return;
    }
}

void PrinterSetupDialog::edited(int id, DialogControls& controls) {
    if (id == kPdfFolder) {
        // Each edit of the folder text is stored at once, so OK checks what is typed now.
        setFolder(controls.text(kPdfFolder));
    }
}

void PrinterSetupDialog::selectionChanged(int id, DialogControls& controls) {
    const std::optional<std::size_t> index = controls.selectedIndex(id);
    if (!index) {
        return;
    }
    switch (id) {
        case kPrinterList:
            // Selecting a printer in the list switches to Specific Printer, with the default flag
            // cleared.
            if (*index < m_printers.size() && m_printers[*index].devNames) {
                controls.setChecked(kDefaultPrinter, false);
                controls.setChecked(kSpecificPrinter, true);
                choosePrinter(*index, false, controls);
            }
            return;
        case kPaperSize:
            if (*index < m_papers.size()) {
                // Indices map into m_papers, which may end with the appended unoffered value,
                // whose key is that value itself.
                devMode().paper = m_papers[*index].key;
            }
            return;
        case kPaperSource:
            if (*index < m_sources.size()) {
                devMode().source = m_sources[*index].key;
            }
            return;
        default:
            return;
    }
}

}  // namespace corvena
