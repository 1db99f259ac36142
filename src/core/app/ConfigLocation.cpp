/*
 * Decides where the configuration file lives. gatherConfigPathInputs collects the process's facts
 * (the option, environment variables, the executable's directory and its permissions, the home
 * directory) into a ConfigPathInputs. resolveConfigPath then turns those plain values into one
 * path by a fixed priority, so the decision can be checked without touching the system.
 * createParentDirectory makes the folder that a first write needs.
 */
#include "core/app/ConfigLocation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/app/Directories.h"

namespace corvena {
namespace {

// An option that is present but empty counts as unset, so an empty --config value falls through to
// the next rule.
bool isSet(const std::optional<std::string>& value) {
    return value.has_value() && !value->empty();
}

// A slash is added only when the directory lacks one: "/etc/" and "/etc" joined with "x" both give
// "/etc/x", and an empty directory gives "/x".
std::string joinPath(std::string_view directory, std::string_view name) {
    std::string path(directory);
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> homeFromPasswordDatabase() {
    // sysconf may give -1 when there is no fixed limit, hence the 16384-byte fallback; if
    // getpwuid_r fails for any reason, including a buffer too small, the result is nullopt.
    long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return std::nullopt;
    }
    return std::string(found->pw_dir);
}

std::string executablePath() {
    std::vector<char> buffer(256);
    // readlink adds no terminator and silently cuts a long path, so a result that fills the whole
    // buffer may be cut; the buffer doubles (256, 512, ...) until the length is strictly smaller.
    for (;;) {
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace

std::string resolveConfigPath(const ConfigPathInputs& inputs) {
    if (isSet(inputs.configOption)) {
        return *inputs.configOption;
    }
    if (isSet(inputs.configVariable)) {
        return *inputs.configVariable;
    }
    // An installed program run by root finds /usr/bin writable; settings do
    // not belong there.
    if (!inputs.executableDir.empty() && inputs.executableDirWritable &&
        (!inputs.executableDirIsSystem || inputs.executableDirHasConfig)) {
        return joinPath(inputs.executableDir, kConfigFileName);
    }
    // Relative XDG paths are invalid and ignored.
    if (isSet(inputs.xdgConfigHome) && inputs.xdgConfigHome->front() == '/') {
        return joinPath(joinPath(*inputs.xdgConfigHome, "corvena"), kConfigFileName);
    }
    if (isSet(inputs.home)) {
        return joinPath(joinPath(*inputs.home, ".config/corvena"), kConfigFileName);
    }
    // This is reached only without a usable home, and then the executable's directory is taken
    // even when it is not writable or is a system folder.
    if (!inputs.executableDir.empty()) {
        return joinPath(inputs.executableDir, kConfigFileName);
    }
    return std::string(kConfigFileName);
}

ConfigPathInputs gatherConfigPathInputs(std::optional<std::string> configOption) {
    ConfigPathInputs inputs;
    inputs.configOption = std::move(configOption);
    inputs.configVariable = environmentValue("CORVENA_CONFIG");
    std::string executable = executablePath();
    std::size_t slash = executable.rfind('/');
    if (slash != std::string::npos) {
        // A program in the root directory gives slash 0, where substr(0, 0) would be empty, so "/"
        // is set explicitly.
        inputs.executableDir = slash == 0 ? "/" : executable.substr(0, slash);
        inputs.executableDirWritable = ::access(inputs.executableDir.c_str(), W_OK | X_OK) == 0;
        const std::string& dir = inputs.executableDir;
        // rfind from position 0 is a prefix test: "/usr/local/bin" matches, "/usrx" does not.
        inputs.executableDirIsSystem =
            dir.rfind("/usr/", 0) == 0 || dir == "/usr" || dir == "/bin" || dir == "/sbin";
        inputs.executableDirHasConfig = ::access(joinPath(dir, kConfigFileName).c_str(), F_OK) == 0;
    }
    inputs.xdgConfigHome = environmentValue("XDG_CONFIG_HOME");
    inputs.home = environmentValue("HOME");
    // An empty HOME is also replaced by the password database's entry.
    if (!isSet(inputs.home)) {
        inputs.home = homeFromPasswordDatabase();
    }
    return inputs;
}

bool createParentDirectory(const std::string& filePath, std::string* error) {
    const std::size_t slash = filePath.rfind('/');
    // A bare file name, or a file directly under "/", needs no directory, so success is reported
    // without creating anything.
    if (slash == std::string::npos || slash == 0) {
        return true;
    }
    const std::string directory = filePath.substr(0, slash);
    std::string reason;
    if (!createDirectories(directory, 0700, &reason)) {
        if (error != nullptr) {
            *error = "cannot create the directory " + directory + ": " + reason;
        }
        return false;
    }
    return true;
}

}  // namespace corvena
