/*
 * Runs "corvena print". parseRequest turns the arguments into a checked PrintRequest, or settles
 * the run with a usage error or help. print then builds the clock, the trace device or the stored
 * printer (optionally wrapped by the page preview), the policy and the warnings, and lists the
 * operands in a FileList. It runs them as one PrintBatch and maps the batch report, trace flush
 * and image failures to the exit statuses in Options.h.
 */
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
#include "cli/ConsoleMessageHost.h"
#include "cli/Options.h"
#include "core/app/Configuration.h"
#include "core/app/FileList.h"
#include "core/engine/ContentWarnings.h"
#include "core/engine/PrintBatch.h"
#include "devices/pdf/BackgroundCompressor.h"
#include "devices/trace/TracePrinterStore.h"
#include "qt/PreviewPrinter.h"
#include "qt/QtPrinterSystem.h"

namespace corvena::cli {
namespace {

// Written to standard output for --help and to standard error after every usage error.
constexpr std::string_view kUsage =
    "usage: corvena print [options] FILE...\n"
    "Prints the files as one batch, one document per file, in the order of the list\n"
    "(sorted by name without regard to case), on the default printer unless told\n"
    "otherwise ('corvena printers' lists the printers).\n"
    "  --config FILE           configuration file to use\n"
    "  --printer NAME          print on that printer: a print queue, or PDF, the built-in\n"
    "                          printer, which writes each document to <folder>/<name>.pdf\n"
    "  --output DIR            the built-in printer PDF, writing into DIR (made when missing)\n"
    "  --landscape, --portrait the orientation (default: the printer's)\n"
    "  --paper NAME            the paper: Letter, A4, Legal, ... (default: the printer's)\n"
    "  --preview DIR           draw each page as the printer would print it, as PNG images\n"
    "                          DIR/<name>-<page>.png, instead of printing\n"
    "  --preview-dpi N         pixels per inch of paper in the images (default 100)\n"
    "  --trace FILE            print on the test device, appending its operations to FILE\n"
    "  --trace-dpi X,Y  --trace-page W,H  --trace-offset X,Y  --trace-printable HR,VR\n"
    "                          measurements of the test device\n"
    "  --unknown print|skip    files without a known comment syntax (default print)\n"
    "  --binary print|skip     files that look binary (default skip)\n"
    "  --formfeed print|skip   files with form feeds (default print)\n"
    "  --encoding NAME         how the files' characters are read: auto (UTF-8 when a file\n"
    "                          is valid UTF-8, else Windows-1252), utf-8 or windows-1252\n"
    "                          (default: the configuration's [Platform] Encoding, else auto)\n"
    "  --today YYYY-MM-DD      the date headers print as today's\n"
    "  --reproducible          identical PDF files for identical input\n"
    "  --quiet                 no progress line\n"
    "  -h, --help              this help\n"
    "Exit status: 0 every file printed, 1 some file not, 2 usage error, 3 the batch\n"
    "could not start or run (no printer, output that cannot be written, a check before\n"
    "printing failed).\n";

constexpr CommandUsage kCommand{"print", kUsage};

// The array size must equal the number of entries, 21. A name missing here is rejected by
// parseOptions as unknown.
constexpr std::array<OptionSpec, 21> kOptions{{
    {"preview", ValueKind::Required},
    {"preview-dpi", ValueKind::Required},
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
    {"encoding", ValueKind::Required},
    {"today", ValueKind::Required},
    {"reproducible", ValueKind::None},
    {"quiet", ValueKind::None},
    {"help", ValueKind::None},
}};

/// The settings of the printer for this run only.
struct DevModeOptions {
    std::optional<Orientation> orientation;
    // Holds the canonical paper name from QtPrinterSystem, not the text as typed.
    std::string paper;  ///< empty: the printer's own
};

/// Everything the options ask for, checked.
struct PrintRequest {
    // Kept in full because print reads option values again (trace path, output folder, config,
    // preview folder).
    ParsedOptions options;
    PresetAnswers answers;
    DevModeOptions devMode;
    std::optional<TraceGeometry> trace;  ///< none: print on a printer
    // Overwritten in parseRequest when --preview-dpi is given, and kept only if it lies from 10 to
    // 600.
    int previewResolution = 100;
    std::optional<CalendarDate> today;
    std::optional<EncodingSetting> encoding;  ///< none: the configuration's
};

PresetAnswer answerOf(bool print) {
    return print ? PresetAnswer::Yes : PresetAnswer::No;
}

// An absent option gives the fallback. Only "print" and "skip" are accepted; any other value
// writes the problem and returns nullopt.
std::optional<PresetAnswer> printOrSkip(const ParsedOptions& options, const char* name,
                                        bool fallback, std::string& problem) {
    const auto value = options.last(name);
    if (!value) {
        return answerOf(fallback);
    }
    if (*value == "print" || *value == "skip") {
        return answerOf(*value == "print");
    }
    problem = std::string("--") + name + " takes print or skip, not '" + *value + "'";
    return std::nullopt;
}

// "300,300" gives {300, 300}. A missing comma, an empty part, trailing text, a negative number or
// a value above 1,000,000 gives nullopt. "300,300,1" fails because its second part "300,1" does
// not parse to its end.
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
    // sscanf returns 3 only when nothing follows the day, because a trailing character would be
    // read by %c and make it 4. The length check of 10 then demands two-digit months and days.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) != 3 ||
        text.size() != 10 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    return CalendarDate{year, month, day};
}

// Asking for both orientations is an error. A paper name is accepted when QtPrinterSystem knows it
// and is stored under its canonical name.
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

/// The test device's measurements from the --trace-* options.
std::optional<TraceGeometry> traceGeometry(const ParsedOptions& options, std::string& problem) {
    TraceGeometry geometry;
    // Each of the four options, if given, needs --trace and must be a valid pair. Options not
    // given keep the TraceGeometry defaults.
    for (const std::string name : {"trace-dpi", "trace-page", "trace-offset", "trace-printable"}) {
        const auto value = options.last(name);
        if (!value) {
            continue;
        }
        if (!options.has("trace")) {
            problem = "--" + name + " needs --trace";
            return std::nullopt;
        }
        const auto pair = intPair(*value);
        // Only the horizontal resolution of --trace-dpi may not be 0; every other number may.
        if (!pair || ((*pair)[0] == 0 && name == "trace-dpi")) {
            problem = "--" + name + " takes two numbers, as 300,300";
            return std::nullopt;
        }
        const auto [first, second] = *pair;
        if (name == "trace-dpi") {
            geometry.dpiX = first;
            geometry.dpiY = second;
        } else if (name == "trace-page") {
            geometry.page = Point{first, second};
        } else if (name == "trace-offset") {
            geometry.offset = Point{first, second};
        } else {
            geometry.horzRes = first;
            geometry.vertRes = second;
        }
    }
    return geometry;
}

/// Options that cannot go together.
std::string conflictIn(const ParsedOptions& options) {
    // Returns the first conflict found, or an empty string when there is none.
    if (options.has("output") && options.has("trace")) {
        return "--output and --trace cannot be used together";
    }
    if (options.has("preview") && (options.has("trace") || options.has("output"))) {
        return "--preview draws the pages instead of printing them; it cannot be used with "
               "--trace or --output";
    }
    if (options.has("preview-dpi") && !options.has("preview")) {
        return "--preview-dpi needs --preview";
    }
    for (const char* name : {"printer", "landscape", "portrait", "paper"}) {
        if (options.has(name) && options.has("trace")) {
            return std::string("--") + name + " cannot be used with --trace";
        }
    }
    // --output is allowed with no --printer, or with --printer naming the built-in PDF printer.
    if (options.has("output") &&
        options.last("printer").value_or(std::string(kPdfPrinterName)) != kPdfPrinterName) {
        return "--output writes PDF files; it cannot be used with --printer " +
               *options.last("printer");
    }
    return {};
}

/// Parses and checks the arguments; the exit status when that settles the run.
std::optional<int> parseRequest(std::span<const std::string> args, PrintRequest& request) {
    ParsedOptions& options = request.options;
    if (auto status = parseCommand(args, kOptions, kCommand, Operands::Required, options)) {
        return *status;
    }
    // Each check below may write the problem, and a later one overwrites an earlier one, so the
    // message reported is the last found. The number, date and encoding checks run only while no
    // problem is set.
    std::string problem = conflictIn(options);
    auto devMode = devModeOptions(options, problem);
    const auto unknown = printOrSkip(options, "unknown", true, problem);
    const auto binary = printOrSkip(options, "binary", false, problem);
    const auto formFeeds = printOrSkip(options, "formfeed", true, problem);
    auto geometry = traceGeometry(options, problem);
    if (auto dpi = options.last("preview-dpi"); dpi && problem.empty()) {
        const std::string& text = *dpi;
        // Parses straight into the request; the whole text must be a number.
        auto [end, ec] =
            std::from_chars(text.data(), text.data() + text.size(), request.previewResolution);
        if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
            request.previewResolution < 10 || request.previewResolution > 600) {
            problem = "--preview-dpi takes a number from 10 to 600, not '" + text + "'";
        }
    }
    if (auto today = options.last("today"); today && problem.empty()) {
        request.today = parseDate(*today);
        if (!request.today) {
            problem = "--today takes a date as YYYY-MM-DD, not '" + *today + "'";
        }
    }
    if (auto encoding = options.last("encoding"); encoding && problem.empty()) {
        request.encoding = parseEncodingSetting(*encoding);
        if (!request.encoding) {
            problem = "--encoding takes auto, utf-8 or windows-1252, not '" + *encoding + "'";
        }
    }
    if (!problem.empty()) {
        return kCommand.error(problem);
    }
    // With no problem set, every check above succeeded, so each optional it returned holds a
    // value.
    request.devMode = std::move(*devMode);
    // A cancelled source is the only kind the command line meets; it goes on.
    request.answers = PresetAnswers{*unknown, *binary, *formFeeds, PresetAnswer::No};
    if (options.has("trace")) {
        request.trace = *geometry;
    }
    return std::nullopt;
}

