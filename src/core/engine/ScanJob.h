#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/app/ProgramSettings.h"
#include "core/base/MessageHost.h"
#include "core/comments/CommentScanner.h"
#include "core/engine/ExpandTabs.h"

namespace corvena {

/// One scanned line: the expanded text, one tag per byte, and the scanner's
/// state after the line. In a UTF-8 line a character's tag is that of its
/// first byte.
struct ScannedLine {
    std::string_view file;
    std::uint64_t number = 0;  ///< counted from 1
    std::string_view text;
    std::span<const FontRole> tags;
    ScanState state;
    TextEncoding encoding = TextEncoding::Windows1252;
};

class ScanSink {
public:
    virtual ~ScanSink() = default;
    virtual void beginFile(std::string_view file, LanguageId language) = 0;
    virtual void line(const ScannedLine& line) = 0;
};

/// Shows how sources split into code and comments: reads each file as the
/// print job does (in the encoding the settings choose), expands tabs and
/// runs the language's scanner.
class ScanJob {
public:
    ScanJob(const ProgramSettings& settings, MessageHost& messages, ScanSink& sink)
        : m_settings(settings), m_messages(messages), m_sink(sink) {}

    /// Scans one file with the given language, or the one its name selects.
    /// Returns false when the file could not be scanned to its end.
    bool scanFile(const std::string& path, std::optional<LanguageId> language);

private:
    const ProgramSettings& m_settings;
    MessageHost& m_messages;
    ScanSink& m_sink;
    std::array<char, kExpandedLineCapacity + 1> m_text{};
    std::array<FontRole, kExpandedLineCapacity> m_tags{};
    std::array<std::int16_t, kExpandedLineCapacity> m_widths{};
};

}  // namespace corvena
