// The print job over a large real C source: on the test device with its
// trace discarded (reading, scanning, layout and device calls), and into a
// PDF file through Qt.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/app/ClipboardAccess.h"
#include "core/app/Clock.h"
#include "core/app/ProfileFile.h"
#include "core/app/Settings.h"
#include "core/engine/ContentWarnings.h"
#include "core/engine/PrintJob.h"
#include "devices/trace/TracePrinterStore.h"
#include "qt/GuiApplication.h"
#include "qt/PdfPrinterStore.h"

namespace {

using namespace corvena;

// Set in main from the single argument left after the benchmark library takes its own options.
std::string g_sourcePath;

// Echoes each message to standard error and answers Ok, so no print waits for a user.
class SilentMessages : public MessageHost {
public:
    MessageAnswer showMessage(const Message& message) override {
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
        return MessageAnswer::Ok;
    }
};

/// Counts pages as the job ends them.
class PageCounter : public PrintProgress {
public:
    // Every hook is empty, and pumpCancelled always returns false, so no job is ever cancelled
    // through this progress.
    void begin(std::string_view) override {}
    void setPercent(unsigned) override {}
    bool pumpCancelled() override { return false; }
    void end() override {}
};

// read reports no file with a cleared error, so settings load as if the configuration were missing
// rather than broken. replace reports success without storing anything.
class EmptyStorage : public ProfileStorage {
public:
    std::optional<std::string> read(const std::string&, std::string* error) override {
        if (error != nullptr) {
            error->clear();
        }
        return std::nullopt;
    }
    bool replace(const std::string&, std::string_view, std::string*) override { return true; }
};

/// Prints the source once with the given printer; returns the job's result.
PrintJobResult printOnce(PrinterStore& printer) {
    // Built once on the first call and shared by every later call and by both benchmarks. config
    // refers to storage, which is declared before it.
    static EmptyStorage storage;
    static ProfileFile config("CORV20.INI", storage);
    static const ProgramSettings settings = loadSettings(config);
    // Hosts, policy, warnings and clipboard are made fresh for each print, so no state carries
    // over from one iteration to the next.
    SilentMessages messages;
    PageCounter progress;
    SystemClock clock;
    WarningModes modes;
    PrintPolicy policy(
        PresetAnswers{PresetAnswer::Yes, PresetAnswer::Yes, PresetAnswer::Yes, PresetAnswer::No},
        messages);
    ContentWarnings warnings(modes, policy);
    ClipboardState clipboard;
    warnings.armForSource();
    PrintServices services{settings,  messages, policy,   printer,  nullptr,
                           clipboard, nullptr,  warnings, progress, clock};
    return printSource(SourceEntry{g_sourcePath, false}, services);
}

/// Counts the pages a trace device is asked to end, and drops everything else.
class PageCountingSink : public NullTraceSink {
public:
    // Only a line equal to the endpage operation, newline included, is counted. Every other line
    // is dropped unwritten.
    void write(std::string_view line) override {
        if (line == "{\"op\":\"endpage\"}\n") {
            ++pages;
        }
    }
    long pages = 0;
};

// Bytes are the file size times the iterations. pages is the average per iteration; for example, 3
// iterations totalling 360 pages give 120. pages_per_s divides the total by the elapsed time.
void reportRates(benchmark::State& state, long pages) {
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(g_sourcePath));
    state.SetBytesProcessed(bytes * static_cast<std::int64_t>(state.iterations()));
    state.counters["pages"] =
        benchmark::Counter(static_cast<double>(pages) / static_cast<double>(state.iterations()));
    state.counters["pages_per_s"] =
        benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}

// The sink and printer outlive the loop, so sink.pages totals every iteration, which reportRates
// then averages.
void BM_PrintToTraceDevice(benchmark::State& state) {
    PageCountingSink sink;
    TracePrinterStore printer(sink);
    for (auto _ : state) {
        if (printOnce(printer) != PrintJobResult::Printed) {
            state.SkipWithError("the source did not print");
            return;
        }
    }
    reportRates(state, sink.pages);
}

void BM_PrintToPdf(benchmark::State& state) {
    // A folder of its own in the temporary directory. The loop empties it after each print, so
    // each pass finds only the file just written.
    const std::string folder = std::filesystem::temp_directory_path() / "corvena-bench-pdf";
    std::filesystem::create_directories(folder);
    PdfPrinterStore printer(folder);
    long pages = 0;
    for (auto _ : state) {
        printer.resetNames();
        if (printOnce(printer) != PrintJobResult::Printed) {
            state.SkipWithError("the source did not print");
            return;
        }
        // Reading and deleting the PDF is left out of the timing.
        state.PauseTiming();
        // Count the pages of the file just written from its page tree.
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::FILE* file = std::fopen(entry.path().c_str(), "rb");
            std::string text(static_cast<std::size_t>(entry.file_size()), '\0');
            const std::size_t got = std::fread(text.data(), 1, text.size(), file);
            std::fclose(file);
            text.resize(got);
            // The last "/Count " in the file is taken as its page count. The seven characters of
            // that key are skipped and stol reads the leading digits, so "/Count 42 >>" adds 42. A
            // file without the key adds nothing.
            const std::size_t count = text.rfind("/Count ");
            if (count != std::string::npos) {
                pages += std::stol(text.substr(count + 7));
            }
            std::filesystem::remove(entry.path());
        }
        state.ResumeTiming();
    }
    reportRates(state, pages);
}

}  // namespace

// The trace device runs for at least three seconds. The PDF run is fixed at two iterations, since
// each writes and removes a whole file.
BENCHMARK(BM_PrintToTraceDevice)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_PrintToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv) {
    // The application is kept for the whole run, so Qt exists before the PDF benchmark builds its
    // printer.
    const auto application = ensureGuiApplication();
    benchmark::Initialize(&argc, argv);
    // Initialize removes the options it knows, so exactly one argument, the source, must remain.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [benchmark options] SOURCE\n", argv[0]);
        return 2;
    }
    g_sourcePath = argv[1];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
