/*
 * Finds the configuration path from the option and the environment, makes the file's folder when
 * the file is absent, and loads the settings. At most one problem is reported on standard error,
 * and the configuration is returned either way.
 */
#include "cli/Configuration.h"

#include <cstdio>

#include "core/app/ConfigLocation.h"
#include "core/app/Settings.h"

namespace corvena::cli {

std::unique_ptr<Configuration> openConfiguration(const std::optional<std::string>& configOption) {
    const std::string path = resolveConfigPath(gatherConfigPathInputs(configOption));
    auto configuration = std::make_unique<Configuration>(path);
    std::string error;
    // The folder is made only when the file is missing without a read error, so loadSettings can
    // write the defaults there.
    if (!configuration->file.exists() && configuration->file.readError().empty()) {
        createParentDirectory(path, &error);
    }
    configuration->settings = loadSettings(configuration->file, &error);
    // A write error takes precedence: when both occur, only the write error is reported.
    if (!error.empty()) {
        std::fprintf(stderr, "corvena: the configuration file %s could not be written: %s\n",
                     path.c_str(), error.c_str());
    } else if (!configuration->file.readError().empty()) {
        std::fprintf(stderr, "corvena: the configuration file %s could not be read: %s\n",
                     path.c_str(), configuration->file.readError().c_str());
    }
    return configuration;
}

}  // namespace corvena::cli
