/*
 * Implements the scan subcommand: --lang, --encoding and --color are checked before the
 * configuration is opened, so a usage error returns before any file is read. It then picks a JSON
 * or text ScanSink writing into one OutputBuffer over stdout, lets --encoding override the
 * configured encoding, and runs one ScanJob over the operands in order. The buffer is flushed
 * after each file, and a write failure stops the loop and outranks failed scans in the exit
 * status.
 */
#include "cli/ScanCommand.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>

#include "cli/ConsoleMessageHost.h"
#include "cli/Options.h"
#include "cli/ScanOutput.h"
#include "core/app/Configuration.h"
#include "core/engine/ScanJob.h"

namespace corvena::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: corvena scan [--config FILE] [--lang NAME|NUMBER] [--encoding NAME] [--json]\n"
    "                    [--color[=WHEN]] FILE...\n"
    "Shows how each FILE splits into code and comments (comments in bold).\n"
    "  --config FILE     configuration file to use (created with defaults when missing)\n"
    "  --lang NAME|NUM   comment syntax to use instead of the one the file name selects\n"
    "                    (Cpp, C, CHeader, Pascal, PascalHeader, Assembler, Basic, Clipper,\n"
    "                    Cobol, Fortran, Lisp, PovRay, Generic, UserDefined, or its number)\n"
    "  --encoding NAME   how the files' characters are read: auto (UTF-8 when a file is\n"
    "                    valid UTF-8, else Windows-1252), utf-8 or windows-1252\n"
    "                    (default: the configuration's [Platform] Encoding, else auto)\n"
    "  --json            one JSON object per line: file, line, text, tags, depth, delimiter\n"
    "  --color[=WHEN]    bold comments: auto (on a terminal, the default), always, never\n";

constexpr CommandUsage kCommand{"scan", kUsage};

int usageError(std::string_view problem) {
    return kCommand.error(problem);
}

}  // namespace

int runScanCommand(std::span<const std::string> args) {
    static constexpr std::array<OptionSpec, 6> kOptions{{
        {"config", ValueKind::Required},
        {"lang", ValueKind::Required},
        {"encoding", ValueKind::Required},
        {"json", ValueKind::None},
        {"color", ValueKind::Optional},
        {"help", ValueKind::None},
    }};
    ParsedOptions options;
    if (auto status = parseCommand(args, kOptions, kCommand, Operands::Required, options)) {
        return *status;
    }

    // Without --lang this stays nullopt and each file's name selects its syntax; a name or number
    // that parseLanguageId rejects is a usage error.
    std::optional<LanguageId> language;
    if (auto name = options.last("lang")) {
        language = parseLanguageId(*name);
        if (!language) {
            return usageError("unknown language '" + *name + "'");
        }
    }

    std::optional<EncodingSetting> encoding;
    if (auto name = options.last("encoding")) {
        encoding = parseEncodingSetting(*name);
        if (!encoding) {
            return usageError("--encoding takes auto, utf-8 or windows-1252, not '" + *name + "'");
        }
    }

    // Bold defaults to whether stdout is a terminal; a bare --color has no value, is read as
    // "auto" and keeps that default.
    bool bold = ::isatty(STDOUT_FILENO) != 0;
    if (options.has("color")) {
        const std::string when = options.last("color").value_or("auto");
        if (when == "always") {
            bold = true;
        } else if (when == "never") {
            bold = false;
        } else if (when != "auto") {
            return usageError("--color takes auto, always or never, not '" + when + "'");
        }
    }

    ConsoleMessageHost messages;
    const auto configuration = Configuration::open(options.last("config"));
    if (!configuration->problem().empty()) {
        messages.showMessage(Message{configuration->problem()});
    }

    OutputBuffer out(stdout);
    std::unique_ptr<ScanSink> sink;
    if (options.has("json")) {
        sink = std::make_unique<JsonScanSink>(out);
    } else {
        // Headings appear only with more than one file: 'scan a.c' prints bare lines, 'scan a.c
        // b.c' a heading before each file.
        sink = std::make_unique<TextScanSink>(out, bold, options.operands.size() > 1);
    }
    ProgramSettings settings = configuration->settings;
    settings.Encoding = encoding.value_or(settings.Encoding);
    ScanJob job(settings, messages, *sink);
    bool allScanned = true;
    for (const std::string& file : options.operands) {
        // scanFile comes first so every file is still attempted after one fails; the other order
        // would short-circuit past the remaining files.
        allScanned = job.scanFile(file, language) && allScanned;
        if (!out.flush()) {
            break;
        }
    }
    // Catches anything still buffered after the loop; a write failure is reported ahead of any
    // failed scan.
    if (!out.flush()) {
        return outputFailed(kCommand, out.error());
    }
    return allScanned ? kExitOk : kExitSomeFailed;
}

}  // namespace corvena::cli
