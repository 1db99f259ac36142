/*
 * Scans one source file line by line for display. It opens the file, settles the language, then
 * reads each line in the encoding the settings choose, expands its tabs into the job's fixed
 * buffers and runs the language's scanner over it. The sink hears beginFile once, before any line
 * of that file, and then gets one ScannedLine per line. ScanState lives across the whole file, so
 * a comment left open on one line is still open when the next line is scanned.
 */
#include "core/engine/ScanJob.h"

#include "core/app/FileList.h"

#include "core/comments/LanguageSelection.h"
#include "core/engine/FileSource.h"
#include "core/engine/JobMessages.h"
#include "core/engine/LineReader.h"

namespace corvena {
namespace {

// Widths play no part in what a scan shows.
const CharWidthTable kUnitWidths = [] {
    // Every entry is 1, and this one table is passed for both width tables that LineMarker takes.
    CharWidthTable table;
    table.fill(1);
    return table;
}();

}  // namespace

bool ScanJob::scanFile(const std::string& path, std::optional<LanguageId> language) {
    const std::string_view displayName = displayNameOf(path);
    FileSource source;
    switch (source.open(path)) {
        case FileSource::OpenError::None:
            break;
        case FileSource::OpenError::Missing:
            m_messages.showMessage(messages::fileMissing(path));
            return false;
        default:
            m_messages.showMessage(messages::cannotOpen());
            return false;
    }

    // A language the caller names wins. Otherwise the display name selects one, with the
    // custom-extension settings taken into account.
    LanguageId id = language.value_or(
        languageForSource(false, displayName, 0, m_settings.CustomUse, m_settings.CustomExtension));
    // An unrecognised name is not an error: the user is told, and the file is scanned with the
    // Generic syntax.
    if (id == LanguageId::Unknown) {
        m_messages.showMessage(Message{"No comment syntax is known for " +
                                           std::string(displayName) + "; it is scanned as Generic.",
                                       std::string(kProgramCaption), MessageButtons::Ok, 0});
        id = LanguageId::Generic;
    }
    m_sink.beginFile(path, id);

    const ScanContext context{userDefinedComments(m_settings)};
    const CommentScanner scanner = scannerFor(id);
    ScanState state;
    LineReader reader(source, nullptr, m_settings.Encoding);
    SourceLine raw;
    std::uint64_t number = 0;
    while (true) {
        // End and Stopped both count as success. Only an overlong line or a read failure ends the
        // scan with false, after a message.
        switch (reader.next(raw)) {
            case LineReader::Status::Line:
                break;
            case LineReader::Status::End:
            case LineReader::Status::Stopped:
                return true;
            case LineReader::Status::LineTooLong:
                m_messages.showMessage(messages::lineTooLong(displayName));
                return false;
            case LineReader::Status::ReadError:
                m_messages.showMessage(messages::readFailed(displayName, source.lastError()));
                return false;
        }
        // Asked for after each line, so each ScannedLine carries the encoding the reader used for
        // that line.
        const TextEncoding encoding = reader.encoding();
        // m_text, m_tags and m_widths are reused for every line. The tags span handed to the sink
        // points into m_tags, so it is only good until the next line is read.
        const std::size_t length = expandTabs(raw.text, m_settings.TabStop, m_text, encoding);
        LineMarker marker(std::string_view(m_text.data(), length), m_tags.data(), m_widths.data(),
                          kUnitWidths, kUnitWidths, encoding);
        scanner(marker, state, context);
        // The pre-increment makes the first line number 1.
        m_sink.line(ScannedLine{path, ++number, marker.text(),
                                std::span<const FontRole>(m_tags.data(), length), state, encoding});
    }
}

}  // namespace corvena
