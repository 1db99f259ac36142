// Cuts random bytes into lines and compares the result with the cutting
// rules written out the long way: every byte of the source is accounted for
// by exactly one line (its text, terminators and whatever a NUL hides), or
// the run stops at a full chunk without LF, at the inspector's No, or at a
// failed read. Both encodings: chunks of 500 bytes (Windows-1252) or of 500
// characters (UTF-8, every invalid byte a character, a byte-order mark
// passed over), the characters counted here by the well-formed sequences
// of the Unicode standard's table.
//
// The source behaves like a file: a read returns fewer bytes than asked only
// at the end of the source, which is what the reader relies on to find the
// last chunk (a source that returned short reads in the middle would break
// that contract, not the reader). Where the chunks fall is then up to the
// bytes themselves, through the LFs that cut them; the source checks that
// every read and seek is where the cutting rules put the next chunk.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/LineReader.h"
#include "fuzz/FuzzCheck.h"

namespace corvena::fuzz {
namespace {

constexpr std::size_t kChunk = LineReader::kChunkSize;
constexpr std::size_t kNever = SIZE_MAX;

// The length of the character at pos: a well-formed UTF-8 sequence, or one
// byte that begins none.
std::size_t characterLength(const std::string& bytes, std::size_t pos) {
    auto at = [&](std::size_t k) {
        return pos + k < bytes.size() ? static_cast<unsigned char>(bytes[pos + k]) : 0u;
    };
    auto in = [](unsigned value, unsigned low, unsigned high) {
        return value >= low && value <= high;
    };
    const unsigned lead = at(0);
    if (in(lead, 0xC2, 0xDF)) {
        return in(at(1), 0x80, 0xBF) ? 2 : 1;
    }
    unsigned low = 0x80;
    unsigned high = 0xBF;
    std::size_t length = 0;
    if (in(lead, 0xE0, 0xEF)) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (in(lead, 0xF0, 0xF4)) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 1;
    }
    if (!in(at(1), low, high)) {
        return 1;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (!in(at(k), 0x80, 0xBF)) {
            return 1;
        }
    }
    return length;
}

// The bytes of the first 500 characters from offset, and whether there are
// 500 (a full chunk).
std::size_t chunkBytes(const std::string& bytes, std::size_t offset, bool utf8, bool& full) {
    if (!utf8) {
        full = bytes.size() - offset >= kChunk;
        return std::min(kChunk, bytes.size() - offset);
    }
    std::size_t pos = offset;
    std::size_t characters = 0;
    while (pos < bytes.size() && characters < kChunk) {
        pos += characterLength(bytes, pos);
        ++characters;
    }
    full = characters == kChunk;
    return pos - offset;
}

struct Line {
    std::string text;
    unsigned terminators = 0;
    unsigned consumed = 0;
    friend bool operator==(const Line&, const Line&) = default;
};

struct Run {
    std::vector<Line> lines;
    LineReader::Status status = LineReader::Status::End;
    std::string inspected;  ///< every byte the inspector saw, in order
};

/// A file's bytes in memory; can fail one read of a chunk.
class FileLikeSource : public ByteSource {
public:
    FileLikeSource(const std::string& bytes, std::size_t failRead, EncodingSetting setting)
        : m_bytes(bytes), m_failRead(failRead), m_setting(setting) {}

    std::optional<std::size_t> read(std::span<char> buffer) override {
        FUZZ_REQUIRE(m_position <= m_bytes.size());
        // A chunk's first 500 bytes, and in UTF-8 maybe the room after them.
        const bool chunk = buffer.size() == kChunk;
        const bool rest = buffer.size() == LineReader::kUtf8ReadSize - kChunk;
        if (chunk || rest) {
            FUZZ_REQUIRE(!rest || (m_setting != EncodingSetting::Windows1252 &&
                                   m_position == m_chunkStart + kChunk));
            if (m_reads++ == m_failRead) {
                return std::nullopt;
            }
            if (chunk) {
                m_chunkStart = m_position;
            }
        } else {
            // Auto reads the rest of the source once, to choose its encoding.
            FUZZ_REQUIRE(m_setting == EncodingSetting::Auto && !m_readAhead);
            m_aheadFrom = m_chunkStart;
        }
        const std::size_t count = std::min(buffer.size(), m_bytes.size() - m_position);
        std::memcpy(buffer.data(), m_bytes.data() + m_position, count);
        m_position += count;
        return count;
    }

