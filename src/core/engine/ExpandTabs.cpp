#include "core/engine/ExpandTabs.h"

#include <algorithm>
#include <cstring>

namespace corvena {
namespace {

// The columns a run without tabs takes, and the bytes of it that fit in
// `room` bytes without cutting a character.
struct RunFit {
    std::size_t bytes = 0;
    std::size_t columns = 0;
};

RunFit fitRun(std::string_view run, std::size_t room, TextEncoding encoding) {
    if (encoding == TextEncoding::Windows1252 || !hasNonAscii(run)) {
        const std::size_t bytes = std::min(run.size(), room);
        return RunFit{bytes, bytes};
    }
    RunFit fit;
    while (fit.bytes < run.size()) {
        const auto byte = static_cast<unsigned char>(run[fit.bytes]);
        const std::size_t length =
            byte < 0x80 ? 1 : nextUtf8Character(run.substr(fit.bytes)).length;
        if (fit.bytes + length > room) {
            break;
        }
        fit.bytes += length;
        ++fit.columns;
    }
    return fit;
}

}  // namespace

std::size_t expandTabs(std::string_view raw, int tabStop, std::span<char> out,
                       TextEncoding encoding) {
    if (out.empty()) {
        return 0;
    }
    const std::size_t stop = tabStop < 1 ? 1 : static_cast<std::size_t>(tabStop);
    const std::size_t capacity = out.size() - 1;
    char* dest = out.data();
    std::size_t length = 0;  // bytes written
    std::size_t column = 0;  // characters written
    std::size_t pos = 0;
    while (pos < raw.size() && length < capacity) {
        const void* tab = std::memchr(raw.data() + pos, '\t', raw.size() - pos);
        const std::size_t runEnd =
            tab != nullptr ? static_cast<std::size_t>(static_cast<const char*>(tab) - raw.data())
                           : raw.size();
        const RunFit fit = fitRun(raw.substr(pos, runEnd - pos), capacity - length, encoding);
        std::memcpy(dest + length, raw.data() + pos, fit.bytes);
        length += fit.bytes;
        column += fit.columns;
        if (pos + fit.bytes < runEnd) {
            break;  // the rest of the run does not fit
        }
        pos = runEnd;
        if (tab != nullptr && length < capacity) {
            const std::size_t blanks =
                std::min((column / stop + 1) * stop - column, capacity - length);
            std::memset(dest + length, ' ', blanks);
            length += blanks;
            column += blanks;
            ++pos;
        }
    }
    while (length > 0 && dest[length - 1] == ' ') {
        --length;
    }
    dest[length] = '\0';
    return length;
}

}  // namespace corvena
