#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "devices/pdf/TrueTypeFont.h"

namespace corvena::test {

/// A font file's tables by tag, as its table directory lists them.
using FontTables = std::map<std::string, std::string, std::less<>>;

inline std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) {
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

/// The tables of an sfnt file; none when the directory or a table lies
/// outside the file.
inline std::optional<FontTables> readFontTables(std::string_view file) {
    if (file.size() < 12) {
        return std::nullopt;
    }
    const std::size_t count = bigEndian(file, 4, 2);
    if (file.size() < 12 + 16 * count) {
        return std::nullopt;
    }
    FontTables tables;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t entry = 12 + 16 * i;
        const std::size_t offset = bigEndian(file, entry + 8, 4);
        const std::size_t length = bigEndian(file, entry + 12, 4);
        if (offset > file.size() || length > file.size() - offset) {
            return std::nullopt;
        }
        tables[std::string(file.substr(entry, 4))] = std::string(file.substr(offset, length));
    }
    return tables;
}

/// Gives the tables to TrueTypeFont::read; the tables must outlive it.
inline FontTableReader tableReader(const FontTables& tables) {
    return [&tables](std::string_view tag) {
        const auto found = tables.find(tag);
        return found == tables.end() ? std::string() : found->second;
    };
}

}  // namespace corvena::test
