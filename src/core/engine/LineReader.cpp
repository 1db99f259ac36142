/*
 * Turns a byte source into lines through one reused buffer. next() hands out the slots of the
 * current chunk and calls readChunk() when they run out. readChunk() reads the bytes, settles an
 * Auto encoding at the first non-ASCII chunk, skips a UTF-8 byte-order mark, cuts after the last
 * LF and seeks the source to that point. It then shows the bytes to the inspector, ends the last
 * chunk with a line end and records the lines. Each chunk overwrites the buffer the previous lines
 * point into.
 */
#include "core/engine/LineReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "core/engine/SourceReading.h"

namespace corvena {
namespace {

constexpr char kLf = '\n';
constexpr char kCr = '\r';
constexpr char kCtrlZ = 26;
constexpr char kFormFeed = 12;

// The bytes the cutting looks at: line ends, form feeds and NULs.
constexpr std::array<bool, 256> kLineByte = [] {
    std::array<bool, 256> table{};
    table['\n'] = table['\r'] = table[12] = table[0] = true;
    return table;
}();

}  // namespace

LineReader::Status LineReader::next(SourceLine& line) {
    // A loop, because a read can yield no lines: an empty last read sets m_lastChunkRead, and the
    // next pass returns End.
    while (m_nextLine == m_lineCount) {
        if (m_lastChunkRead) {
            return Status::End;
        }
        Status status = readChunk();
        if (status != Status::Line) {
            return status;
        }
    }
    const LineSlot& slot = m_lines[m_nextLine++];
    line.text = std::string_view(m_chunk.data() + slot.start, slot.textLength);
    line.terminators = slot.terminators;
    line.consumed = static_cast<std::uint16_t>(slot.next - slot.start);
    return Status::Line;
}

std::optional<std::size_t> LineReader::cutChunk(std::size_t got, bool& full) const {
    std::size_t limit = got;  // the bytes of the chunk's first 500 characters
    // For UTF-8, limit is the byte length of the first 500 characters, so a cut never falls past
    // them even when up to 2000 bytes were read.
    if (m_encoding == TextEncoding::Utf8) {
        std::size_t characters = 0;
        limit = utf8PrefixLength(std::string_view(m_chunk.data(), got), kChunkSize, &characters);
        full = characters == kChunkSize;
    } else {
        full = got == kChunkSize;
    }
    if (!full) {
        return got;
    }
    // Keep the chunk up to its last LF; the next chunk starts after it.
    const void* lastLf = ::memrchr(m_chunk.data(), kLf, limit);
    if (lastLf == nullptr) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(static_cast<const char*>(lastLf) - m_chunk.data()) + 1;
}

LineReader::Status LineReader::readBytes(std::size_t& got) {
    const std::optional<std::size_t> read =
        m_source.read(std::span<char>(m_chunk.data(), kChunkSize));
    if (!read) {
        return Status::ReadError;
    }
    got = *read;
    // 500 bytes hold 500 characters unless some take several bytes: only
    // then does a UTF-8 chunk need the rest of its room.
    if (m_encoding == TextEncoding::Utf8 && got == kChunkSize &&
        hasNonAscii(std::string_view(m_chunk.data(), got))) {
        const std::optional<std::size_t> more =
            m_source.read(std::span<char>(m_chunk.data() + kChunkSize, kUtf8ReadSize - kChunkSize));
        if (!more) {
            return Status::ReadError;
        }
        got += *more;
    }
    return Status::Line;
}

LineReader::Status LineReader::decideEncoding() {
    // Cleared first, so the rest of the source is scanned at most once, even when the scan fails.
    m_undecided = false;
    // readBytes() has moved the source past the chunk, and the scan moves it to the end. Both
    // seeks put it back at the chunk's start.
    if (!m_source.seek(m_chunkOffset)) {
        return Status::ReadError;
    }
    const std::optional<bool> utf8 = remainderIsUtf8(m_source);
    if (!utf8 || !m_source.seek(m_chunkOffset)) {
        return Status::ReadError;
    }
    if (*utf8) {
        m_encoding = TextEncoding::Utf8;
    }
    return Status::Line;
}

LineReader::Status LineReader::readChunk() {
    m_lineCount = 0;
    m_nextLine = 0;
    std::size_t got = 0;
    if (Status status = readBytes(got); status != Status::Line) {
        return status;
    }
    if (m_undecided && hasNonAscii(std::string_view(m_chunk.data(), got))) {
        if (Status status = decideEncoding(); status != Status::Line) {
            return status;
        }
        // Read again, because a chunk that is now UTF-8 may take up to 2000 bytes.
        if (Status status = readBytes(got); status != Status::Line) {
            return status;
        }
    }
    // Only the first chunk is checked. Under Auto it is checked once its encoding is settled,
    // since the exchange runs after decideEncoding().
    if (std::exchange(m_firstChunk, false) && m_encoding == TextEncoding::Utf8 &&
        std::string_view(m_chunk.data(), got).starts_with(kUtf8ByteOrderMark)) {
        m_skipped = kUtf8ByteOrderMark.size();
        m_chunkOffset = m_skipped;
        if (!m_source.seek(m_chunkOffset)) {
            return Status::ReadError;
        }
        if (Status status = readBytes(got); status != Status::Line) {
            return status;
        }
    }
    bool full = false;
    const std::optional<std::size_t> cut = cutChunk(got, full);
    if (!cut) {
        return Status::LineTooLong;
    }
    std::size_t n = *cut;
    if (!full) {
        m_lastChunkRead = true;
        // An empty final read adds nothing: the source ended right after a line end.
        if (n == 0) {
            return Status::Line;
        }
    } else {
        // The source read past the cut, so it is moved back to the first byte after the chunk's
        // last LF.
        m_chunkOffset += n;
        if (!m_source.seek(m_chunkOffset)) {
            return Status::ReadError;
        }
    }
    // The inspector sees the chunk's n bytes before any terminator is appended or any line end is
    // overwritten.
    if (m_inspector != nullptr &&
        !m_inspector->inspect(std::span<const unsigned char>(
                                  reinterpret_cast<const unsigned char*>(m_chunk.data()), n),
                              m_encoding)) {
        return Status::Stopped;
    }
    if (m_lastChunkRead) {
        // A Ctrl-Z ending the source becomes CR LF. A final line without LF gets CR LF appended,
        // held by the two spare bytes of m_chunk.
        if (m_chunk[n - 1] == kCtrlZ) {
            m_chunk[n - 1] = kCr;
            m_chunk[n++] = kLf;
        } else if (m_chunk[n - 1] != kLf) {
            m_chunk[n++] = kCr;
            m_chunk[n++] = kLf;
        }
    }
    cutLines(n);
    return Status::Line;
}

void LineReader::cutLines(std::size_t length) {
    char* chunk = m_chunk.data();
    if (std::memchr(chunk, kCr, length) == nullptr &&
        std::memchr(chunk, kFormFeed, length) == nullptr &&
        std::memchr(chunk, '\0', length) == nullptr) {
        // Only LF line ends, the usual case: every chunk ends with one.
        for (std::size_t start = 0; start < length;) {
            const auto* lf = static_cast<char*>(std::memchr(chunk + start, kLf, length - start));
            const std::size_t end = lf != nullptr ? static_cast<std::size_t>(lf - chunk) : length;
            if (lf != nullptr) {
                chunk[end] = '\0';
            }
            const std::size_t next = lf != nullptr ? end + 1 : length;
            m_lines[m_lineCount++] =
                LineSlot{static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end - start),
                         static_cast<std::uint16_t>(lf != nullptr ? 1 : 0),
                         static_cast<std::uint16_t>(next)};
            start = next;
        }
        return;
    }
    // CR LF ends one line with two terminators, and consecutive CRs also join one line: "a\r\rb"
    // gives "a" with 2 terminators, then "b". A NUL ends the text but not the line, and a form
    // feed becomes a blank within the text.
    std::uint16_t terminators = 0;
    bool crSeen = false;
    std::size_t start = 0;
    std::size_t textEnd = length;  // the line's first terminator or NUL; length: none yet
    auto addLine = [&](std::size_t next) {
        const std::size_t end = std::min(textEnd, next);
        m_lines[m_lineCount++] =
            LineSlot{static_cast<std::uint16_t>(start), static_cast<std::uint16_t>(end - start),
                     terminators, static_cast<std::uint16_t>(next)};
        terminators = 0;
        start = next;
        textEnd = length;
    };
    std::size_t i = 0;
    while (i < length) {
        const char byte = m_chunk[i];
        if (crSeen && byte != kLf && byte != kCr) {
            // The line before ended with CR alone.
            crSeen = false;
            addLine(i);
        }
        if (byte == kLf || byte == kCr || byte == '\0') {
            textEnd = std::min(textEnd, i);
        }
        if (byte == kLf) {
            m_chunk[i] = '\0';
            ++terminators;
            crSeen = false;
            addLine(i + 1);
        } else if (byte == kCr) {
            m_chunk[i] = '\0';
            ++terminators;
            crSeen = true;
        } else if (byte == kFormFeed) {
            m_chunk[i] = ' ';
        }
        ++i;
        // After a CR the next byte decides whether the line ends, so it is examined on its own.
        if (!crSeen) {
            // Most bytes are plain text.
            while (i < length && !kLineByte[static_cast<unsigned char>(m_chunk[i])]) {
                ++i;
            }
        }
    }
    // Bytes after the last terminator form a line with none.
    if (start < length) {
        addLine(length);
    }
}

}  // namespace corvena
