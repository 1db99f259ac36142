/*
 * Keeps the run's printer choice and gets it either from the system's default or through the
 * Printer dialog, falling back to the default when the dialog fails. Every platform call goes
 * through PrinterSystem. Device contexts, batches and held documents all work on m_choice, which
 * is empty when no printer is stored. The built-in PDF printer's folder and paper come from the
 * configuration ahead of the defaults, and are written back only after a dialog ends with Ok. A
 * failed dialog may post itself to run again once; m_printSetupPosted, set in takeDefault and
 * cleared at the next getPrinterSettings, prevents a second repeat.
 */
#include "core/engine/StoredPrinter.h"

#include <utility>

#include "core/app/Directories.h"
#include "core/app/Settings.h"

namespace corvena {
namespace {

constexpr const char* kNoDefaultPrinter =
    "Cannot get information for default printer.  Make sure one has been installed (try "
    "Window's Control Panel).";

}  // namespace

StoredPrinter::StoredPrinter(PrinterSystem& system, MessageHost& messages, ProfileFile& config,
                             std::string defaultPdfFolder, std::function<void()> postPrintSetup)
    : m_system(system),
      m_messages(messages),
      m_config(config),
      m_defaultPdfFolder(std::move(defaultPdfFolder)),
      m_postPrintSetup(std::move(postPrintSetup)) {}

PrinterSettingsResult StoredPrinter::getPrinterSettings(PrinterSettingsMode mode) {
    // Cleared on every call, whatever the mode, so the flag only marks the first call after a
    // post.
    const bool retryingPostedDialog = std::exchange(m_printSetupPosted, false);
    if (mode == PrinterSettingsMode::Default) {
        return takeDefault(false);
    }
    // Any mode value other than Default or Dialog leaves the choice untouched and reports
    // NoPrinter.
    if (mode != PrinterSettingsMode::Dialog) {
        return PrinterSettingsResult::NoPrinter;
    }
    // Kept so that a cancelled dialog leaves the printer exactly as it was,
    // whatever was changed in its Printer Setup.
    const PrinterChoice before = m_choice;
    // notFound counts reruns. With kPrinterNotFoundRetries at 2, PrinterNotFound at notFound 0 and
    // 1 reruns the dialog, and at 2 it falls through to the default: at most three runs.
    for (int notFound = 0;; ++notFound) {
        // The dialog works on a copy, and whatever it left is stored even when it failed, so a
        // rerun starts from the dialog's own changes.
        PrinterChoice edited = m_choice;
        const PrinterDialogResult result = m_system.runPrinterDialog(edited);
        m_choice = std::move(edited);
        switch (result) {
            case PrinterDialogResult::Ok:
                rememberPdfSettings();
                return PrinterSettingsResult::Done;
            case PrinterDialogResult::Cancelled:
                m_choice = before;
                return PrinterSettingsResult::Done;
            case PrinterDialogResult::PrinterNotFound:
                // Without names there is nothing to look up by name, so the default is taken at
                // once.
                if (m_choice.devNames && notFound < kPrinterNotFoundRetries) {
                    // Look the printer up by its name, not as the default.
                    m_choice.devNames->isDefault = false;
                    continue;
                }
                break;
            case PrinterDialogResult::Failed:
                break;
        }
        // Failed, or out of retries: the choice is dropped before the default is looked up.
        m_choice = {};
        if (retryingPostedDialog) {
            // The reopened dialog failed as well: keep the default printer
            // and do not open the dialog once more.
            return takeDefault(false) == PrinterSettingsResult::Done
                       ? PrinterSettingsResult::Done
                       : PrinterSettingsResult::NoPrinter;
        }
        return takeDefault(true);
    }
}

bool StoredPrinter::beginBatch(std::string& problem) {
    // Only a PDF printer needs anything before a batch. If its folder cannot be made, the batch
    // stops before PrinterSystem::beginBatch is called.
    if (m_choice.devNames && m_choice.devNames->kind == PrinterKind::Pdf) {
        const std::string& folder = m_choice.devNames->folder;
        std::string reason;
        if (!createDirectories(folder, 0777, &reason)) {
            problem =
                "The folder " + folder + " for the PDF files could not be made: " + reason + ".";
            return false;
        }
    }
    m_system.beginBatch();
    return true;
}

std::unique_ptr<AheadPrinter> StoredPrinter::printAhead() {
    // Without a stored printer there is nothing to print ahead; placeHeld likewise returns false.
    if (!m_choice.devNames) {
        return nullptr;
    }
    return m_system.printAhead(*m_choice.devNames, m_choice.devMode);
}

bool StoredPrinter::placeHeld(const HeldDocument& document) {
    return m_choice.devNames && m_system.placeHeld(*m_choice.devNames, document);
}

std::unique_ptr<PrintDevice> StoredPrinter::createPrinterDC() {
    if (!m_choice.devNames) {
        return nullptr;
    }
    return m_system.createDevice(*m_choice.devNames, m_choice.devMode);
}

OrientationLabel StoredPrinter::orientationLabel(const std::optional<PrinterDevMode>& mode) {
    if (mode) {
        // An orientation value outside the enum falls through the switch to the -1 label, as a
        // missing mode does.
        switch (mode->orientation) {
            case Orientation::Portrait:
                return {"Portrait", 0};
            case Orientation::Landscape:
                return {"Landscape", 0};
        }
    }
    return {"Orientation?", -1};
}

bool StoredPrinter::selectPrinter(std::string_view name) {
    PrinterDevNames names;
    if (name == kPdfPrinterName) {
        // The built-in printer counts as default only when the system has no default queue, which
        // is when systemDefault would first try it.
        names = {PrinterKind::Pdf, std::string(name), pdfFolder(), !m_system.defaultQueue()};
    } else if (m_system.hasQueue(name)) {
        // Comparing the empty optional with the name is false, so with no default queue no queue
        // is marked default.
        names = {PrinterKind::System, std::string(name), {}, m_system.defaultQueue() == name};
    } else {
        return false;
    }
    auto mode = ownDevMode(names);
    // A printer whose own device mode cannot be got is refused, with m_choice left untouched.
    if (!mode) {
        return false;
    }
    m_choice = {std::move(names), std::move(mode)};
    return true;
}

std::vector<PrinterChoice> StoredPrinter::availablePrinters() {
    // Worked out once, as takeDefault would, so the printer marked is the one Default mode would
    // take. When the default queue gives no device mode, the PDF printer is marked instead.
    const std::optional<PrinterChoice> fallback = systemDefault();
    auto isDefault = [&](PrinterKind kind, std::string_view name) {
        return fallback && fallback->devNames->kind == kind && fallback->devNames->name == name;
    };
    std::vector<PrinterChoice> printers;
    for (std::string& queue : m_system.queueNames()) {
        const bool queueIsDefault = isDefault(PrinterKind::System, queue);
        PrinterDevNames names{PrinterKind::System, std::move(queue), {}, queueIsDefault};
        // Unreachable printers are still listed, with no device mode.
        auto mode = ownDevMode(names);
        printers.push_back({std::move(names), std::move(mode)});
    }
    PrinterDevNames pdf{PrinterKind::Pdf, std::string(kPdfPrinterName), pdfFolder(),
                        isDefault(PrinterKind::Pdf, kPdfPrinterName)};
    auto mode = ownDevMode(pdf);
    printers.push_back({std::move(pdf), std::move(mode)});
    return printers;
}

std::optional<PrinterDevMode> StoredPrinter::ownDevMode(const PrinterDevNames& printer) {
    std::optional<PrinterDevMode> mode = m_system.defaultDevMode(printer);
    // Only the PDF printer's paper is overridden, and only when the system gave a mode and the
    // configuration names a paper. Every other field stays the printer's own.
    if (mode && printer.kind == PrinterKind::Pdf) {
        std::string paper =
            m_config.getString(kPlatformSection, kPdfPaperKey, "", std::string::npos);
        if (!paper.empty()) {
            mode->paper = std::move(paper);
        }
    }
    return mode;
}

std::string StoredPrinter::pdfFolder() {
    std::string folder = m_config.getString(kPlatformSection, kPdfFolderKey, "", std::string::npos);
    // An empty configured folder counts as none.
    return folder.empty() ? m_defaultPdfFolder : folder;
}

std::optional<PrinterChoice> StoredPrinter::systemDefault() {
    // The default queue is used only if its device mode can be got. Otherwise the PDF printer is
    // tried, so a default queue that cannot be reached still leaves a printer.
    if (auto queue = m_system.defaultQueue()) {
        PrinterDevNames names{PrinterKind::System, std::move(*queue), {}, true};
        if (auto mode = ownDevMode(names)) {
            return PrinterChoice{std::move(names), std::move(mode)};
        }
    }
    PrinterDevNames pdf{PrinterKind::Pdf, std::string(kPdfPrinterName), pdfFolder(), true};
    if (auto mode = ownDevMode(pdf)) {
        return PrinterChoice{std::move(pdf), std::move(mode)};
    }
    return std::nullopt;
}

PrinterSettingsResult StoredPrinter::takeDefault(bool afterFailedDialog) {
    // Cleared first, so when no default is found nothing is stored.
    m_choice = {};
    if (auto found = systemDefault()) {
        m_choice = std::move(*found);
        if (!afterFailedDialog) {
            return PrinterSettingsResult::Done;
        }
        // With no posting hook the result is still DefaultAfterFailedDialog, but no repeat is
        // arranged and the flag stays false.
        if (m_postPrintSetup) {
            m_printSetupPosted = true;
            m_postPrintSetup();
        }
        return PrinterSettingsResult::DefaultAfterFailedDialog;
    }
    // Both callers show this message; afterFailedDialog only decides which code is returned.
    m_messages.showMessage(helpMessage(kNoDefaultPrinter, kPrinterHelpTopic));
    return afterFailedDialog ? PrinterSettingsResult::NoPrinter
                             : PrinterSettingsResult::NoDefaultPrinter;
}

void StoredPrinter::rememberPdfSettings() {
    const auto& names = m_choice.devNames;
    if (!names || names->kind != PrinterKind::Pdf) {
        return;
    }
    bool changed = false;
    // An empty folder from the dialog is never written. Nor is one equal to pdfFolder(), which is
    // the configured folder or else the default.
    if (!names->folder.empty() && names->folder != pdfFolder()) {
        m_config.writeString(kPlatformSection, kPdfFolderKey, names->folder);
        changed = true;
    }
    // ownDevMode already includes a stored paper, so choosing the stored paper again writes
    // nothing. A different paper, the system's own paper included, is written.
    if (m_choice.devMode && !m_choice.devMode->paper.empty()) {
        const std::optional<PrinterDevMode> own = ownDevMode(*names);
        if (!own || own->paper != m_choice.devMode->paper) {
            m_config.writeString(kPlatformSection, kPdfPaperKey, m_choice.devMode->paper);
            changed = true;
        }
    }
    // The configuration is flushed once, and only when a key was written.
    if (changed) {
        m_config.flush(nullptr);
    }
}

}  // namespace corvena
