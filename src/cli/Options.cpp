/*
 * Parses GNU-style long options against a table of known names, with -h standing in for --help
 * when help is known. Each value is kept in order per name. parseCommand then settles the outcomes
 * every command shares (usage errors, help, operand counts) before a command reads its own
 * options.
 */
#include "cli/Options.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace corvena::cli {

// nullopt both when the option is absent and when it was given only as a flag with no values.
std::optional<std::string> ParsedOptions::last(std::string_view name) const {
    auto it = values.find(name);
    if (it == values.end() || it->second.empty()) {
        return std::nullopt;
    }
    return it->second.back();
}

ParsedOptions parseOptions(std::span<const std::string> args, std::span<const OptionSpec> known) {
    ParsedOptions parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Operands are every argument after "--", any argument shorter than two characters (so "-"
        // is a file name), and any argument not starting with '-'. An empty argument stops parsing
        // with an error.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (arg.empty()) {
                parsed.error = "an empty file name was given";
                return parsed;
            }
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "-h" && std::any_of(known.begin(), known.end(),
                                       [](const OptionSpec& s) { return s.name == "help"; })) {
            // Creating the empty entry is enough for has("help") to be true.
            parsed.values["help"];
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Single-dash options other than -h, such as -q, are unknown.
        if (arg[1] != '-') {
            parsed.error = "unknown option '" + arg + "'";
            return parsed;
        }
        // The name runs up to the first '='. "--paper=A4" gives name "paper" and value "A4";
        // "--paper=" gives an empty value.
        const std::size_t equals = arg.find('=');
        const std::string name =
            arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        auto option = std::find_if(known.begin(), known.end(),
                                   [&](const OptionSpec& s) { return s.name == name; });
        if (option == known.end()) {
            parsed.error = "unknown option '--" + name + "'";
            return parsed;
        }
        auto& values = parsed.values[name];
        if (equals != std::string::npos) {
            if (option->value == ValueKind::None) {
                parsed.error = "option '--" + name + "' takes no value";
                return parsed;
            }
            values.push_back(arg.substr(equals + 1));
        } else if (option->value == ValueKind::Required) {
            if (i + 1 >= args.size()) {
                parsed.error = "option '--" + name + "' needs a value";
                return parsed;
            }
            values.push_back(args[++i]);
        }
    }
    return parsed;
}

// The problem line is followed by the whole usage text.
int CommandUsage::error(std::string_view problem) const {
    std::fprintf(stderr, "corvena %.*s: %.*s\n%.*s", static_cast<int>(command.size()),
                 command.data(), static_cast<int>(problem.size()), problem.data(),
                 static_cast<int>(text.size()), text.data());
    return kExitUsage;
}

int outputFailed(const CommandUsage& usage, int error) {
    std::fprintf(stderr, "corvena %.*s: the output could not be written: %s\n",
                 static_cast<int>(usage.command.size()), usage.command.data(),
                 std::strerror(error));
    return kExitCannotRun;
}

// Parse errors are reported before --help, so "--help --bogus" is a usage error. Help is answered
// before the operand checks, so it works without files.
std::optional<int> parseCommand(std::span<const std::string> args,
                                std::span<const OptionSpec> known, const CommandUsage& usage,
                                Operands operands, ParsedOptions& options) {
    options = parseOptions(args, known);
    if (!options.error.empty()) {
        return usage.error(options.error);
    }
    if (options.has("help")) {
        std::fwrite(usage.text.data(), 1, usage.text.size(), stdout);
        return 0;
    }
    if (operands == Operands::Required && options.operands.empty()) {
        return usage.error("no file given");
    }
    if (operands == Operands::None && !options.operands.empty()) {
        return usage.error("unexpected argument '" + options.operands.front() + "'");
    }
    return std::nullopt;
}

}  // namespace corvena::cli
