/*
 * Builds the messages that refuse or stop a print job. Each text is paired, through helpMessage(),
 * with the help topic that explains it: missing or unopenable files point to file selection, and
 * overlong lines to their own topic.
 */
#include "core/engine/JobMessages.h"

#include "core/base/HelpTopics.h"

namespace corvena::messages {

Message fileMissing(std::string_view path) {
    return helpMessage("File " + std::string(path) + " does not seem to exist.",
                       topic::SelectingFiles);
}

Message cannotOpen() {
    return helpMessage("Could not open file for reading.", topic::SelectingFiles);
}

// The 500 is LineReader::kChunkSize, the chunk in which a line end must fall.
Message lineTooLong(std::string_view displayName) {
    return helpMessage("Source file " + std::string(displayName) +
                           " contains a line which is longer than 500 characters.  Print job "
                           "aborting.",
                       topic::LongLines);
}

Message readFailed(std::string_view displayName, std::string_view reason) {
    return helpMessage("Could not read " + std::string(displayName) + ": " + std::string(reason) +
                           ".  Print job aborting.",
                       topic::SelectingFiles);
}

}  // namespace corvena::messages
