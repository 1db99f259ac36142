#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "core/app/FileList.h"
#include "core/engine/PrintJob.h"

namespace corvena {

/// What the batch did, for front ends that report it.
struct BatchReport {
    bool started = false;  ///< the checks before printing passed and the printer was ready
    std::vector<PrintJobResult> results;  ///< one per entry tried, in list order
};

/// The Print command: checks the fonts and margins, prints every entry of
/// the list in order, decides after each source whether to go on, and then
/// resets the batch-long warning choices and renames the clipboard's entry.
class PrintBatch {
public:
    /// openMarginsDialog runs the Margins dialog; true when it ended with OK.
    PrintBatch(PrintServices& services, FileList& list, std::function<bool()> openMarginsDialog)
        : m_services(services), m_list(list), m_openMarginsDialog(std::move(openMarginsDialog)) {}

    /// Prints every entry, or only the entry at `only` (the preview's Print).
    BatchReport run(std::optional<std::size_t> only = std::nullopt);

    /// Up to this many threads print later sources ahead of their turn when
    /// the printer can hold documents (see PrintAhead); 0, the default, prints
    /// every source in turn.
    void setAheadThreads(int threads) { m_aheadThreads = threads; }

private:
    bool checksPass();
    /// Prints the entry, or places the document printed ahead for it.
    PrintJobResult printEntry(const SourceEntry& entry, std::optional<HeldDocument> held);

    PrintServices& m_services;
    FileList& m_list;
    std::function<bool()> m_openMarginsDialog;
    int m_aheadThreads = 0;
};

}  // namespace corvena
