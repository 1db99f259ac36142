/*
 * Expands tabs into blanks within a fixed output buffer, then trims trailing blanks and writes a
 * NUL. Columns count bytes for Windows-1252 and characters for UTF-8. Both paths copy tab-free
 * runs found with memchr and pad to the next stop, clipping everything to out.size() - 1 bytes.
 */
#include "core/engine/ExpandTabs.h"

#include <algorithm>
#include <cstring>

namespace corvena {
namespace {

// The bytes of a run without tabs that fit in `room` bytes without cutting
// a character, and the columns they take.
struct RunFit {
    std::size_t bytes = 0;
    std::size_t columns = 0;
};

RunFit fitUtf8Run(std::string_view run, std::size_t room) {
    if (!hasNonAscii(run)) {
        // Pure ASCII takes one byte per column and is cut at room.
        const std::size_t bytes = std::min(run.size(), room);
        return RunFit{bytes, bytes};
    }
    RunFit fit;
    while (fit.bytes < run.size()) {
        const auto byte = static_cast<unsigned char>(run[fit.bytes]);
        const std::size_t length =
            byte < 0x80 ? 1 : nextUtf8Character(run.substr(fit.bytes)).length;
        // A character that would cross the room is left out, together with everything after it.
        if (fit.bytes + length > room) {
            break;
        }
        fit.bytes += length;
        ++fit.columns;
    }
    return fit;
}

// Removes the trailing blanks and ends the text with a NUL.
std::size_t trimmed(char* dest, std::size_t length) {
    // Blanks from a trailing tab are removed as well.
    while (length > 0 && dest[length - 1] == ' ') {
        --length;
    }
    // length never exceeds capacity, so the NUL lands in the byte kept for it.
    dest[length] = '\0';
    return length;
}

// Every character a column, whatever its bytes.
std::size_t expandCharacters(std::string_view raw, std::size_t stop, char* dest,
                             std::size_t capacity) {
    std::size_t length = 0;  // bytes written
    std::size_t column = 0;  // characters written
    std::size_t pos = 0;
    while (pos < raw.size() && length < capacity) {
        const void* tab = std::memchr(raw.data() + pos, '\t', raw.size() - pos);
        const std::size_t runEnd =
            tab != nullptr ? static_cast<std::size_t>(static_cast<const char*>(tab) - raw.data())
                           : raw.size();
        const RunFit fit = fitUtf8Run(raw.substr(pos, runEnd - pos), capacity - length);
        std::memcpy(dest + length, raw.data() + pos, fit.bytes);
        length += fit.bytes;
        column += fit.columns;
        if (pos + fit.bytes < runEnd) {
            break;  // the rest of the run does not fit
        }
        pos = runEnd;
        if (tab != nullptr && length < capacity) {
            // Pads to the next multiple of stop, a whole stop when the column is already on one:
            // with stop 4, column 5 gives 3 blanks and column 8 gives 4.
            const std::size_t blanks =
                std::min((column / stop + 1) * stop - column, capacity - length);
            std::memset(dest + length, ' ', blanks);
            length += blanks;
            column += blanks;
            ++pos;
        }
    }
    return length;
}

}  // namespace

std::size_t expandTabs(std::string_view raw, int tabStop, std::span<char> out,
                       TextEncoding encoding) {
    // Without room even for the NUL, nothing is written.
    if (out.empty()) {
        return 0;
    }
    const std::size_t stop = tabStop < 1 ? 1 : static_cast<std::size_t>(tabStop);
    // One byte is kept for the terminating NUL.
    const std::size_t capacity = out.size() - 1;
    char* dest = out.data();
    if (encoding == TextEncoding::Utf8) {
        return trimmed(dest, expandCharacters(raw, stop, dest, capacity));
    }
    // Every byte a column.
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
        // A run cut short leaves column at capacity, so the loop ends there.
        pos = runEnd;
        if (tab != nullptr && column < capacity) {
            // Here the column is the byte count, so the stop is clipped to capacity directly; with
            // stop 8 and column 13, the blanks fill up to 16.
            const std::size_t nextStop = std::min((column / stop + 1) * stop, capacity);
            std::memset(dest + column, ' ', nextStop - column);
            column = nextStop;
            ++pos;
        }
    }
    return trimmed(dest, column);
}

}  // namespace corvena
