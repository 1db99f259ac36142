// Choosing the encoding, reading lines, expanding tabs and scanning C
// comments over a large source: the work of the scan command, and the
// per-line work of every print job before layout.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>

#include "AllocationCounter.h"
#include "core/comments/CommentScanner.h"
#include "core/engine/ExpandTabs.h"
#include "core/engine/FileSource.h"
#include "core/engine/LineReader.h"

namespace {

// Set in main from the single argument left after the benchmark library takes its own options.
std::string g_sourcePath;

// Gives each byte value a width of base plus its value modulo 7. For example, with base 25, byte
// 10 gets 28. The two calls below use different bases, so normal and comment text have different
// widths.
corvena::CharWidthTable widths(std::int16_t base) {
    corvena::CharWidthTable table;
    for (int c = 0; c < 256; ++c) {
        table[c] = static_cast<std::int16_t>(base + c % 7);
    }
    return table;
}

void BM_ReadExpandScanC(benchmark::State& state) {
    using namespace corvena;
    const CharWidthTable normal = widths(25);
    const CharWidthTable comment = widths(26);
    // The text buffer has one byte more than the capacity. The buffers are allocated once, outside
    // the loop, so the allocation count reflects only reading, expanding and scanning.
    std::array<char, kExpandedLineCapacity + 1> text;
    std::array<FontRole, kExpandedLineCapacity> tags;
    std::array<std::int16_t, kExpandedLineCapacity> lineWidths;
    const ScanContext context;
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0;
    std::uint64_t allocations = 0;
    // Each pass reopens the file with a new reader and scan state, so a comment left open at the
    // end of one pass cannot affect the next.
    for (auto _ : state) {
        FileSource source;
        if (source.open(g_sourcePath) != FileSource::OpenError::None) {
            state.SkipWithError("cannot open the source");
            return;
        }
        LineReader reader(source, nullptr, EncodingSetting::Auto);
        ScanState scanState;
        SourceLine line;
        // Counted after the file is opened, so the open's own allocations are not charged to the
        // lines.
        const std::uint64_t before = bench::allocationCount();
        LineReader::Status status;
        // Reading stops at the first status other than Line. Only End means the whole file was
        // read; anything else is reported below.
        while ((status = reader.next(line)) == LineReader::Status::Line) {
            const TextEncoding encoding = reader.encoding();
            const std::size_t length = expandTabs(line.text, 8, text, encoding);
            LineMarker marker(std::string_view(text.data(), length), tags.data(), lineWidths.data(),
                              normal, comment, encoding);
            scanCFamily(marker, scanState, context);
            // Keeps the marking from being optimised away, since nothing else reads the tags.
            benchmark::DoNotOptimize(tags.data());
            bytes += line.consumed;
            ++lines;
        }
        allocations += bench::allocationCount() - before;
        if (status != LineReader::Status::End) {
            state.SkipWithError("the source did not read to its end");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    // kAvgIterations turns the total into lines per pass. allocs_per_line divides total
    // allocations by total lines, and is 0 when nothing was read.
    state.counters["lines"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kAvgIterations);
    state.counters["allocs_per_line"] =
        benchmark::Counter(lines ? static_cast<double>(allocations) / lines : 0.0);
}

}  // namespace

BENCHMARK(BM_ReadExpandScanC)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s [benchmark options] SOURCE\n", argv[0]);
        return 2;
    }
    g_sourcePath = argv[1];
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
