#include "cli/PrintCommand.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "cli/CliHosts.h"
#include "cli/CliPrinters.h"
#include "cli/Configuration.h"
#include "cli/ConsoleMessageHost.h"
#include "cli/Options.h"
#include "core/app/FileList.h"
#include "core/engine/ContentWarnings.h"
#include "core/engine/PrintBatch.h"
#include "devices/trace/TracePrinterStore.h"
#include "qt/QtPrinterSystem.h"

namespace corvena::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: corvena print [options] FILE...\n"
    "Prints the files as one batch, one document per file, in the order of the list\n"
    "(sorted by name without regard to case), on the default printer unless told\n"
    "otherwise ('corvena printers' lists the printers).\n"
    "  --config FILE           configuration file to use\n"
    "  --printer NAME          print on that printer: a print queue, or PDF, the built-in\n"
    "                          printer, which writes each document to <folder>/<name>.pdf\n"
    "  --output DIR            the built-in printer PDF, writing into DIR\n"
    "  --landscape, --portrait the orientation (default: the printer's)\n"
    "  --paper NAME            the paper: Letter, A4, Legal, ... (default: the printer's)\n"
    "  --trace FILE            print on the test device, appending its operations to FILE\n"
    "  --trace-dpi X,Y  --trace-page W,H  --trace-offset X,Y  --trace-printable HR,VR\n"
    "                          measurements of the test device\n"
    "  --unknown print|skip    files without a known comment syntax (default print)\n"
    "  --binary print|skip     files that look binary (default skip)\n"
    "  --formfeed print|skip   files with form feeds (default print)\n"
    "  --today YYYY-MM-DD      the date headers print as today's\n"
    "  --reproducible          identical PDF files for identical input\n"
    "  --quiet                 no progress line\n";

constexpr CommandUsage kCommand{"print", kUsage};

int usageError(std::string_view problem) {
    return kCommand.error(problem);
}

std::optional<bool> printOrSkip(const ParsedOptions& options, const char* name, bool fallback,
                                std::string& problem) {
    const auto value = options.last(name);
    if (!value) {
        return fallback;
    }
    if (*value == "print") {
        return true;
    }
    if (*value == "skip") {
        return false;
    }
    problem = std::string("--") + name + " takes print or skip, not '" + *value + "'";
    return std::nullopt;
}

std::optional<std::array<int, 2>> intPair(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return std::nullopt;
    }
    std::array<int, 2> pair{};
    for (int i = 0; i < 2; ++i) {
        const std::string part = i == 0 ? text.substr(0, comma) : text.substr(comma + 1);
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), pair[i]);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || pair[i] < 0 ||
            pair[i] > 1000000) {
            return std::nullopt;
        }
    }
    return pair;
}

std::optional<CalendarDate> parseDate(const std::string& text) {
    int year = 0;
    int month = 0;
    int day = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) != 3 ||
        text.size() != 10 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    return CalendarDate{year, month, day};
}

struct DevModeOptions {
    std::optional<Orientation> orientation;
    std::string paper;  ///< empty: the printer's own
};

std::optional<DevModeOptions> devModeOptions(const ParsedOptions& options, std::string& problem) {
    DevModeOptions mode;
    if (options.has("landscape") && options.has("portrait")) {
        problem = "--landscape and --portrait cannot be used together";
        return std::nullopt;
    }
    if (options.has("landscape")) {
        mode.orientation = Orientation::Landscape;
    } else if (options.has("portrait")) {
        mode.orientation = Orientation::Portrait;
    }
    if (auto paper = options.last("paper")) {
        const auto size = QtPrinterSystem::paperNamed(*paper);
        if (!size) {
            problem = "unknown paper '" + *paper + "' (Letter, A4, Legal, ...)";
            return std::nullopt;
        }
        mode.paper = QtPrinterSystem::paperName(*size);
    }
    return mode;
}

