/*
 * Buffers trace lines in memory and writes them to the stream once 64 KiB have gathered, on flush,
 * and when the sink is destroyed.
 */
#include "devices/trace/TraceSink.h"

namespace corvena {

void FileTraceSink::write(std::string_view line) {
    m_buffer.append(line);
    if (m_buffer.size() >= 64 * 1024) {
        flush();
    }
}

bool FileTraceSink::flush() {
    bool ok = true;
    if (!m_buffer.empty()) {
        ok = std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_out) == m_buffer.size();
        m_buffer.clear();
    }
    return std::fflush(m_out) == 0 && ok;
}

}  // namespace corvena
