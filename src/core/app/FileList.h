#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/ClipboardAccess.h"

namespace corvena {

/// The sources to print: absolute file paths (their case kept, never cut)
/// and at most one entry standing for the clipboard, sorted without regard
/// to case. One entry at a time may be selected.
class FileList {
public:
    /// Adds a file by its path, made absolute against currentDir and
    /// lexically normal. False (nothing added) when that exact path is listed.
    bool addFile(std::string_view path, std::string_view currentDir);
    /// Adds an entry as it is, at its sorted place (the clipboard's entry;
    /// entries restored from the configuration file).
    void addEntry(std::string text);
    /// Removes the entry at a position.
    void removeAt(std::size_t index);
    void clear();

    const std::vector<std::string>& entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const std::string& at(std::size_t index) const { return m_entries.at(index); }

    std::optional<std::size_t> selection() const { return m_selection; }
    void select(std::optional<std::size_t> index) { m_selection = index; }

private:
    std::vector<std::string> m_entries;
    std::optional<std::size_t> m_selection;
};

/// Orders texts as the list does: without regard to ASCII case, then by byte.
bool listOrder(std::string_view a, std::string_view b);

/// The part of a path after its last "/": the name sources are known by.
std::string_view displayNameOf(std::string_view path);

/// An absolute, lexically normal form of a path.
std::string absolutePath(std::string_view path, std::string_view currentDir);

/// Deletes the clipboard's entry (compared without regard to case) when there
/// is one and empties its text; the description stays.
void removeClipboardEntry(FileList& list, ClipboardState& clipboard);

}  // namespace corvena