/// Stores the printer the batch prints on: the built-in one for --output,
/// the one named by --printer, else the default printer. False when there
/// is none (the user has been told).
bool choosePrinter(StoredPrinter& printer, const ParsedOptions& options,
                   const DevModeOptions& wanted) {
    if (auto folder = options.last("output")) {
        // --output selects the built-in printer and sets its folder to the one given.
        if (!printer.selectPrinter(kPdfPrinterName)) {
            return false;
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
            return false;
        }
    } else if (printer.getPrinterSettings(PrinterSettingsMode::Default) !=
               PrinterSettingsResult::Done) {
        return false;
    }
    PrinterChoice choice = printer.choice();
    // Creates an empty mode when the printer has none, so the requested orientation and paper have
    // somewhere to go.
    PrinterDevMode& mode = choice.devMode ? *choice.devMode : choice.devMode.emplace();
    if (wanted.orientation) {
        mode.orientation = *wanted.orientation;
    }
    if (!wanted.paper.empty()) {
        mode.paper = wanted.paper;
    }
    printer.setChoice(std::move(choice));
    return true;
}

/// The system clock with a fixed date.
class FixedDateClock : public SystemClock {
public:
    explicit FixedDateClock(CalendarDate date) : m_date(date) {}
    // Only today() is replaced; every other reading of the clock is the system's.
    CalendarDate today() const override { return m_date; }

private:
    CalendarDate m_date;
};

