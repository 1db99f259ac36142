#include "core/engine/ExpandTabs.h"

#include <algorithm>
#include <cstring>

namespace corvena {

std::size_t expandTabs(std::string_view raw, int tabStop, std::span<char> out) {
    if (out.empty()) {
        return 0;
    }
    const std::size_t stop = tabStop < 1 ? 1 : static_cast<std::size_t>(tabStop);
    const std::size_t capacity = out.size() - 1;
    char* dest = out.data();
    std::size_t column = 0;
    std::size_t pos = 0;
    while (pos < raw.size() && column < capacity) {
        const void* tab = std::memchr(raw.data() + pos, '\t', raw.size() - pos);
        const std::size_t runEnd =
            tab != nullptr ? static_cast<std::size_t>(static_cast<const char*>(tab) - raw.data())
                           : raw.size();
        const std::size_t runLength = std::min(runEnd - pos, capacity - column);
        std::memcpy(dest + column, raw.data() + pos, runLength);
        column += runLength;
        pos = runEnd;
        if (tab != nullptr && column < capacity) {
            const std::size_t nextStop = std::min((column / stop + 1) * stop, capacity);
            std::memset(dest + column, ' ', nextStop - column);
            column = nextStop;
            ++pos;
        }
    }
    while (column > 0 && dest[column - 1] == ' ') {
        --column;
    }
    dest[column] = '\0';
    return column;
}

}  // namespace corvena
