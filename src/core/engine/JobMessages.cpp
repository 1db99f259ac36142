#include "core/engine/JobMessages.h"

namespace corvena::messages {

Message fileMissing(std::string_view path) {
    return helpMessage("File " + std::string(path) + " does not seem to exist.", 20);
}

Message cannotOpen() { return helpMessage("Could not open file for reading.", 20); }

Message lineTooLong(std::string_view displayName) {
    return helpMessage("Source file " + std::string(displayName) +
                           " contains a line which is longer than 500 characters.  Print job "
                           "aborting.",
                       340);
}

Message readFailed(std::string_view displayName, std::string_view reason) {
    return helpMessage("Could not read " + std::string(displayName) + ": " + std::string(reason) +
                           ".  Print job aborting.",
                       20);
}

}  // namespace corvena::messages
