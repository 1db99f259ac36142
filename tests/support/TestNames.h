#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace corvena::test {

/// A readable case name turned into a valid GoogleTest name.
inline std::string testName(std::string_view readable) {
    std::string name(readable);
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

}  // namespace corvena::test
