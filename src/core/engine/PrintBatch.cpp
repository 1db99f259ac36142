/*
 * Runs the Print command over the file list. checksPass refuses a batch with no entries, an unset
 * font, or margins the printer rejects. run then prints each entry in order, placing documents
 * that PrintAhead printed on other threads where it can, and decides after each result whether to
 * go on. After the batch, run updates the clipboard's entry in the list.
 */
#include "core/engine/PrintBatch.h"

#include <cstdio>
#include <memory>

#include "core/base/HelpTopics.h"
#include "core/engine/MarginCheck.h"
#include "core/engine/PrintAhead.h"

namespace corvena {
namespace {

constexpr int kFontsTopic = topic::Fonts;

}  // namespace

bool PrintBatch::checksPass() {
    MessageHost& messages = m_services.messages;
    const ProgramSettings& s = m_services.settings;
    auto refuse = [&](const char* text, int topic) {
        messages.showMessage(helpMessage(text, topic));
        return false;
    };
    // The checks run in this order; the first one that fails shows its message and ends the batch.
    if (m_list.empty()) {
        return refuse("No filename entered.", topic::SelectingFiles);
    }
    if (s.NormalFont.Points == 0) {
        return refuse(
            "Please specify a point size to use for 'normal' uncommented code.  Use Format - Fonts "
            "from the main menu.",
            kFontsTopic);
    }
    if (s.BoldFont.Points == 0) {
        return refuse(
            "Please specify a point size to use for commented code.  Use Format - Fonts from the "
            "main menu.",
            kFontsTopic);
    }
    if (s.NormalFont.FaceName.empty()) {
        return refuse(
            "Please specify a font to use for 'normal' uncommented code.  Use Format - Fonts from "
            "the main menu.",
            kFontsTopic);
    }
    if (s.BoldFont.FaceName.empty()) {
        return refuse(
            "Please specify a font to use for commented code.  Use Format - Fonts from the main "
            "menu.",
            kFontsTopic);
    }
    switch (checkPrinterMargins(m_services.printer, s)) {
        case MarginFit::NoPrinter:
            return refuse("Problems accessing information about your printer.",
                          topic::PrinterProblems);
        case MarginFit::Outside:
            messages.showMessage(helpMessage(
                "The margins specified are outwith the margins allowed by the printer driver.  "
                "This might have been caused by changing the printer without changing "
                "Format-Margins/Tabs.",
                topic::Margins));
            // With margins outside the printer's, the batch goes on only when the Margins dialog
            // ends with OK.
            return m_openMarginsDialog();
        case MarginFit::Fits:
            break;
    }
    return true;
}

PrintJobResult PrintBatch::printEntry(const SourceEntry& entry, std::optional<HeldDocument> held) {
    if (held) {
        // A held document that cannot be placed is removed and the entry is printed now, so a
        // failed placement costs only time.
        if (m_services.printer.placeHeld(*held)) {
            // Printed with nothing to say: all the user would have seen.
            m_services.progress.begin(displayNameFor(entry));
            m_services.progress.setPercent(100);
            m_services.progress.end();
            return PrintJobResult::Printed;
        }
        dropHeld(*held);
    }
    return printSource(entry, m_services);
}

BatchReport PrintBatch::run(std::optional<std::size_t> only) {
    BatchReport report;
    if (!checksPass()) {
        return report;
    }
    std::string problem;
    if (!m_services.printer.beginBatch(problem)) {
        m_services.messages.showMessage(helpMessage(problem, topic::PrinterProblems));
        return report;
    }
    report.started = true;

    ClipboardState& clipboard = m_services.clipboardState;
    bool clipboardPrinted = false;
    bool clipboardFailed = false;
    const std::size_t first = only.value_or(0);
    // With only set, the range is that one entry. For example, only = 2 in a list of 10 gives
    // first 2 and last 3, and so no threads, since printing ahead needs at least two entries.
    const std::size_t last = only ? std::min(*only + 1, m_list.size()) : m_list.size();
    std::unique_ptr<PrintAhead> ahead;
    if (m_aheadThreads > 0 && last - first > 1) {
        std::vector<SourceEntry> entries;
        for (std::size_t i = first; i < last; ++i) {
            // An entry is the clipboard's when its text equals the clipboard's current entry text,
            // the same test the loop below uses.
            entries.push_back({m_list.at(i), m_list.at(i) == clipboard.entryText});
        }
        ahead = std::make_unique<PrintAhead>(m_services, std::move(entries), m_aheadThreads);
    }
    for (std::size_t i = first; i < last; ++i) {
        m_services.warnings.armForSource();
        m_list.select(i);
        const SourceEntry entry{m_list.at(i), m_list.at(i) == clipboard.entryText};
        const PrintJobResult result =
            printEntry(entry, ahead ? ahead->take(i - first) : std::nullopt);
        report.results.push_back(result);

        bool stop = false;
        switch (result) {
            case PrintJobResult::Printed:
                clipboardPrinted = clipboardPrinted || entry.isClipboard;
                break;
            case PrintJobResult::ClipboardUnavailable:
                clipboardFailed = true;
                break;
            case PrintJobResult::PrinterUnavailable:
                stop = true;
                break;
            case PrintJobResult::Cancelled:
            case PrintJobResult::DocumentNotStarted:
                // The policy is asked only when entries remain, so a cancel on the last entry asks
                // nothing.
                stop = i + 1 < last && m_services.policy.cancelRest();
                break;
            default:
                break;
        }
        if (stop) {
            break;
        }
    }

    ahead.reset();  // what was printed past a stop is dropped
    m_services.warnings.endBatch();
    // An unavailable clipboard outweighs a printed one: the entry is removed and its description
    // cleared.
    if (clipboardFailed) {
        removeClipboardEntry(m_list, clipboard);
        clipboard.description.clear();
    } else if (clipboardPrinted) {
        removeClipboardEntry(m_list, clipboard);
        const TimeOfDay now = m_services.clock.timeOfDay();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, ", Prntd %02d:%02d:%02d", now.hour, now.minute,
                      now.second);
        // For example, with no description and a print at 14:05:09, the entry becomes "From
        // Clipboard, Prntd 14:05:09". Storing it as entryText lets the next batch recognise it as
        // the clipboard's entry.
        clipboard.entryText = (clipboard.description.empty() ? std::string("From Clipboard")
                                                             : clipboard.description) +
                              stamp;
        m_list.addEntry(clipboard.entryText);
    }
    return report;
}

}  // namespace corvena
