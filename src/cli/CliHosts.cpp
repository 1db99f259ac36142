/*
 * Keeps one progress line per source on a terminal, redrawn in place with a carriage return. begin
 * resets the line and shows 0%, setPercent redraws only on a change, and end or breakLine closes
 * the line with a newline.
 */
#include "cli/CliHosts.h"

#include "core/base/TextEncoding.h"

namespace corvena::cli {

void ConsoleProgress::begin(std::string_view displayName) {
    m_name.clear();
    appendFileNameForTerminal(m_name, displayName);
    // A value no real percentage equals, so the setPercent(0) that follows always draws.
    m_shown = ~0u;
    setPercent(0);
}

void ConsoleProgress::setPercent(unsigned percent) {
    // An unchanged percentage is skipped only while its line is still open. After breakLine, the
    // same percentage is drawn again on a fresh line.
    if (!m_show || (percent == m_shown && m_lineOpen)) {
        return;
    }
    m_shown = percent;
    m_lineOpen = true;
    std::fprintf(m_out, "\r%s: %u%%", m_name.c_str(), percent);
    std::fflush(m_out);
}

void ConsoleProgress::end() {
    breakLine();
}

void ConsoleProgress::breakLine() {
    if (m_lineOpen) {
        std::fputc('\n', m_out);
        std::fflush(m_out);
        m_lineOpen = false;
    }
}

}  // namespace corvena::cli
