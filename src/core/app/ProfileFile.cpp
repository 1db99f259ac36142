/*
 * Reads and edits an INI-style profile while keeping its bytes. load splits the stored text once
 * into raw lines: a preamble before the first header, then one Section per header, with folded
 * section and key names indexed to line positions. The getters find lines through those indexes
 * and decode the value. writeString edits or inserts raw lines and marks the file dirty, and flush
 * hands the reassembled text to the storage. Every public method except path() calls load first.
 */
#include "core/app/ProfileFile.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "core/base/AsciiCase.h"

namespace corvena {
namespace {

constexpr std::int16_t kMaxInt = 32767;

// LF is not counted as a blank because lines are split on it and their line ends are kept apart.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

/// The name in a form that compares without regard to ASCII case.
std::string fold(std::string_view name) {
    std::string folded(name);
    // Both the indexes and every lookup fold through here, so "Font" and "FONT" reach the same
    // entry.
    std::transform(folded.begin(), folded.end(), folded.begin(), asciiLower);
    return folded;
}

/// The line without its LF or CR LF.
std::string_view contentOf(std::string_view raw) {
    if (!raw.empty() && raw.back() == '\n') {
        raw.remove_suffix(1);
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
    }
    return raw;
}

std::string_view lineEndOf(std::string_view raw) {
    return raw.substr(contentOf(raw).size());
}

// This is needed before appending after a last line without an LF, or the new line would join it.
void terminate(std::string& raw) {
    if (raw.empty() || raw.back() != '\n') {
        raw += '\n';
    }
}

/// The section name of a header line, or nullopt for any other line.
std::optional<std::string_view> sectionNameOf(std::string_view content) {
    std::string_view text = trim(content);
    if (text.empty() || text.front() != '[') {
        return std::nullopt;
    }
    // Text after the first "]" is ignored, so "[Print] ; note" names section Print; a line with
    // "[" but no "]" is an ordinary line.
    std::size_t close = text.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return trim(text.substr(1, close - 1));
}

/// The key of a "key=value" line, or nullopt for comments and other lines.
std::optional<std::string_view> keyOf(std::string_view content) {
    std::string_view text = trim(content);
    if (text.empty() || text.front() == ';') {
        return std::nullopt;
    }
    std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view key = trim(content.substr(0, equals));
    if (key.empty()) {
        return std::nullopt;
    }
    return key;
}

std::string valueOf(std::string_view content) {
    std::string_view value = content.substr(content.find('=') + 1);
    value = value.substr(0, value.find('\0'));
    value = trim(value);
    // Quotes are stripped only as an outer pair; a value with a quote at just one end keeps it.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

/// The value as a line holds it, so that valueOf() gives it back.
std::string encodeValue(std::string_view value) {
    value = value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
    // Quotes are added exactly where valueOf would change the value: leading or trailing blanks,
    // which reading trims, and an outer pair of quotes, which reading strips; such a value gets a
    // second pair so that one pair survives.
    bool quote =
        !value.empty() && (isBlank(value.front()) || isBlank(value.back()) ||
                           (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
    if (!quote) {
        return std::string(value);
    }
    std::string quoted;
    quoted.reserve(value.size() + 2);
    quoted += '"';
    quoted += value;
    quoted += '"';
    return quoted;
}

bool hasLineBreakOrNul(std::string_view name) {
    return name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

bool isStorableSection(std::string_view name) {
    // Comparing the trimmed size rejects names with surrounding blanks, which reading would trim
    // and so never find again.
    return !name.empty() && trim(name).size() == name.size() && !hasLineBreakOrNul(name) &&
           name.find(']') == std::string_view::npos;
}

bool isStorableKey(std::string_view key) {
    // A key starting with ";" would read back as a comment, and one starting with "[" as a section
    // header.
    return !key.empty() && trim(key).size() == key.size() && !hasLineBreakOrNul(key) &&
           key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[';
}

std::string keyLine(std::string_view key, std::string_view encodedValue) {
    std::string line;
    line.reserve(key.size() + encodedValue.size() + 2);
    line += key;
    line += '=';
    line += encodedValue;
    line += '\n';
    return line;
}

}  // namespace

ProfileFile::ProfileFile(std::string path, ProfileStorage& storage)
    : m_path(std::move(path)), m_storage(storage) {}

bool ProfileFile::exists() {
    load();
    return m_exists;
}

const std::string& ProfileFile::readError() {
    load();
    return m_readError;
}

void ProfileFile::load() {
    if (m_loaded) {
        return;
    }
    m_loaded = true;
    // On nullopt, m_exists stays false and m_readError holds what read put there, which tells an
    // unreadable file from a missing one.
    std::optional<std::string> contents = m_storage.read(m_path, &m_readError);
    if (!contents) {
        return;
    }
    m_exists = true;
    m_readError.clear();

    std::string_view text = *contents;
    std::vector<std::string>* lines = &m_preamble;
    Section* section = nullptr;
    while (!text.empty()) {
        std::size_t newline = text.find('\n');
        std::size_t length = newline == std::string_view::npos ? text.size() : newline + 1;
        std::string_view raw = text.substr(0, length);
        text.remove_prefix(length);
        std::string_view content = contentOf(raw);

        if (std::optional<std::string_view> name = sectionNameOf(content)) {
            section = &m_sections.emplace_back();
            // emplace keeps an existing entry, so for a repeated section name the first wins; the
            // later section is still kept and written back.
            m_sectionIndex.emplace(fold(*name), m_sections.size() - 1);
            lines = &section->lines;
        } else if (section != nullptr) {
            if (std::optional<std::string_view> key = keyOf(content)) {
                section->keys.emplace(fold(*key), lines->size());
                // entriesEnd follows the last key line, so blank lines or comments after it stay
                // after any keys added later.
                section->entriesEnd = lines->size() + 1;
            }
        }
        // raw keeps its line end, so joining the lines in order gives back the file exactly.
        lines->emplace_back(raw);
    }
}

const std::string* ProfileFile::findLine(std::string_view section, std::string_view key) {
    load();
    auto sectionIt = m_sectionIndex.find(fold(section));
    if (sectionIt == m_sectionIndex.end()) {
        return nullptr;
    }
    const Section& found = m_sections[sectionIt->second];
    auto keyIt = found.keys.find(fold(key));
    if (keyIt == found.keys.end()) {
        return nullptr;
    }
    return &found.lines[keyIt->second];
}

std::int16_t ProfileFile::getInt(std::string_view section, std::string_view key,
                                 std::int16_t defaultValue) {
    const std::string* line = findLine(section, key);
    if (line == nullptr) {
        return defaultValue;
    }
    std::string value = valueOf(contentOf(*line));
    int result = 0;
    for (char c : value) {
        if (c < '0' || c > '9') {
            break;
        }
        // Clamping at each step keeps result from overflowing int: "99999" gives 32767. A leading
        // sign stops the loop, so "-5" reads as 0.
        result = std::min(result * 10 + (c - '0'), static_cast<int>(kMaxInt));
    }
    return static_cast<std::int16_t>(result);
}

std::string ProfileFile::getString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue, std::size_t capacity) {
    // Room is kept for a terminator as in a character buffer: capacity 8 keeps at most 7
    // characters, and 0 or 1 keeps none.
    std::size_t limit = capacity > 0 ? capacity - 1 : 0;
    const std::string* line = findLine(section, key);
    if (line == nullptr) {
        return std::string(defaultValue.substr(0, limit));
    }
    std::string value = valueOf(contentOf(*line));
    if (value.size() > limit) {
        value.resize(limit);
    }
    return value;
}

std::vector<std::string>& ProfileFile::lastLines() {
    // These are the lines a new section follows: the last section's, or the preamble when there is
    // none.
    return m_sections.empty() ? m_preamble : m_sections.back().lines;
}

void ProfileFile::appendSection(std::string_view section, std::string_view key,
                                std::string_view encodedValue) {
    std::vector<std::string>& previous = lastLines();
    if (!previous.empty()) {
        terminate(previous.back());
        // A blank line between sections, unless the file already ends with one.
        if (!trim(contentOf(previous.back())).empty()) {
            previous.emplace_back("\n");
        }
    }
    Section& added = m_sections.emplace_back();
    std::string header;
    header.reserve(section.size() + 3);
    header += '[';
    header += section;
    header += "]\n";
    added.lines.push_back(std::move(header));
    // The index is taken before the push, so it is 1, the line right after the header.
    added.keys.emplace(fold(key), added.lines.size());
    added.lines.push_back(keyLine(key, encodedValue));
    added.entriesEnd = added.lines.size();
    m_sectionIndex.emplace(fold(section), m_sections.size() - 1);
}

void ProfileFile::writeString(std::string_view section, std::string_view key,
                              std::string_view value) {
    // Names that cannot be stored are dropped before load, so they never mark the file dirty.
    if (!isStorableSection(section) || !isStorableKey(key)) {
        return;
    }
    load();
    std::string encoded = encodeValue(value);

    auto sectionIt = m_sectionIndex.find(fold(section));
    if (sectionIt == m_sectionIndex.end()) {
        appendSection(section, key, encoded);
        m_dirty = true;
        return;
    }

    Section& found = m_sections[sectionIt->second];
    auto keyIt = found.keys.find(fold(key));
    if (keyIt != found.keys.end()) {
        std::string& line = found.lines[keyIt->second];
        // Keep the line's own spelling of the key and its line end.
        std::string replaced = line.substr(0, line.find('=') + 1);
        replaced += encoded;
        replaced += lineEndOf(line);
        // Writing an equal value leaves m_dirty alone, so flush then writes nothing.
        if (replaced != line) {
            line = std::move(replaced);
            m_dirty = true;
        }
        return;
    }

    // entriesEnd - 1 is the last key line, or the header when the section has no keys; it gets an
    // LF before the new line goes in after it.
    terminate(found.lines[found.entriesEnd - 1]);
    found.lines.insert(found.lines.begin() + static_cast<std::ptrdiff_t>(found.entriesEnd),
                       keyLine(key, encoded));
    // Every indexed key lies before entriesEnd, so this insertion shifts no indexed line and the
    // stored indexes stay valid.
    found.keys.emplace(fold(key), found.entriesEnd);
    ++found.entriesEnd;
    m_dirty = true;
}

std::string ProfileFile::text() {
    load();
    std::size_t size = 0;
    for (const std::string& line : m_preamble) {
        size += line.size();
    }
    for (const Section& section : m_sections) {
        for (const std::string& line : section.lines) {
            size += line.size();
        }
    }
    std::string result;
    result.reserve(size);
    for (const std::string& line : m_preamble) {
        result += line;
    }
    for (const Section& section : m_sections) {
        for (const std::string& line : section.lines) {
            result += line;
        }
    }
    return result;
}

bool ProfileFile::flush(std::string* error) {
    load();
    if (!m_dirty) {
        return true;
    }
    // A file that could not be read is treated as empty, so writing it would replace its unread
    // contents with only the lines set since.
    if (!m_readError.empty()) {
        if (error != nullptr) {
            *error = "not writing over a file that could not be read: " + m_readError;
        }
        return false;
    }
    // On failure m_dirty stays true, so a later flush tries again.
    if (!m_storage.replace(m_path, text(), error)) {
        return false;
    }
    m_dirty = false;
    m_exists = true;
    return true;
}

}  // namespace corvena
