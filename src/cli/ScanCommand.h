#pragma once

#include <span>
#include <string>

namespace corvena::cli {

/// corvena scan [--config FILE] [--lang NAME|NUMBER] [--json] [--color[=WHEN]] FILE...
/// Returns the exit status: 0 every file scanned, 1 some not, 2 usage error.
int runScanCommand(std::span<const std::string> args);

}  // namespace corvena::cli
