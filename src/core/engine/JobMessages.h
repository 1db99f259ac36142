#pragma once

#include <string>
#include <string_view>

#include "core/base/MessageHost.h"

namespace corvena::messages {

/// A source file that is not there (the full path as listed).
Message fileMissing(std::string_view path);
/// A source file that exists but cannot be opened for reading.
Message cannotOpen();
/// A source whose 500-byte chunk holds no line end.
Message lineTooLong(std::string_view displayName);
/// A source that failed while being read (the system's reason).
Message readFailed(std::string_view displayName, std::string_view reason);

}  // namespace corvena::messages
