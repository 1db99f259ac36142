#pragma once

#include <span>
#include <string>

namespace corvena::cli {

/// corvena print: prints the files as one batch, to PDF files or the test
/// device. Returns the exit status: 0 every source printed, 1 some not,
/// 2 the batch did not start or a usage error.
int runPrintCommand(std::span<const std::string> args);

}  // namespace corvena::cli
