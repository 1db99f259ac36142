#include "cli/ScanOutput.h"

#include <cerrno>

#include "core/base/TextEncoding.h"

namespace corvena::cli {
namespace {

constexpr std::string_view kBoldOn = "\x1b[1m";
constexpr std::string_view kBoldOff = "\x1b[22m";

}  // namespace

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
    appendJsonBytes(out, line.text);
    out += ",\"tags\":\"";
    for (FontRole tag : line.tags) {
        out += tag == FontRole::Normal ? 'N' : 'C';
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
    for (std::size_t i = 1; i <= line.text.size(); ++i) {
        if (i < line.text.size() && line.tags[i] == line.tags[runStart]) {
            continue;
        }
        const bool comment = line.tags[runStart] != FontRole::Normal;
        if (m_bold && comment) {
            out += kBoldOn;
        }
        appendWindows1252ForTerminal(out, line.text.substr(runStart, i - runStart));
        if (m_bold && comment) {
            out += kBoldOff;
        }
        runStart = i;
    }
    out += '\n';
    m_out.flushIfLarge();
}

}  // namespace corvena::cli
