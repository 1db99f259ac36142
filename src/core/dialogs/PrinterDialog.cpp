/*
 * Runs the Printer dialog over a copy of the caller's printer choice. It shows the printer's name
 * and a quality list built from the resolutions the system offers, and Setup opens
 * PrinterSetupDialog over that same copy. OK copies the working choice back into the caller's, and
 * Cancel drops it. m_resolutions holds the list's values in display order, so showPrinter must
 * fill it before selectionChanged can map a selected index back to a resolution.
 */
#include "core/dialogs/PrinterDialog.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/base/HelpTopics.h"

namespace corvena {

PrinterDialog::PrinterDialog(PrinterChoice& choice, std::vector<PrinterChoice> printers,
                             PrinterDialogServices services)
    : m_choice(choice), m_working(choice), m_printers(std::move(printers)), m_services(services) {}

PrinterDialogResult PrinterDialog::run(PrinterChoice& choice, std::vector<PrinterChoice> printers,
                                       PrinterDialogServices services) {
    PrinterDialog dialog(choice, std::move(printers), services);
    // Only the two button ids count as outcomes; any other value from runModal, such as a dialog
    // that could not be shown, is reported as Failed.
    switch (services.dialogs.runModal(dialog)) {
        case kOkButton:
            return PrinterDialogResult::Ok;
        case kCancelButton:
            return PrinterDialogResult::Cancelled;
        default:
            return PrinterDialogResult::Failed;
    }
}

void PrinterDialog::init(DialogControls& controls) {
    showPrinter(controls);
}

void PrinterDialog::showPrinter(DialogControls& controls) {
    const auto& names = m_working.devNames;
    if (!names) {
        controls.setText(kPrinterName, kSystemDefault);
    } else if (names->isDefault) {
        controls.setText(kPrinterName, std::string(kSystemDefault) + " (" + names->name + ")");
    } else {
        controls.setText(kPrinterName, names->name);
    }

    m_resolutions.clear();
    if (names) {
        m_resolutions = m_services.system.printerOffer(*names).resolutions;
    }
    // No device mode gives 0, which matches no offered resolution and adds nothing, so the list is
    // then shown with nothing selected.
    const int current = m_working.devMode ? m_working.devMode->resolution : 0;
    auto found = std::find(m_resolutions.begin(), m_resolutions.end(), current);
    // Example: offered {300, 600} with a current 1200 gives the list 300, 600, 1200 dpi with index
    // 2 selected. found is set again after push_back because the vector may reallocate.
    if (found == m_resolutions.end() && current > 0) {
        // Shown as it is rather than claiming another one.
        m_resolutions.push_back(current);
        found = m_resolutions.end() - 1;
    }
    std::vector<std::string> items;
    for (const int dpi : m_resolutions) {
        items.push_back(std::to_string(dpi) + " dpi");
    }
    controls.setItems(kQuality, items);
    if (found != m_resolutions.end()) {
        controls.setSelectedIndex(kQuality,
                                  static_cast<std::size_t>(found - m_resolutions.begin()));
    }
    controls.setEnabled(kQuality, !m_resolutions.empty());
}

void PrinterDialog::command(int id, DialogControls& controls) {
    switch (id) {
        case kOkButton:
            m_choice = m_working;
            controls.end(kOkButton);
            return;
        case kCancelButton:
            controls.end(kCancelButton);
            return;
        case kHelp:
            m_services.help.showTopic(topic::PrinterSetup);
            return;
        case kSetup: {
            // Setup changes this dialog's copy only when it ends with OK.
            PrinterSetupDialog setup(m_working, m_printers, m_services);
            if (m_services.dialogs.runModal(setup) == kOkButton) {
                // Setup may have changed the printer, so the name and quality list are rebuilt
                // from the new working choice.
                showPrinter(controls);
            }
            return;
        }
        default:
            return;
    }
}

void PrinterDialog::selectionChanged(int id, DialogControls& controls) {
    if (id != kQuality) {
        return;
    }
    const std::optional<std::size_t> index = controls.selectedIndex(kQuality);
    // The index is checked against m_resolutions, and a missing device mode leaves the choice as
    // it was rather than creating one.
    if (index && *index < m_resolutions.size() && m_working.devMode) {
        m_working.devMode->resolution = m_resolutions[*index];
    }
}

}  // namespace corvena
