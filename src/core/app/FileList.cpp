/*
 * Keeps a case-insensitively sorted list of source entries with an optional selection. addFile
 * makes a path absolute and rejects exact duplicates, addEntry inserts at the sorted place, and
 * removals pull the selection back into range.
 */
#include "core/app/FileList.h"

#include <algorithm>
#include <filesystem>

#include "core/base/AsciiCase.h"

namespace corvena {

bool listOrder(std::string_view a, std::string_view b) {
    const int order = compareIgnoringAsciiCase(a, b);
    // Case ties are broken bytewise so the order is strict: "A" and "a" are equal ignoring case,
    // and then "A" sorts first.
    return order != 0 ? order < 0 : a < b;
}

std::string_view displayNameOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string absolutePath(std::string_view path, std::string_view currentDir) {
    std::filesystem::path full(path);
    if (!full.is_absolute()) {
        full = std::filesystem::path(currentDir) / full;
    }
    std::string normal = full.lexically_normal().string();
    // lexically_normal keeps the trailing slash of "dir/", so it is stripped here, while a lone
    // "/" is kept.
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

bool FileList::addFile(std::string_view path, std::string_view currentDir) {
    std::string full = absolutePath(path, currentDir);
    // The duplicate test is exact, so "/a/File" and "/a/file" can both be listed.
    if (std::find(m_entries.begin(), m_entries.end(), full) != m_entries.end()) {
        return false;
    }
    addEntry(std::move(full));
    return true;
}

void FileList::addEntry(std::string text) {
    // upper_bound places a new entry after the entries equal to it, so entries that tie keep their
    // insertion order.
    auto place = std::upper_bound(
        m_entries.begin(), m_entries.end(), text,
        [](const std::string& a, const std::string& b) { return listOrder(a, b); });
    m_entries.insert(place, std::move(text));
}

void FileList::removeAt(std::size_t index) {
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    // Only a selection past the end moves: to the new last entry, or to none when the list is now
    // empty.
    if (m_selection && *m_selection >= m_entries.size()) {
        m_selection = m_entries.empty() ? std::nullopt : std::optional(m_entries.size() - 1);
    }
}

void FileList::clear() {
    m_entries.clear();
    m_selection.reset();
}

void removeClipboardEntry(FileList& list, ClipboardState& clipboard) {
    if (clipboard.entryText.empty()) {
        return;
    }
    const auto& entries = list.entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (equalsIgnoringAsciiCase(entries[i], clipboard.entryText)) {
            list.removeAt(i);
            break;
        }
    }
    clipboard.entryText.clear();
}

}  // namespace corvena
