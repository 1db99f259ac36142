#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvena::cli {

/// The exit statuses of every command.
enum ExitStatus : int {
    kExitOk = 0,          ///< every source printed or scanned
    kExitSomeFailed = 1,  ///< some source could not be printed or scanned
    kExitUsage = 2,       ///< the arguments were not understood
    kExitCannotRun = 3,   ///< no printer, output that cannot be written, a check before printing
};

enum class ValueKind {
    None,      ///< a flag: --quiet
    Required,  ///< --config FILE or --config=FILE
    Optional,  ///< --color or --color=WHEN
};

struct OptionSpec {
    std::string_view name;  ///< without the leading "--"
    ValueKind value = ValueKind::None;
};

/// Options in the GNU long form, and -h for --help; "--" ends them, and
/// every other argument is one name, blanks included. An empty name is an
/// error.
struct ParsedOptions {
    std::map<std::string, std::vector<std::string>, std::less<>> values;
    std::vector<std::string> operands;
    std::string error;  ///< empty when the arguments were understood

    bool has(std::string_view name) const { return values.find(name) != values.end(); }
    /// The last value given for an option, if any.
    std::optional<std::string> last(std::string_view name) const;
};

ParsedOptions parseOptions(std::span<const std::string> args, std::span<const OptionSpec> known);

enum class Operands { None, Required };

/// A command's name and usage text, for its usage errors and --help.
struct CommandUsage {
    std::string_view command;  ///< "scan", "print", ...
    std::string_view text;

    /// Prints "corvena COMMAND: problem" and the usage to standard error;
    /// returns kExitUsage.
    int error(std::string_view problem) const;
};

/// Reports that standard output could not be written (the system's error
/// number) and returns kExitCannotRun.
int outputFailed(const CommandUsage& usage, int error);

/// Parses a command's arguments and answers what every command answers
/// alike: a usage error, --help or -h (0), operands missing or unexpected.
/// Returns the exit status when that settles the run, nullopt otherwise.
std::optional<int> parseCommand(std::span<const std::string> args,
                                std::span<const OptionSpec> known, const CommandUsage& usage,
                                Operands operands, ParsedOptions& options);

}  // namespace corvena::cli
