#pragma once

#include <span>
#include <string>

namespace corvena::cli {

/// corvena printers: lists the printers with the default marked, each with
/// its orientation, paper, resolution and printable area. Returns the exit
/// status: 0, or 2 for a usage error.
int runPrintersCommand(std::span<const std::string> args);

}  // namespace corvena::cli
