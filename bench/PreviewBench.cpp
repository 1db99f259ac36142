// The print preview of a 5,000-page source: the time to its first page
// (the whole source laid out once to count its pages), the time to draw a
// page far into it, and the memory while paging through.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/app/Settings.h"
#include "core/engine/ContentWarnings.h"
#include "core/program/PrintPreview.h"
#include "qt/PdfPrinterStore.h"
#include "qt/ScreenCanvas.h"

namespace {

using namespace corvena;

// Path of the generated source; main sets it before any benchmark runs, and every Preview built
// afterwards reads it, so it must be set before the first Preview exists.
std::string g_source;

// Echoes each message to standard error and answers Ok, so a message raised during layout never
// waits for a user and the run goes on.
class Silent : public MessageHost {
public:
    MessageAnswer showMessage(const Message& message) override {
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
        return MessageAnswer::Ok;
    }
};

// ru_maxrss is the process's peak resident size, read here as kilobytes. The counters divide it by
// 1024 to get MB. Being a peak, it never falls, so a later read is never below an earlier one.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

/// The run-long objects a preview uses, over the built-in PDF printer.
struct Preview {
    // Members are built in declaration order. The printer, writing into the temporary directory,
    // exists before the canvas that is built over it. The resolution is set once both exist.
    Preview() : printer(std::filesystem::temp_directory_path().string()), canvas(printer) {
        canvas.setResolution(96);
    }
    ProgramSettings settings = newFileSettings();
    Silent messages;
    // Three Yes answers and a final No, in the order the print command fills them: unknown syntax,
    // binary, form feeds, then the cancelled-source answer.
    PrintPolicy policy{
        PresetAnswers{PresetAnswer::Yes, PresetAnswer::Yes, PresetAnswer::Yes, PresetAnswer::No},
        messages};
    WarningModes modes;
    // Holds modes and policy, which are declared above it and so are built before it.
    ContentWarnings warnings{modes, policy};
    ClipboardState clipboard;
    SystemClock clock;
    PdfPrinterStore printer;
    ScreenCanvas canvas;
    // Declared last so that the settings, hosts and canvas it refers to are built first and are
    // destroyed after it.
    PrintPreview preview{
        PreviewServices{settings, messages, policy, warnings, nullptr, clipboard, nullptr, clock},
        canvas, SourceEntry{g_source, false}};
};

// Each iteration builds a fresh Preview and opens it, so the time covers construction plus the
// full layout that counts the pages. The pages counter keeps the last iteration's count.
void BM_PreviewFirstPage(benchmark::State& state) {
    for (auto _ : state) {
        Preview p;
        if (!p.preview.open()) {
            state.SkipWithError("the source did not open");
            return;
        }
        state.counters["pages"] = p.preview.pageCount();
    }
}
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond);

// The Preview is opened once, outside the timed loop, so only show() is timed. The requested page
// is clamped to the page count: if layout gives 4,990 pages, Arg(5000) draws page 4,990.
void BM_PreviewShowPage(benchmark::State& state) {
    Preview p;
    if (!p.preview.open()) {
        state.SkipWithError("the source did not open");
        return;
    }
    const int page = std::min(static_cast<int>(state.range(0)), p.preview.pageCount());
    for (auto _ : state) {
        if (!p.preview.show(page)) {
            state.SkipWithError("the page was not drawn");
            return;
        }
    }
}
BENCHMARK(BM_PreviewShowPage)->Arg(2)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// One iteration only, because the peak never goes down. It shows pages 1 to 20, reads the peak,
// then shows pages 21 to 200. The gap between the two counters is what the 180 extra pages added.
void BM_PreviewPagingMemory(benchmark::State& state) {
    Preview p;
    if (!p.preview.open()) {
        state.SkipWithError("the source did not open");
        return;
    }
    for (auto _ : state) {
        for (int page = 1; page <= 20; ++page) {
            p.preview.show(page);
        }
        const long afterTwenty = peakKilobytes();
        for (int page = 21; page <= 200; ++page) {
            p.preview.show(page);
        }
        state.counters["peak_after_20_pages_MB"] = double(afterTwenty) / 1024;
        state.counters["peak_after_200_pages_MB"] = double(peakKilobytes()) / 1024;
    }
}
BENCHMARK(BM_PreviewPagingMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Chooses the offscreen platform only when none is set, so a platform given in the environment
    // is kept. This must happen before QGuiApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The application must exist before any Preview builds Qt drawing objects.
    QGuiApplication application(argc, argv);
    // About 5,000 Letter pages of 55 rows.
    g_source = (std::filesystem::temp_directory_path() / "corvena-preview-bench.c").string();
    {
        // 275,000 lines at 55 rows a page gives 5,000 pages. The inner scope closes the stream, so
        // the whole file is on disk before the benchmarks open it.
        std::ofstream out(g_source);
        for (int i = 0; i < 275000; ++i) {
            out << "static int value_" << i << " = " << i % 997 << "; /* row " << i
                << " of a long table */\n";
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Removes the generated source after every benchmark has run.
    std::filesystem::remove(g_source);
    return 0;
}
