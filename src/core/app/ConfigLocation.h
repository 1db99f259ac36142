#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvena {

/// The configuration file's name, wherever it is kept.
inline constexpr std::string_view kConfigFileName = "CORV20.INI";

/// Everything that decides where the configuration file is, as plain values.
struct ConfigPathInputs {
    std::optional<std::string> configOption;    ///< the FILE of --config FILE
    std::optional<std::string> configVariable;  ///< CORVENA_CONFIG, when set
    std::string executableDir;                  ///< empty when unknown
    bool executableDirWritable = false;
    /// A folder of the system's installed programs (/usr/..., /bin, /sbin):
    /// the program keeps no settings there unless a file is there already.
    bool executableDirIsSystem = false;
    bool executableDirHasConfig = false;       ///< CORV20.INI is there already
    std::optional<std::string> xdgConfigHome;  ///< XDG_CONFIG_HOME, when set
    std::optional<std::string> home;           ///< HOME, when known

    friend bool operator==(const ConfigPathInputs&, const ConfigPathInputs&) = default;
};

/// The configuration file's path, the first that applies: the --config file;
/// the CORVENA_CONFIG file; CORV20.INI in the executable's directory when
/// that directory is writable and is not a folder of the system's installed
/// programs (unless the file is there already); CORV20.INI in $XDG_CONFIG_HOME/corvena (an
/// absolute XDG_CONFIG_HOME only), else in $HOME/.config/corvena. Without a
/// home it falls back to the executable's directory, then to the current
/// directory. Empty values count as unset.
std::string resolveConfigPath(const ConfigPathInputs& inputs);

/// The inputs of this process: its executable (/proc/self/exe), whether that
/// directory is writable, and the environment; HOME falls back to the
/// password database.
ConfigPathInputs gatherConfigPathInputs(std::optional<std::string> configOption);

/// Creates the directories leading to the file (mode 0700 for those made),
/// so that a first write can succeed. False with a reason on failure.
bool createParentDirectory(const std::string& filePath, std::string* error);

}  // namespace corvena