    bool seek(std::uint64_t offset) override {
        if (m_aheadFrom && offset == *m_aheadFrom) {
            // Back from reading ahead, to read the same chunk again.
            m_aheadFrom.reset();
            m_readAhead = true;
        } else if (offset == m_chunkStart && m_setting == EncodingSetting::Auto && !m_readAhead) {
            // To the chunk's start, to read ahead from there.
        } else if (offset == 3 && m_chunkStart == 0 && m_bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
            // Past a byte-order mark.
        } else {
            // Back to just after the last LF of the chunk just read.
            FUZZ_REQUIRE(offset > m_chunkStart &&
                         offset <= m_chunkStart + LineReader::kUtf8ReadSize);
            FUZZ_REQUIRE(m_bytes[offset - 1] == '\n');
        }
        m_position = offset;
        return true;
    }

private:
    const std::string& m_bytes;
    std::size_t m_failRead;
    EncodingSetting m_setting;
    std::size_t m_reads = 0;
    std::size_t m_position = 0;
    std::size_t m_chunkStart = 0;
    std::optional<std::size_t> m_aheadFrom;  // set while reading ahead
    bool m_readAhead = false;
};

/// Sees the chunks' bytes as read; answers No at one byte of the source.
class StoppingInspector : public ChunkInspector {
public:
    explicit StoppingInspector(std::size_t stopAt) : m_stopAt(stopAt) {}

    bool inspect(std::span<const unsigned char> bytes, TextEncoding) override {
        for (unsigned char b : bytes) {
            seen += static_cast<char>(b);
            if (seen.size() - 1 == m_stopAt) {
                return false;
            }
        }
        return true;
    }

    std::string seen;

private:
    std::size_t m_stopAt;
};

Run readAll(const std::string& bytes, std::size_t failRead, std::size_t stopAt,
            EncodingSetting setting, bool utf8, std::size_t start) {
    FileLikeSource source(bytes, failRead, setting);
    StoppingInspector inspector(stopAt);
    LineReader reader(source, &inspector, setting);
    Run run;
    SourceLine line;
    // A source of n bytes has at most n + 1 lines; more would mean a stall.
    while ((run.status = reader.next(line)) == LineReader::Status::Line) {
        run.lines.push_back({std::string(line.text), line.terminators, line.consumed});
        FUZZ_REQUIRE(run.lines.size() <= bytes.size() + 1);
    }
    // Once finished, the reader stays finished.
    if (run.status == LineReader::Status::End) {
        FUZZ_REQUIRE(reader.next(line) == LineReader::Status::End);
        // It read the source as the whole source says.
        FUZZ_REQUIRE(reader.encoding() == (utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1252));
        FUZZ_REQUIRE(reader.skipped() == start);
    }
    run.inspected = std::move(inspector.seen);
    return run;
}

// The rules the long way: chunks of 500 characters, each full one cut after
// its last LF, the last one given a line end; then position by position, a
// line ends at an LF, or before the first other byte after a CR. A line's
// text is its bytes up to the first CR, LF or NUL, form feeds printed as
// blanks.
Run reference(const std::string& bytes, std::size_t failRead, std::size_t stopAt, bool utf8,
              std::size_t start) {
    Run run;
    std::size_t offset = start;
    // Reads of a chunk: its first 500 bytes, and in UTF-8 the room after
    // them when those are all there and hold a byte above 127.
    auto readsAt = [&](std::size_t at) -> std::size_t {
        const bool more = utf8 && bytes.size() - at >= kChunk &&
                          std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                      bytes.begin() + static_cast<std::ptrdiff_t>(at + kChunk),
                                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        return more ? 2 : 1;
    };
    // Passing over a byte-order mark reads the first chunk a second time.
    std::size_t readNumber = start > 0 ? readsAt(0) : 0;
    if (failRead < readNumber) {
        run.status = LineReader::Status::ReadError;
        return run;
    }
    for (;;) {
        readNumber += readsAt(offset);
        if (failRead < readNumber) {
            run.status = LineReader::Status::ReadError;
            return run;
        }
        bool full = false;
        std::string chunk = bytes.substr(offset, chunkBytes(bytes, offset, utf8, full));
        const bool last = !full;
        if (last && chunk.empty()) {
            return run;
        }
        if (!last) {
            const std::size_t lf = chunk.rfind('\n');
            if (lf == std::string::npos) {
                run.status = LineReader::Status::LineTooLong;
                return run;
            }
            chunk.resize(lf + 1);
            offset += chunk.size();
        }
        for (char b : chunk) {
            run.inspected += b;
            if (run.inspected.size() - 1 == stopAt) {
                run.status = LineReader::Status::Stopped;
                return run;
            }
        }
        if (last) {
            if (chunk.back() == 26) {
                chunk.back() = '\r';
                chunk += '\n';
            } else if (chunk.back() != '\n') {
                chunk += "\r\n";
            }
        }

        std::size_t s = 0;
        unsigned t = 0;
        bool crSeen = false;
        auto endLine = [&](std::size_t next) {
            std::string text = chunk.substr(s, next - s);
            text.resize(std::min(text.size(), text.find_first_of(std::string("\r\n\0", 3))));
            std::replace(text.begin(), text.end(), '\f', ' ');
            run.lines.push_back({text, t, static_cast<unsigned>(next - s)});
            t = 0;
            s = next;
        };
        for (std::size_t i = 0; i < chunk.size(); ++i) {
            if (chunk[i] == '\n') {
                ++t;
                crSeen = false;
                endLine(i + 1);
            } else if (chunk[i] == '\r') {
                ++t;
                crSeen = true;
            } else if (crSeen) {
                crSeen = false;
                endLine(i);
            }
        }
        // Every chunk ends with an LF by now, so no line is left open.
        FUZZ_REQUIRE(s == chunk.size());
        if (last) {
            return run;
        }
    }
}

}  // namespace
}  // namespace corvena::fuzz

