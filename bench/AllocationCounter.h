#pragma once

#include <cstdint>

namespace corvena::bench {

/// Number of calls to the global operator new so far in this process.
std::uint64_t allocationCount();

}  // namespace corvena::bench
