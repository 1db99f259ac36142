#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "core/engine/PrintJob.h"

namespace corvena {

/// Prints the sources of a batch ahead of their turn on other threads, each
/// into a held document, so that a batch keeps every core busy. The batch
/// still takes its sources one by one in list order: a source printed ahead
/// stands for printing it then only when printing it asked nothing and showed
/// nothing (no message, question or warning, not even one a preset answer
/// would answer), it printed in full, and nothing it depended on changed
/// since: the warning modes, the date, the file. Anything else is printed
/// again in turn, as the one-by-one batch would, and its held document
/// dropped. So the user sees what the one-by-one batch shows: the same
/// messages in the same order, the same names, the same results.
class PrintAhead {
public:
    /// Starts `workers` threads, each with a printer from the batch's
    /// printer, over the entries; the clipboard's entry is never printed
    /// ahead. No threads when the printer cannot hold documents.
    PrintAhead(PrintServices& services, std::vector<SourceEntry> entries, int workers);
    /// Stops the threads and drops every document not taken.
    ~PrintAhead();
    PrintAhead(const PrintAhead&) = delete;
    PrintAhead& operator=(const PrintAhead&) = delete;

    /// The batch has come to the entry at `index` (in the entries given):
    /// its held document when it may stand for printing the entry now,
    /// waiting for a thread still printing it; none when the batch prints
    /// the entry itself. Called once per entry, in order.
    std::optional<HeldDocument> take(std::size_t index);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

/// Removes a held document that will not be placed.
void dropHeld(const HeldDocument& document);

}  // namespace corvena
