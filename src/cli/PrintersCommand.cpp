/*
 * Implements the printers subcommand: after option parsing and opening the configuration, whose
 * problem text is shown as a message, it takes the stored list of available printers from
 * CliPrinters. Each entry becomes a Row of text cells via rowFor, which creates a device only when
 * a dev mode is present, and printTable aligns the columns under a heading row. Notes on the PDF
 * folder, a lone built-in printer and a system queue named like it follow the table, and output
 * errors are checked once at the end.
 */
#include "cli/PrintersCommand.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliPrinters.h"
#include "cli/ConsoleMessageHost.h"
#include "cli/Options.h"
#include "core/app/Configuration.h"

namespace corvena::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: corvena printers [--config FILE]\n"
    "Lists the printers: the system's print queues (CUPS) and the built-in printer PDF,\n"
    "which writes each document to <folder>/<name>.pdf. '*' marks the default printer,\n"
    "which 'corvena print' uses without --printer or --output.\n"
    "  --config FILE           configuration file to use (the PDF printer's folder)\n"
    "  -h, --help              this help\n";

// One table line as text cells; the mark is '*' for the default printer, else a space, so the
// names line up.
struct Row {
    std::string mark;
    std::string name;
    std::string orientation;
    std::string paper;
    std::string resolution;
    std::string area;
};

// E.g. 1275 units at 150 dpi gives "8.50"; a dpi of zero or less yields "0.00" rather than
// dividing by zero.
std::string inches(int units, int dpi) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f", dpi > 0 ? double(units) / dpi : 0.0);
    return text.data();
}

// "W x H at X, Y on PW x PH": the printable area, its offset from the
// paper's corner, and the paper, in inches.
std::string printableArea(const PrintDevice& device) {
    const int dpiX = device.deviceCaps(DeviceCap::LogPixelsX);
    const int dpiY = device.deviceCaps(DeviceCap::LogPixelsY);
    const Point offset = device.printingOffset();
    const Point paper = device.physicalPageSize();
    return inches(device.deviceCaps(DeviceCap::HorzRes), dpiX) + " x " +
           inches(device.deviceCaps(DeviceCap::VertRes), dpiY) + " at " + inches(offset.x, dpiX) +
           ", " + inches(offset.y, dpiY) + " on " + inches(paper.x, dpiX) + " x " +
           inches(paper.y, dpiY);
}

// Placeholder cells keep a row for a printer without a dev mode; with one, orientation and paper
// are filled even when no device can be created.
Row rowFor(const PrinterChoice& printer, PrinterSystem& system) {
    const PrinterDevNames& names = *printer.devNames;
    Row row{names.isDefault ? "*" : " ", names.name, "?", "?", "?", "cannot be reached"};
    if (!printer.devMode) {
        return row;
    }
    const PrinterDevMode& mode = *printer.devMode;
    row.orientation = std::string(StoredPrinter::orientationLabel(mode).text);
    row.paper = mode.paper.empty() ? "?" : mode.paper;
    if (auto device = system.createDevice(names, printer.devMode)) {
        row.resolution = std::to_string(device->deviceCaps(DeviceCap::LogPixelsX));
        row.area = printableArea(*device);
    } else {
        row.area = "no device";
    }
    return row;
}

// First finds each column's widest cell, heading included, then prints the text columns
// left-justified and the DPI right-aligned; the area column is last and left unpadded.
void printTable(const std::vector<Row>& rows) {
    std::array<std::size_t, 4> width{};
    for (const Row& row : rows) {
        width[0] = std::max(width[0], row.name.size());
        width[1] = std::max(width[1], row.orientation.size());
        width[2] = std::max(width[2], row.paper.size());
        width[3] = std::max(width[3], row.resolution.size());
    }
    for (const Row& row : rows) {
        std::printf("%s %-*s  %-*s  %-*s  %*s  %s\n", row.mark.c_str(), int(width[0]),
                    row.name.c_str(), int(width[1]), row.orientation.c_str(), int(width[2]),
                    row.paper.c_str(), int(width[3]), row.resolution.c_str(), row.area.c_str());
    }
}

}  // namespace

int runPrintersCommand(std::span<const std::string> args) {
    static constexpr std::array<OptionSpec, 2> kOptions{{
        {"config", ValueKind::Required},
        {"help", ValueKind::None},
    }};
    static constexpr CommandUsage kCommand{"printers", kUsage};
    ParsedOptions options;
    if (auto status = parseCommand(args, kOptions, kCommand, Operands::None, options)) {
        return *status;
    }

    ConsoleMessageHost messages;
    const auto configuration = Configuration::open(options.last("config"));
    if (!configuration->problem().empty()) {
        messages.showMessage(Message{configuration->problem()});
    }
    CliPrinters printers(configuration->file(), messages, false);
    const std::vector<PrinterChoice> listed = printers.stored().availablePrinters();

    std::vector<Row> rows{
        {" ", "PRINTER", "ORIENTATION", "PAPER", "DPI", "PRINTABLE AREA (INCHES)"}};
    // A system queue with the built-in printer's name is still listed, but it earns a note because
    // --printer cannot select it.
    bool queueNamedPdf = false;
    for (const PrinterChoice& printer : listed) {
        rows.push_back(rowFor(printer, printers.system()));
        queueNamedPdf = queueNamedPdf || (printer.devNames->kind == PrinterKind::System &&
                                          printer.devNames->name == kPdfPrinterName);
    }
    printTable(rows);
    std::printf("PDF writes each document to %s/<name>.pdf.\n",
                printers.stored().pdfFolder().c_str());
    // The list includes the built-in printer, so a single entry means no system queue was found.
    if (listed.size() == 1) {
        std::printf("No system printer was found; the built-in printer PDF is the default.\n");
    }
    if (queueNamedPdf) {
        std::printf(
            "The print queue named PDF cannot be chosen with --printer: that name is the "
            "built-in printer's.\n");
    }
    // The stream's error flag is sticky, so ferror also catches a failed printf above; errno is
    // cleared so only the flush can set it, and EIO is reported when it stays 0.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        return outputFailed(kCommand, errno != 0 ? errno : EIO);
    }
    return kExitOk;
}

}  // namespace corvena::cli
