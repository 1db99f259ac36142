#pragma once

#include <cstdint>

#include "core/app/ProgramSettings.h"

namespace corvena {

/// When a content warning (possibly binary source, form feed) may show again.
enum class WarningMode : std::int16_t {
    WarnPerFile = 100,      ///< at most once per source
    QuietForBatch = 101,    ///< not again until the batch ends
    QuietForSession = 102,  ///< not again until the program ends; not stored
    NeverWarn = 103,        ///< not again; stored in the configuration file
};

/// The modes of the two content warnings, which live for the whole run.
struct WarningModes {
    WarningMode binary = WarningMode::WarnPerFile;
    WarningMode formFeed = WarningMode::WarnPerFile;

    /// The starting modes: NeverWarn for a stored "never" (a key that is
    /// not 0), else WarnPerFile.
    static WarningModes fromSettings(const ProgramSettings& settings);

    friend bool operator==(const WarningModes&, const WarningModes&) = default;
};

}  // namespace corvena
