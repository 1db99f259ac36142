#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/base/TextEncoding.h"
#include "core/engine/ByteSource.h"

namespace corvena {

/// Sees every byte of a chunk, as read, before any of its lines is handed
/// out, and how the chunk's bytes are read; answers false to stop the source
/// (the content warnings live here).
class ChunkInspector {
public:
    virtual ~ChunkInspector() = default;
    virtual bool inspect(std::span<const unsigned char> bytes, TextEncoding encoding) = 0;
};

/// One line of a source. The text ends before its terminator (or at a NUL
/// byte inside the line) and stays valid until the next call to next().
struct SourceLine {
    std::string_view text;
    std::uint16_t terminators = 0;  ///< CR and LF bytes that ended the line
    std::uint16_t consumed = 0;     ///< source bytes the line takes, terminators included
};

/// Cuts a source into lines the way the print job reads it: chunks of at
/// most 500 characters, each cut after its last LF, a terminator appended to
/// the last chunk, form feeds printed as blanks. Holds fixed buffers only.
///
/// A Windows-1252 source is read in chunks of 500 bytes. A UTF-8 source is
/// read 500 bytes at a time and, when those hold a byte above 127, up to
/// 2000 (room for 500 characters of up to 4 bytes); its chunk is the first
/// 500 characters, cut after their last LF, so no sequence is ever cut
/// between chunks. Either way a chunk is the last when
/// fewer than 500 characters are left, and a full one without LF holds a
/// line that is too long. A UTF-8 source passes over a byte-order mark at
/// its start.
///
/// Under the Auto setting a source is read as Windows-1252 until a chunk
/// holds a byte above 127; the rest of the source from that chunk is then
/// read once to its end, and when it is all valid UTF-8 the source is UTF-8
/// from that chunk on. Every line before it was ASCII, which both encodings
/// read alike, so the source reads as if it had been known to be UTF-8 (or
/// not) from its start, and an ASCII source is read only once.
class LineReader {
public:
    static constexpr std::size_t kChunkSize = 500;
    /// The most bytes a UTF-8 chunk is read in: 500 characters of 4 bytes.
    static constexpr std::size_t kUtf8ReadSize = 4 * kChunkSize;

    enum class Status {
        Line,         ///< a line was produced
        End,          ///< the source has no more lines
        LineTooLong,  ///< a full chunk held no LF
        Stopped,      ///< the inspector asked to stop
        ReadError,    ///< the source could not be read
    };

    /// The source stands at its first byte.
    explicit LineReader(ByteSource& source, ChunkInspector* inspector = nullptr,
                        EncodingSetting setting = EncodingSetting::Windows1252)
        : m_source(source),
          m_inspector(inspector),
          m_encoding(setting == EncodingSetting::Utf8 ? TextEncoding::Utf8
                                                      : TextEncoding::Windows1252),
          m_undecided(setting == EncodingSetting::Auto) {}

    Status next(SourceLine& line);

    /// How the lines handed out so far read: under Auto Windows-1252 until
    /// the first line of the first chunk that holds a byte above 127.
    TextEncoding encoding() const { return m_encoding; }
    /// The bytes of a byte-order mark passed over at the start; 0 for none.
    std::size_t skipped() const { return m_skipped; }
    /// True once the chunk shorter than 500 characters (the last one) has been read.
    bool lastChunkRead() const { return m_lastChunkRead; }

private:
    struct LineSlot {
        std::uint16_t start;
        std::uint16_t textLength;
        std::uint16_t terminators;
        std::uint16_t next;
    };

    Status readChunk();
    /// Reads the next chunk's bytes from m_chunkOffset into m_chunk.
    Status readBytes(std::size_t& got);
    /// Under Auto: reads the source from m_chunkOffset to its end and sets the
    /// encoding; the source then stands at m_chunkOffset again.
    Status decideEncoding();
    /// The bytes of the chunk's lines and whether the source goes on after
    /// them (a full chunk); none when a full chunk holds no LF.
    std::optional<std::size_t> cutChunk(std::size_t got, bool& full) const;
    void cutLines(std::size_t length);

    ByteSource& m_source;
    ChunkInspector* m_inspector;
    TextEncoding m_encoding;
    bool m_undecided;  // Auto, and no byte above 127 seen yet
    bool m_firstChunk = true;
    std::size_t m_skipped = 0;
    std::array<char, kUtf8ReadSize + 2> m_chunk{};  // 2 spare bytes for an appended CR LF
    // A chunk holds at most 500 characters and 2 appended: at most as many lines.
    std::array<LineSlot, kChunkSize + 2> m_lines{};
    std::size_t m_lineCount = 0;
    std::size_t m_nextLine = 0;
    std::uint64_t m_chunkOffset = 0;
    bool m_lastChunkRead = false;
};

}  // namespace corvena
