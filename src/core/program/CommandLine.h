#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/base/MessageHost.h"

namespace corvena {

/// The names the desktop program was started with, as checked at start-up.
struct StartupNames {
    /// Accepted names, each one source; empty when none were given or they
    /// were refused.
    std::vector<std::string> names;
    /// True when names were given and accepted: the saved list is then not
    /// restored.
    bool accepted = false;
    /// Why the names were refused; none when they were not.
    std::optional<Message> refusal;
};

/// The desktop program's arguments: "--config FILE" (or "--config=FILE")
/// before the names chooses the configuration file, "--" ends the options;
/// every other argument is one name.
struct DesktopArguments {
    std::optional<std::string> configPath;
    std::vector<std::string> names;
};
DesktopArguments splitDesktopArguments(std::span<const std::string> arguments);

/// Checks the names given on the command line. Joined with single blanks,
/// they must be shorter than 2000 characters and hold no "?" or "*";
/// otherwise all of them are refused, with the message that says why.
StartupNames checkStartupNames(std::span<const std::string> arguments);

}  // namespace corvena