/// Stores the printer the batch prints on: the built-in one for --output,
/// the one named by --printer, else the default printer. Returns 0, or the
/// exit status when there is none.
int choosePrinter(StoredPrinter& printer, const ParsedOptions& options,
                  const DevModeOptions& wanted) {
    if (auto folder = options.last("output")) {
        if (!printer.selectPrinter(kPdfPrinterName)) {
            return 2;
        }
        PrinterChoice choice = printer.choice();
        choice.devNames->folder = *folder;
        printer.setChoice(std::move(choice));
    } else if (auto name = options.last("printer")) {
        if (!printer.selectPrinter(*name)) {
            std::fprintf(stderr,
                         "corvena print: there is no printer named '%s' ('corvena printers' "
                         "lists them)\n",
                         name->c_str());
            return 2;
        }
    } else if (printer.getPrinterSettings(1) != 1) {
        return 2;
    }
    PrinterChoice choice = printer.choice();
    PrinterDevMode& mode = choice.devMode ? *choice.devMode : choice.devMode.emplace();
    if (wanted.orientation) {
        mode.orientation = *wanted.orientation;
    }
    if (!wanted.paper.empty()) {
        mode.paper = wanted.paper;
    }
    printer.setChoice(std::move(choice));
    return 0;
}

/// The system clock with a fixed date.
class FixedDateClock : public SystemClock {
public:
    explicit FixedDateClock(CalendarDate date) : m_date(date) {}
    CalendarDate today() const override { return m_date; }

private:
    CalendarDate m_date;
};

}  // namespace

