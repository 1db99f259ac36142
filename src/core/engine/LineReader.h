#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/engine/ByteSource.h"

namespace corvena {

/// Sees every byte of a chunk, as read, before any of its lines is handed
/// out; answers false to stop the source (the content warnings live here).
class ChunkInspector {
public:
    virtual ~ChunkInspector() = default;
    virtual bool inspect(std::span<const unsigned char> bytes) = 0;
};

/// One line of a source. The text ends before its terminator (or at a NUL
/// byte inside the line) and stays valid until the next call to next().
struct SourceLine {
    std::string_view text;
    std::uint16_t terminators = 0;  ///< CR and LF bytes that ended the line
    std::uint16_t consumed = 0;     ///< source bytes the line takes, terminators included
};

/// Cuts a source into lines the way the print job reads it: chunks of at
/// most 500 bytes, each cut after its last LF, a terminator appended to the
/// last chunk, form feeds printed as blanks. Holds fixed buffers only.
class LineReader {
public:
    static constexpr std::size_t kChunkSize = 500;

    enum class Status {
        Line,         ///< a line was produced
        End,          ///< the source has no more lines
        LineTooLong,  ///< a full chunk held no LF
        Stopped,      ///< the inspector asked to stop
        ReadError,    ///< the source could not be read
    };

    explicit LineReader(ByteSource& source, ChunkInspector* inspector = nullptr)
        : m_source(source), m_inspector(inspector) {}

    Status next(SourceLine& line);

    /// True once the chunk shorter than 500 bytes (the last one) has been read.
    bool lastChunkRead() const { return m_lastChunkRead; }

private:
    struct LineSlot {
        std::uint16_t start;
        std::uint16_t textLength;
        std::uint16_t terminators;
        std::uint16_t next;
    };

    Status readChunk();
    void cutLines(std::size_t length);

    ByteSource& m_source;
    ChunkInspector* m_inspector;
    std::array<char, kChunkSize + 2> m_chunk{};  // 2 spare bytes for an appended CR LF
    std::array<LineSlot, kChunkSize + 2> m_lines{};
    std::size_t m_lineCount = 0;
    std::size_t m_nextLine = 0;
    std::uint64_t m_chunkOffset = 0;
    bool m_lastChunkRead = false;
};

}  // namespace corvena
