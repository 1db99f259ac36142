/*
 * Reads a borrowed span of memory from a position that never passes the span's end.
 */
#include "core/engine/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace corvena {

std::optional<std::size_t> MemorySource::read(std::span<char> buffer) {
    // At the end count is 0, which tells the caller the source has ended rather than that the read
    // failed.
    const std::size_t count = std::min(buffer.size(), m_bytes.size() - m_position);
    if (count > 0) {
        std::memcpy(buffer.data(), m_bytes.data() + m_position, count);
    }
    m_position += count;
    return count;
}

bool MemorySource::seek(std::uint64_t offset) {
    // An offset past the end leaves the position at the end and answers false.
    m_position = static_cast<std::size_t>(std::min<std::uint64_t>(offset, m_bytes.size()));
    return offset <= m_bytes.size();
}

}  // namespace corvena