int runPrintCommand(std::span<const std::string> args) {
    static constexpr std::array<OptionSpec, 18> kOptions{{
        {"config", ValueKind::Required},
        {"printer", ValueKind::Required},
        {"landscape", ValueKind::None},
        {"portrait", ValueKind::None},
        {"paper", ValueKind::Required},
        {"output", ValueKind::Required},
        {"trace", ValueKind::Required},
        {"trace-dpi", ValueKind::Required},
        {"trace-page", ValueKind::Required},
        {"trace-offset", ValueKind::Required},
        {"trace-printable", ValueKind::Required},
        {"unknown", ValueKind::Required},
        {"binary", ValueKind::Required},
        {"formfeed", ValueKind::Required},
        {"today", ValueKind::Required},
        {"reproducible", ValueKind::None},
        {"quiet", ValueKind::None},
        {"help", ValueKind::None},
    }};
    ParsedOptions options;
    if (auto status = parseCommand(args, kOptions, kCommand, Operands::Required, options)) {
        return *status;
    }
    if (options.has("output") && options.has("trace")) {
        return usageError("--output and --trace cannot be used together");
    }
    for (const char* name : {"printer", "landscape", "portrait", "paper"}) {
        if (options.has(name) && options.has("trace")) {
            return usageError(std::string("--") + name + " cannot be used with --trace");
        }
    }
    if (options.has("output") &&
        options.last("printer").value_or(std::string(kPdfPrinterName)) != kPdfPrinterName) {
        return usageError("--output writes PDF files; it cannot be used with --printer " +
                          *options.last("printer"));
    }
    std::string problem;
    const auto wantedMode = devModeOptions(options, problem);
    if (!problem.empty()) {
        return usageError(problem);
    }
    const auto printUnknown = printOrSkip(options, "unknown", true, problem);
    const auto printBinary = printOrSkip(options, "binary", false, problem);
    const auto printFormFeeds = printOrSkip(options, "formfeed", true, problem);
    if (!problem.empty()) {
        return usageError(problem);
    }
    TraceGeometry geometry;
    for (const char* name : {"trace-dpi", "trace-page", "trace-offset", "trace-printable"}) {
        if (auto value = options.last(name)) {
            if (!options.has("trace")) {
                return usageError(std::string("--") + name + " needs --trace");
            }
            const auto pair = intPair(*value);
            if (!pair || ((*pair)[0] == 0 && std::string(name) == "trace-dpi")) {
                return usageError(std::string("--") + name + " takes two numbers, as 300,300");
            }
            const std::string option = name;
            if (option == "trace-dpi") {
                geometry.dpiX = (*pair)[0];
                geometry.dpiY = (*pair)[1];
            } else if (option == "trace-page") {
                geometry.page = Point{(*pair)[0], (*pair)[1]};
            } else if (option == "trace-offset") {
                geometry.offset = Point{(*pair)[0], (*pair)[1]};
            } else {
                geometry.horzRes = (*pair)[0];
                geometry.vertRes = (*pair)[1];
            }
        }
    }
    std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    if (auto today = options.last("today")) {
        auto date = parseDate(*today);
        if (!date) {
            return usageError("--today takes a date as YYYY-MM-DD, not '" + *today + "'");
        }
        clock = std::make_unique<FixedDateClock>(*date);
    }

    std::unique_ptr<std::FILE, int (*)(std::FILE*)> traceFile(nullptr, &std::fclose);
    std::unique_ptr<FileTraceSink> traceSink;
    std::unique_ptr<TracePrinterStore> tracePrinter;
    PrinterStore* printer = nullptr;
    if (auto tracePath = options.last("trace")) {
        traceFile.reset(std::fopen(tracePath->c_str(), "ab"));
        if (!traceFile) {
            std::fprintf(stderr, "corvena: cannot write the trace %s: %s\n", tracePath->c_str(),
                         std::strerror(errno));
            return 2;
        }
        traceSink = std::make_unique<FileTraceSink>(traceFile.get());
        tracePrinter = std::make_unique<TracePrinterStore>(*traceSink, geometry);
        printer = tracePrinter.get();
    }

    const auto configuration = openConfiguration(options.last("config"));
    ProgramSettings& settings = configuration->settings;

    ConsoleMessageHost messages;
    messages.okCancelAnswer = *printUnknown ? MessageAnswer::Ok : MessageAnswer::Cancel;
    messages.yesNoAnswer = MessageAnswer::No;
    std::unique_ptr<CliPrinters> printers;
    if (!tracePrinter) {
        printers = std::make_unique<CliPrinters>(configuration->file, messages,
                                                 options.has("reproducible"));
        if (const int status = choosePrinter(printers->stored(), options, *wantedMode)) {
            return status;
        }
        printer = &printers->stored();
    }
    ConsoleDialogHost dialogs;
    dialogs.printBinary = *printBinary;
    dialogs.printFormFeeds = *printFormFeeds;
    NoHelpViewer help;
    ConsoleProgress progress(stderr, !options.has("quiet") && ::isatty(STDERR_FILENO) != 0);
    WarningModes modes = WarningModes::fromSettings(settings);
    ContentWarningHelpState helpState;
    ContentWarnings warnings(modes, configuration->file, dialogs, help, helpState);
    ClipboardState clipboardState;
    PrintServices services{settings, messages,       dialogs,  help,     *printer,
                           nullptr,  clipboardState, warnings, progress, *clock};

    FileList list;
    std::error_code ignored;
    const std::string currentDir = std::filesystem::current_path(ignored).string();
    for (const std::string& name : options.operands) {
        list.addFile(name, currentDir);
    }
    PrintBatch batch(services, list, [] { return 2; });
    const BatchReport report = batch.run();
    if (traceSink && !traceSink->flush()) {
        std::fprintf(stderr, "corvena: the trace could not be written completely\n");
        return 1;
    }
    if (!report.started) {
        return 2;
    }
    const bool allPrinted =
        report.results.size() == list.size() &&
        std::all_of(report.results.begin(), report.results.end(),
                    [](PrintJobResult r) { return r == PrintJobResult::Printed; });
    return allPrinted ? 0 : 1;
}

}  // namespace corvena::cli
