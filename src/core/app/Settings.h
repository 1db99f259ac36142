#pragma once

#include <string>
#include <string_view>

#include "core/app/ProfileFile.h"
#include "core/app/ProgramSettings.h"

namespace corvena {

/// Section for keys of this port's own, which the original program never had.
inline constexpr std::string_view kPlatformSection = "Platform";

/// Writes every key a new configuration file receives, in its order, and
/// flushes. False with a reason when the file could not be written; the
/// keys are still in the file object, so reading it gives the new-file
/// values either way.
bool createDefaultConfig(ProfileFile& file, std::string* error = nullptr);

/// Reads every setting. A file that does not exist (or cannot be read) is
/// first given the new-file values by createDefaultConfig(); an existing
/// file is read as found, each missing key giving its own default. Never
/// fails: *error (when given) receives the reason when a new default file
/// could not be written, and is cleared otherwise.
ProgramSettings loadSettings(ProfileFile& file, std::string* error = nullptr);

/// The settings of a new configuration file.
ProgramSettings newFileSettings();

}  // namespace corvena
