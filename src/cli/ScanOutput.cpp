/*
 * Turns scanned lines into stdout text through OutputBuffer, whose string both sinks append to
 * before calling flushIfLarge. Tags are per byte, so in UTF-8 lines characterLength steps over
 * whole sequences, while Windows-1252 lines take one tag per byte. The JSON sink writes one object
 * per line; the text sink groups runs of equal tag and wraps comment runs in bold escape codes.
 */
#include "cli/ScanOutput.h"

#include <cerrno>

#include "core/base/TextEncoding.h"

namespace corvena::cli {
namespace {

// SGR 22 returns to normal intensity, ending bold without resetting other attributes.
constexpr std::string_view kBoldOn = "\x1b[1m";
constexpr std::string_view kBoldOff = "\x1b[22m";

// The length of the character at pos: in a UTF-8 line its sequence, whose
// tag is that of its first byte.
std::size_t characterLength(const ScannedLine& line, std::size_t pos) {
    if (line.encoding == TextEncoding::Windows1252 ||
        static_cast<unsigned char>(line.text[pos]) < 0x80) {
        return 1;
    }
    return nextUtf8Character(line.text.substr(pos)).length;
}

void appendForTerminal(std::string& out, std::string_view text, TextEncoding encoding) {
    if (encoding == TextEncoding::Utf8) {
        appendUtf8ForTerminal(out, text);
    } else {
        appendWindows1252ForTerminal(out, text);
    }
}

}  // namespace

// After the first failure nothing more is written, but the buffer is still cleared so it cannot
// grow; errno is cleared first, with EIO reported when the write failed without setting it.
bool OutputBuffer::flush() {
    if (m_error == 0) {
        errno = 0;
        const std::size_t written = std::fwrite(m_text.data(), 1, m_text.size(), m_out);
        if (written != m_text.size() || std::fflush(m_out) != 0) {
            m_error = errno != 0 ? errno : EIO;
        }
    }
    m_text.clear();
    return m_error == 0;
}

void JsonScanSink::line(const ScannedLine& line) {
    std::string& out = m_out.text();
    out += "{\"file\":";
    appendJsonUtf8(out, line.file);
    out += ",\"line\":";
    out += std::to_string(line.number);
    out += ",\"text\":";
    appendJsonText(out, line.text, line.encoding);
    out += ",\"tags\":\"";
    // One letter per character: every byte's tag in Windows-1252, only each sequence's first byte
    // in UTF-8.
    if (line.encoding == TextEncoding::Windows1252) {
        for (const FontRole tag : line.tags) {
            out += tag == FontRole::Normal ? 'N' : 'C';
        }
    } else {
        for (std::size_t pos = 0; pos < line.text.size(); pos += characterLength(line, pos)) {
            out += line.tags[pos] == FontRole::Normal ? 'N' : 'C';
        }
    }
    out += "\",\"depth\":";
    out += std::to_string(line.state.depth);
    out += ",\"delimiter\":";
    out += std::to_string(static_cast<unsigned>(line.state.delimiter));
    out += "}\n";
    m_out.flushIfLarge();
}

void TextScanSink::beginFile(std::string_view file, LanguageId language) {
    if (!m_headings) {
        return;
    }
    std::string& out = m_out.text();
    if (!m_first) {
        out += '\n';
    }
    m_first = false;
    out += "==> ";
    appendFileNameForTerminal(out, file);
    out += " (";
    out += languageName(language);
    out += ") <==\n";
}

void TextScanSink::line(const ScannedLine& line) {
    std::string& out = m_out.text();
    std::size_t runStart = 0;
    // A run ends where a character's tag differs from the run's first or at the line's end; e.g.
    // "a=//" tagged NNCC emits "a=" plain, then "//" bold.
    for (std::size_t i = 0; i < line.text.size();) {
        i += characterLength(line, i);
        if (i < line.text.size() && line.tags[i] == line.tags[runStart]) {
            continue;
        }
        const bool comment = line.tags[runStart] != FontRole::Normal;
        if (m_bold && comment) {
            out += kBoldOn;
        }
        appendForTerminal(out, line.text.substr(runStart, i - runStart), line.encoding);
        if (m_bold && comment) {
            out += kBoldOff;
        }
        runStart = i;
    }
    out += '\n';
    m_out.flushIfLarge();
}

}  // namespace corvena::cli
