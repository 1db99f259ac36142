#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/app/MessageHost.h"
#include "core/app/ProfileFile.h"
#include "core/app/ProfileStorage.h"
#include "core/app/ProgramSettings.h"

namespace corvena::cli {

/// The configuration file of this run and the settings read from it.
struct Configuration {
    Configuration(std::string path) : file(std::move(path), storage) {}

    PosixProfileStorage storage;
    ProfileFile file;
    ProgramSettings settings;
};

/// Finds the configuration file (--config first), creates it with the
/// default settings when missing, and reads it. A file that cannot be
/// written is reported on standard error and the run goes on.
std::unique_ptr<Configuration> openConfiguration(const std::optional<std::string>& configOption);

}  // namespace corvena::cli
