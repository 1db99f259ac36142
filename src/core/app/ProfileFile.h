#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/app/ProfileStorage.h"

namespace corvena {

/// A private-profile file: "[Section]" lines, each followed by "Key=Value"
/// lines. Read once, on first use; changes are kept in memory until flush().
/// Section and key names compare without regard to ASCII case and the first
/// match wins. Writing touches only the line of the key it sets (or adds
/// one), so key order, unknown keys and sections, comments and any other
/// lines stay as they were, byte for byte.
///
/// Values are read with the blanks around them removed and, when the first
/// and last characters are both double quotes, without those quotes; a value
/// ends at an embedded NUL. A written value that would not read back exactly
/// is put in double quotes.
class ProfileFile {
public:
    /// The storage must outlive the file object.
    ProfileFile(std::string path, ProfileStorage& storage);

    const std::string& path() const { return m_path; }

    /// True when the file was found and read (or has since been written).
    /// False both when it is missing and when it could not be read; see
    /// readError().
    bool exists();

    /// Why the file could not be read; empty when it was read or is missing.
    /// Such a file is treated as empty and is never overwritten by flush().
    const std::string& readError();

    /// The decimal value of the digits that start the key's value (0 when it
    /// does not start with a digit, at most 32767), or defaultValue when the
    /// key or its section is missing.
    std::int16_t getInt(std::string_view section, std::string_view key, std::int16_t defaultValue);

    /// The key's value, or defaultValue when the key or its section is
    /// missing, cut to capacity - 1 characters.
    std::string getString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t capacity);

    /// Sets the key: its value is replaced in place, or the key is appended
    /// after the last key of its section, or a missing section is appended at
    /// the end of the file. The value ends before its first CR, LF or NUL,
    /// which a line cannot hold. A section name that is empty or holds "]", a
    /// key that is empty, holds "=" or starts with ";" or "[", and names with
    /// line breaks or surrounding blanks cannot be stored and are ignored.
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    /// Writes the file through the storage when something changed since it
    /// was read or last flushed, creating it when it is missing. False with a
    /// reason when it could not be written; the changes stay pending.
    bool flush(std::string* error);

    /// The file's text as flush() would write it.
    std::string text();

private:
    struct Section {
        std::vector<std::string> lines;  ///< raw lines with their line ends; [0] is the header
        std::unordered_map<std::string, std::size_t> keys;  ///< folded key -> line, first wins
        std::size_t entriesEnd = 1;  ///< index after the section's last key line
    };

    void load();
    const std::string* findLine(std::string_view section, std::string_view key);
    std::vector<std::string>& lastLines();
    void appendSection(std::string_view section, std::string_view key,
                       std::string_view encodedValue);

    std::string m_path;
    ProfileStorage& m_storage;
    bool m_loaded = false;
    bool m_exists = false;
    bool m_dirty = false;
    std::string m_readError;
    std::vector<std::string> m_preamble;  ///< lines before the first section
    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_sectionIndex;  ///< folded name, first wins
};

}  // namespace corvena
