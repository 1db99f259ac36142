/*
 * Splits the desktop program's arguments into an optional configuration path and the names, then
 * checks the names together; a refusal drops all of them.
 */
#include "core/program/CommandLine.h"

#include "core/base/HelpTopics.h"

namespace corvena {
namespace {

constexpr std::size_t kMaxLength = 2000;

Message refusal(const char* text) {
    Message message = helpMessage(text, topic::CommandLine);
    message.ownedByMainWindow = false;
    return message;
}

}  // namespace

// Options count only at the front: the first argument of neither form, and everything after "--",
// become names. A later --config replaces an earlier one, and a final "--config" with no value
// becomes a name.
DesktopArguments splitDesktopArguments(std::span<const std::string> arguments) {
    DesktopArguments result;
    std::size_t i = 0;
    for (; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--") {
            ++i;
            break;
        }
        if (argument == "--config" && i + 1 < arguments.size()) {
            result.configPath = arguments[++i];
        } else if (argument.rfind("--config=", 0) == 0) {
            result.configPath = argument.substr(9);
        } else {
            break;
        }
    }
    result.names.assign(arguments.begin() + static_cast<std::ptrdiff_t>(i), arguments.end());
    return result;
}

StartupNames checkStartupNames(std::span<const std::string> arguments) {
    StartupNames result;
    if (arguments.empty()) {
        return result;
    }
    // Starts at count - 1 for the separating blanks: {"a.c", "bb.c"} gives 1 + 3 + 4 = 8.
    std::size_t joined = arguments.size() - 1;
    bool wildcard = false;
    for (const std::string& name : arguments) {
        joined += name.size();
        wildcard = wildcard || name.find_first_of("?*") != std::string::npos;
    }
    // Checked before wildcards; a joined length of exactly 2000 is refused.
    if (joined >= kMaxLength) {
        result.refusal = refusal(
            "Command line must be less than 2000 characters long.  No files will be added to list "
            "box.");
        return result;
    }
    if (wildcard) {
        result.refusal = refusal(
            "Wild card characters are not allowed on command line.  No files will be added to "
            "list box.");
        return result;
    }
    for (const std::string& name : arguments) {
        // Empty names still counted toward the length; accepted stays true even if none of them
        // remain.
        if (!name.empty()) {
            result.names.push_back(name);
        }
    }
    result.accepted = true;
    return result;
}

}  // namespace corvena