/// The test device writing into the --trace file.
class TraceOutput {
public:
    /// False when the file cannot be opened for appending (reported).
    bool open(const std::string& path, const TraceGeometry& geometry) {
        // Opened for appending, so repeated runs add their operations to the same file.
        m_file.reset(std::fopen(path.c_str(), "ab"));
        if (!m_file) {
            std::fprintf(stderr, "corvena: cannot write the trace %s: %s\n", path.c_str(),
                         std::strerror(errno));
            return false;
        }
        // The sink writes into the file and the printer writes into the sink. The members are
        // destroyed in reverse order, printer first, so the file closes last.
        m_sink = std::make_unique<FileTraceSink>(m_file.get());
        m_printer = std::make_unique<TracePrinterStore>(*m_sink, geometry);
        return true;
    }
    PrinterStore& printer() { return *m_printer; }
    /// False when the trace could not be written completely (reported).
    bool finish() {
        if (!m_sink->flush()) {
            std::fprintf(stderr, "corvena: the trace could not be written completely\n");
            return false;
        }
        return true;
    }

private:
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_file{nullptr, &std::fclose};
    std::unique_ptr<FileTraceSink> m_sink;
    std::unique_ptr<TracePrinterStore> m_printer;
};

// A batch that never started gives 3. All listed sources printed gives 0; for example, 3 listed
// with only 2 results gives 1, as does any result other than Printed.
int exitStatusOf(const BatchReport& report, std::size_t listed) {
    if (!report.started) {
        return kExitCannotRun;
    }
    const bool allPrinted =
        report.results.size() == listed &&
        std::all_of(report.results.begin(), report.results.end(),
                    [](PrintJobResult r) { return r == PrintJobResult::Printed; });
    return allPrinted ? kExitOk : kExitSomeFailed;
}