// The input: the source from its first bytes; from its last bytes, whether
// and where a read fails and the inspector says No.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace corvena;
    using namespace corvena::fuzz;
    FuzzedDataProvider input(data, size);
    const std::size_t failChunk =
        input.ConsumeIntegralInRange(0, 7) == 0 ? input.ConsumeIntegralInRange(0, 8) : kNever;
    const std::size_t stopAt =
        input.ConsumeIntegralInRange(0, 7) == 0 ? input.ConsumeIntegral<std::uint16_t>() : kNever;
    const auto setting = static_cast<EncodingSetting>(input.ConsumeIntegralInRange(0, 2));
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    // Auto reads a source as UTF-8 when all of it is and some byte is above
    // 127, which the whole source tells: the reader finds it out on the way.
    bool wellFormed = true;
    bool beyondAscii = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = characterLength(bytes, pos);
        const auto lead = static_cast<unsigned char>(bytes[pos]);
        beyondAscii = beyondAscii || lead >= 0x80;
        wellFormed = wellFormed && (lead < 0x80 || length > 1);
        pos += length;
    }
    const bool utf8 = setting == EncodingSetting::Utf8 ||
                      (setting == EncodingSetting::Auto && wellFormed && beyondAscii);
    // A UTF-8 source passes over its byte-order mark.
    const std::size_t start = utf8 && bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    // Reading ahead adds reads of its own: only the fixed settings fail one.
    const std::size_t failRead = setting == EncodingSetting::Auto ? kNever : failChunk;

    const Run run = readAll(bytes, failRead, stopAt, setting, utf8, start);
    const Run expected = reference(bytes, failRead, stopAt, utf8, start);
    FUZZ_REQUIRE(run.status == expected.status);
    FUZZ_REQUIRE(run.lines == expected.lines);
    FUZZ_REQUIRE(run.inspected == expected.inspected);

    std::uint64_t consumed = 0;
    for (const Line& line : run.lines) {
        FUZZ_REQUIRE(line.text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
        FUZZ_REQUIRE(line.terminators >= 1);
        FUZZ_REQUIRE(line.consumed >= line.text.size() + line.terminators);
        consumed += line.consumed;
    }
    // The inspector sees every byte once, in order, as read.
    FUZZ_REQUIRE(bytes.compare(start, run.inspected.size(), run.inspected) == 0);

    if (run.status == LineReader::Status::End) {
        // Every byte in exactly one line, plus the line end given to the last
        // one: none after an LF, an LF after a final Ctrl+Z, else CR LF.
        std::uint64_t appended = 0;
        if (bytes.size() > start && bytes.back() != '\n') {
            appended = bytes.back() == 26 ? 1 : 2;
        }
        FUZZ_REQUIRE(consumed == bytes.size() - start + appended);
        FUZZ_REQUIRE(run.inspected == bytes.substr(start));
    } else if (run.status == LineReader::Status::LineTooLong) {
        // The lines stop at a full chunk without LF.
        bool full = false;
        const std::size_t next = start + consumed;
        const std::size_t chunk = chunkBytes(bytes, next, utf8, full);
        FUZZ_REQUIRE(full);
        FUZZ_REQUIRE(bytes.find('\n', next) >= next + chunk);
    }
    if (utf8) {
        // No chunk cuts a character: every line starts where one starts.
        std::size_t at = start;
        std::size_t lineStart = start;
        for (const Line& line : run.lines) {
            while (at < lineStart) {
                at += characterLength(bytes, at);
            }
            FUZZ_REQUIRE(at == lineStart || lineStart >= bytes.size());
            lineStart += line.consumed;
        }
    }
    return 0;
}
