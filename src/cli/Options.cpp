#include "cli/Options.h"

#include <algorithm>

namespace corvena::cli {

std::optional<std::string> ParsedOptions::last(std::string_view name) const {
    auto it = values.find(name);
    if (it == values.end() || it->second.empty()) {
        return std::nullopt;
    }
    return it->second.back();
}

ParsedOptions parseOptions(std::span<const std::string> args, std::span<const OptionSpec> specs) {
    ParsedOptions parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg[1] != '-') {
            parsed.error = "unknown option '" + arg + "'";
            return parsed;
        }
        const std::size_t equals = arg.find('=');
        const std::string name =
            arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        auto spec = std::find_if(specs.begin(), specs.end(),
                                 [&](const OptionSpec& s) { return s.name == name; });
        if (spec == specs.end()) {
            parsed.error = "unknown option '--" + name + "'";
            return parsed;
        }
        auto& values = parsed.values[name];
        if (equals != std::string::npos) {
            if (spec->value == ValueKind::None) {
                parsed.error = "option '--" + name + "' takes no value";
                return parsed;
            }
            values.push_back(arg.substr(equals + 1));
        } else if (spec->value == ValueKind::Required) {
            if (i + 1 >= args.size()) {
                parsed.error = "option '--" + name + "' needs a value";
                return parsed;
            }
            values.push_back(args[++i]);
        }
    }
    return parsed;
}

}  // namespace corvena::cli
