/*
 * Hands out document names that are unique within a batch by adding a copy number.
 */
#include "core/engine/DocumentNamer.h"

namespace corvena {

std::string DocumentNamer::claim(std::string_view documentName) {
    std::string name(documentName);
    for (int copy = 2; m_used.count(name) != 0; ++copy) {
        // The suffix is always built from the original name: MAIN.C (2), then MAIN.C (3).
        name = std::string(documentName) + " (" + std::to_string(copy) + ")";
    }
    m_used.insert(name);
    return name;
}

}  // namespace corvena
