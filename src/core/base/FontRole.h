#pragma once

#include <cstdint>

namespace corvena {

/// Which of the two print fonts a character is printed in. Anything other than
/// Normal is drawn in the comment font.
enum class FontRole : std::uint8_t {
    Normal = 20,
    Comment = 21,
};

}  // namespace corvena
