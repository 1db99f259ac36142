/*
 * Entry point. The first argument selects a command-line command, the version or the help text.
 * Anything else, file names included, starts the desktop program with every argument, but only
 * when one of the display variables is set. Without a display the program prints a hint to stderr
 * and exits with 2.
 */
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/PrintCommand.h"
#include "cli/PrintersCommand.h"
#include "cli/ScanCommand.h"
#include "gui/DesktopProgram.h"

namespace {

constexpr std::string_view kUsage =
    "usage: corvena [FILE...]\n"
    "       corvena <command> [options] FILE...\n"
    "Without a command, the desktop program starts with the files in its list.\n"
    "commands:\n"
    "  print    print sources on a printer, to PDF files or on the test device\n"
    "  printers list the printers and show the default one\n"
    "  scan     show how sources split into code and comments\n"
    "Run 'corvena <command> --help' for the options of a command,\n"
    "'corvena --version' for the version.\n";

// Any of the three variables counts when non-empty, so QT_QPA_PLATFORM set to any platform counts
// as a display too.
bool hasDisplay() {
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // The program name is dropped. rest is everything after the command and is an empty span when
    // there are no arguments.
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::string command = args.empty() ? std::string() : args.front();
    const std::span<const std::string> rest =
        args.empty() ? std::span<const std::string>() : std::span(args).subspan(1);
    if (command == "print") {
        return corvena::cli::runPrintCommand(rest);
    }
    if (command == "printers") {
        return corvena::cli::runPrintersCommand(rest);
    }
    if (command == "scan") {
        return corvena::cli::runScanCommand(rest);
    }
    if (command == "--version") {
        std::printf("corvena %s\n", CORVENA_VERSION);
        return 0;
    }
    if (command == "--help" || command == "-h" || command == "help") {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stdout);
        return 0;
    }
    if (!hasDisplay()) {
        std::fputs(
            "corvena: there is no display for the desktop program; 'corvena print FILE...' "
            "prints from the command line ('corvena --help' tells more)\n",
            stderr);
        return 2;
    }
    // All arguments go on, the first included, because here it is a file rather than a command.
    return corvena::runDesktopProgram(args, CORVENA_VERSION);
}
