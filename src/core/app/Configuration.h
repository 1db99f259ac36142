#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/app/ProfileFile.h"
#include "core/app/ProfileStorage.h"
#include "core/app/ProgramSettings.h"

namespace corvena {

/// The configuration file of a run and the settings read from it.
class Configuration {
public:
    /// A configuration over the given storage; nothing is read yet.
    Configuration(std::string path, std::unique_ptr<ProfileStorage> storage);
    Configuration(const Configuration&) = delete;
    Configuration& operator=(const Configuration&) = delete;

    /// The start of every run: finds the file (configOption first, then as
    /// ConfigLocation.h tells), creates it and its folder with the default
    /// settings when it is missing, and reads every setting. Never fails;
    /// problem() tells what went wrong.
    static std::unique_ptr<Configuration> open(const std::optional<std::string>& configOption);

    /// Creates the file with the default settings when missing, then reads
    /// every setting into settings.
    void load();

    ProfileFile& file() { return m_file; }
    const std::string& path() const { return m_file.path(); }
    /// Why the file could not be created or read, as one sentence naming the
    /// file; empty when all went well. The settings are usable either way.
    const std::string& problem() const { return m_problem; }

    ProgramSettings settings;

private:
    std::unique_ptr<ProfileStorage> m_storage;
    ProfileFile m_file;
    std::string m_problem;
};

}  // namespace corvena
