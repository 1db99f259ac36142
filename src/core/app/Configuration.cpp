/*
 * Ties a resolved configuration path to its profile file and reads the program's settings through
 * it, recording a one-sentence problem instead of failing.
 */
#include "core/app/Configuration.h"

#include "core/app/ConfigLocation.h"
#include "core/app/Settings.h"

namespace corvena {

// m_storage is declared before m_file, so it is initialised first and m_file can bind its
// reference to the storage this object owns.
Configuration::Configuration(std::string path, std::unique_ptr<ProfileStorage> storage)
    : m_storage(std::move(storage)), m_file(std::move(path), *m_storage) {}

std::unique_ptr<Configuration> Configuration::open(const std::optional<std::string>& configOption) {
    auto configuration =
        std::make_unique<Configuration>(resolveConfigPath(gatherConfigPathInputs(configOption)),
                                        std::make_unique<PosixProfileStorage>());
    configuration->load();
    return configuration;
}

void Configuration::load() {
    std::string error;
    // Only a missing file gets its folder created; a file that exists but could not be read is
    // left alone.
    if (!m_file.exists() && m_file.readError().empty()) {
        createParentDirectory(m_file.path(), &error);
    }
    // When creating the folder already failed, loadSettings gets no error pointer, so that first
    // reason is the one reported.
    settings = loadSettings(m_file, error.empty() ? &error : nullptr);
    if (!error.empty()) {
        m_problem = "The configuration file " + m_file.path() + " could not be written: " + error;
    } else if (!m_file.readError().empty()) {
        m_problem =
            "The configuration file " + m_file.path() + " could not be read: " + m_file.readError();
    } else {
        m_problem.clear();
    }
}

}  // namespace corvena
