/*
 * Entry point that dispatches on the first argument to the print, printers or scan subcommand,
 * hands it the remaining arguments and returns that command's exit status. --version, --help, -h
 * and help are answered directly; no arguments or an unknown command prints the usage to stderr
 * and exits with 2, the usage-error status of the subcommands.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/PrintCommand.h"
#include "cli/PrintersCommand.h"
#include "cli/ScanCommand.h"

namespace {

constexpr std::string_view kUsage =
    "usage: corvena <command> [options] FILE...\n"
    "commands:\n"
    "  print    print sources on a printer, to PDF files or on the test device\n"
    "  printers list the printers and show the default one\n"
    "  scan     show how sources split into code and comments\n"
    "Run 'corvena <command> --help' for the options of a command,\n"
    "'corvena --version' for the version.\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
        return 2;
    }
    const std::string& command = args.front();
    // The span points into args, which stays alive for the whole call.
    const std::span<const std::string> rest(args.data() + 1, args.size() - 1);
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
    std::fprintf(stderr, "corvena: unknown command '%s'\n%s", command.c_str(), kUsage.data());
    return 2;
}
