#pragma once

#include <string>

namespace corvena {

/// Creates a directory and the missing directories leading to it, as
/// mkdir -p does, each with the mode (less the umask). True when the
/// directory exists afterwards; otherwise false with the system's reason in
/// *reason (when given), such as "Permission denied" or "Not a directory".
bool createDirectories(const std::string& directory, unsigned mode, std::string* reason);

/// True when the path names a directory (following symbolic links).
bool isDirectory(const std::string& path);

}  // namespace corvena
