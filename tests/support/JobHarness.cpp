/*
 * Provides the print-job test harness. FakePrinterStore hands out print-ahead printers only when
 * heldFolder is set. Each such printer records a document's trace in memory and saves a finished
 * trace to a numbered file. placeHeld appends that file to the store's sink and deletes it.
 * JobHarness sends one source or a whole batch through its services, counts margin-dialog requests
 * and reads back the trace as summarized operations.
 */
#include "support/JobHarness.h"

#include <atomic>
#include <cstdio>

#include "support/Process.h"
#include "support/TraceReader.h"

namespace corvena::test {
namespace {

/// Holds each document's trace in a file of its own.
class FakeAheadPrinter : public AheadPrinter {
public:
    FakeAheadPrinter(TraceGeometry geometry, TraceFailures failures, std::string folder)
        : m_geometry(geometry), m_failures(failures), m_folder(std::move(folder)) {}

    // Each call starts a fresh sink and replaces the one before it; the device writes into that
    // sink.
    std::unique_ptr<PrintDevice> createPrinterDC() override {
        m_sink = std::make_unique<StringTraceSink>();
        return std::make_unique<TraceDevice>(*m_sink, m_geometry, m_failures);
    }

    // Gives nothing when no device was made since the last take, or when the trace has no enddoc.
    // The exchange releases the sink, so a second call gives nothing.
    std::optional<HeldDocument> takeHeld() override {
        if (!m_sink) {
            return std::nullopt;
        }
        const std::string trace = std::exchange(m_sink, nullptr)->text;
        std::string name;
        bool ended = false;
        for (const std::string& op : summarizeTrace(trace)) {
            if (op.rfind("startdoc ", 0) == 0) {
                // Skips the 9 characters of "startdoc ", so "startdoc Report" yields "Report";
                // with several startdoc entries the last one wins.
                name = op.substr(9);
            }
            ended = ended || op == "enddoc";
        }
        if (!ended) {
            return std::nullopt;
        }
        // The counter is shared by all instances and threads, so ahead threads write to distinct
        // held-N.trace files.
        static std::atomic<int> made{0};
        const std::string path = m_folder + "/held-" + std::to_string(++made) + ".trace";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(trace.data(), 1, trace.size(), file);
        std::fclose(file);
        return HeldDocument{name, path};
    }

private:
    TraceGeometry m_geometry;
    TraceFailures m_failures;
    std::string m_folder;
    std::unique_ptr<StringTraceSink> m_sink;
};

}  // namespace

std::unique_ptr<AheadPrinter> FakePrinterStore::printAhead() {
    // An empty heldFolder turns print-ahead off.
    if (heldFolder.empty()) {
        return nullptr;
    }
    return std::make_unique<FakeAheadPrinter>(geometry, failures, heldFolder);
}

bool FakePrinterStore::placeHeld(const HeldDocument& document) {
    // Traces are appended in the order documents are placed, and each file is deleted afterwards;
    // the result is always true.
    sink.text += readFile(document.path);
    std::remove(document.path.c_str());
    ++placed;
    return true;
}

JobHarness::JobHarness() {
    warnings.armForSource();
}

PrintJobResult JobHarness::print(const SourceEntry& entry) {
    return printSource(entry, services);
}

BatchReport JobHarness::printBatch(int aheadThreads) {
    // Every time the batch asks for the margins dialog, the count goes up and marginsDialogOk is
    // returned as the user's answer.
    PrintBatch batch(services, list, [this] {
        ++marginsDialogOpened;
        return marginsDialogOk;
    });
    batch.setAheadThreads(aheadThreads);
    return batch.run();
}

std::vector<std::string> JobHarness::ops() const {
    return summarizeTrace(printer.sink.text);
}

// Builds a Turn that checks the given radio among 750–753, clears the others and then sends the
// button's command.
FakeDialogHost::Turn answerWarning(int radio, int button) {
    return [radio, button](DialogBehaviour& dialog, FakeDialogControls& controls) {
        controls.checkOnly(radio, {750, 751, 752, 753});
        dialog.command(button, controls);
    };
}

}  // namespace corvena::test
