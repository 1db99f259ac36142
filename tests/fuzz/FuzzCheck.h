#pragma once

#include <cstdio>
#include <cstdlib>

namespace corvena::fuzz {

/// Stops the run with a report when a property does not hold; libFuzzer
/// then saves the input that broke it.
[[noreturn]] inline void fail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    std::abort();
}

}  // namespace corvena::fuzz

#define FUZZ_REQUIRE(condition)                                    \
    do {                                                           \
        if (!(condition)) {                                        \
            ::corvena::fuzz::fail(#condition, __FILE__, __LINE__); \
        }                                                          \
    } while (false)
