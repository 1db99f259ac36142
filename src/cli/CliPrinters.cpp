/*
 * Builds the command line's printers in order: Qt and the PDF printer writing into the current
 * directory, then the system queues over it with the system's default paper, then the stored
 * printer over both.
 */
#include "cli/CliPrinters.h"

#include <filesystem>

#include "qt/SystemPaper.h"

namespace corvena::cli {
namespace {

std::string currentDirectory() {
    std::error_code ignored;
    return std::filesystem::current_path(ignored).string();
}

}  // namespace

CliPrinters::CliPrinters(ProfileFile& config, MessageHost& messages, bool reproducible)
    : m_qt(currentDirectory(), reproducible),
      m_system(m_qt.printer(), systemDefaultPaper()),
      m_stored(m_system, messages, config, currentDirectory()) {}

}  // namespace corvena::cli