int print(const PrintRequest& request) {
    const ParsedOptions& options = request.options;
    std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    if (request.today) {
        clock = std::make_unique<FixedDateClock>(*request.today);
    }
    TraceOutput trace;
    // The trace file is opened first, so a path that cannot be written ends the run before the
    // configuration or printers are touched.
    if (request.trace && !trace.open(*options.last("trace"), *request.trace)) {
        return kExitCannotRun;
    }

    // A configuration problem is reported, but the run continues with the settings that were read.
    const auto configuration = Configuration::open(options.last("config"));
    if (!configuration->problem().empty()) {
        std::fprintf(stderr, "corvena: %s\n", configuration->problem().c_str());
    }
    // The progress line is shown only when not quiet and when standard error is a terminal.
    ConsoleProgress progress(stderr, !options.has("quiet") && ::isatty(STDERR_FILENO) != 0);
    // Messages close the progress line before they are written.
    ConsoleMessageHost messages(stderr, &progress);
    std::unique_ptr<CliPrinters> printers;
    std::unique_ptr<PreviewPrinter> preview;
    PrinterStore* printer = nullptr;
    // With --trace the batch prints on the test device alone, and none of the command line's
    // printers are built.
    if (request.trace) {
        printer = &trace.printer();
    } else {
        printers = std::make_unique<CliPrinters>(configuration->file(), messages,
                                                 options.has("reproducible"));
        if (!choosePrinter(printers->stored(), options, request.devMode)) {
            return kExitCannotRun;
        }
        printer = &printers->stored();
        // The preview wraps the chosen printer, drawing its pages as images instead of printing
        // them.
        if (auto folder = options.last("preview")) {
            preview =
                std::make_unique<PreviewPrinter>(*printer, *folder, request.previewResolution);
            printer = preview.get();
        }
    }

    ProgramSettings settings = configuration->settings;
    // --encoding overrides the configuration's encoding for this run only; the configuration is
    // not changed.
    settings.Encoding = request.encoding.value_or(settings.Encoding);
    PrintPolicy policy(request.answers, messages);
    WarningModes modes = WarningModes::fromSettings(settings);
    ContentWarnings warnings(modes, policy);
    ClipboardState clipboardState;
    PrintServices services{settings,       messages, policy,   *printer, nullptr,
                           clipboardState, nullptr,  warnings, progress, *clock};
    FileList list;
    std::error_code ignored;
    const std::string currentDir = std::filesystem::current_path(ignored).string();
    // Each operand is added relative to the current directory.
    for (const std::string& name : options.operands) {
        list.addFile(name, currentDir);
    }
    // No Margins dialog here: margins outside the printer end the run.
    PrintBatch batch(services, list, [] { return false; });
    // Every core prints a source; with one, sources print one by one.
    if (const int cores = availableCores(); cores > 1) {
        batch.setAheadThreads(cores);
    }
    const BatchReport report = batch.run();
    // A trace that could not be flushed ends the run with 3, even when every source printed.
    if (request.trace && !trace.finish()) {
        return kExitCannotRun;
    }
    // Any page image that could not be written also gives 3, whatever the batch reported.
    if (preview && preview->failedImages() > 0) {
        std::fprintf(stderr, "corvena: %d page images could not be written\n",
                     preview->failedImages());
        return kExitCannotRun;
    }
    return exitStatusOf(report, list.size());
}

}  // namespace

// parseRequest settles usage errors and help. Only a fully checked request reaches print.
int runPrintCommand(std::span<const std::string> args) {
    PrintRequest request;
    if (auto status = parseRequest(args, request)) {
        return *status;
    }
    return print(request);
}

}  // namespace corvena::cli
