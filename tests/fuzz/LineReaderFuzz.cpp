// Cuts random bytes into lines and compares the result with the cutting
// rules written out the long way: every byte of the source is accounted for
// by exactly one line (its text, terminators and whatever a NUL hides), or
// the run stops at a 500-byte chunk without LF, at the inspector's No, or at
// a failed read.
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

/// A file's bytes in memory; can fail one read.
class FileLikeSource : public ByteSource {
public:
    FileLikeSource(const std::string& bytes, std::size_t failRead)
        : m_bytes(bytes), m_failRead(failRead) {}

    std::optional<std::size_t> read(std::span<char> buffer) override {
        FUZZ_REQUIRE(buffer.size() == kChunk);
        FUZZ_REQUIRE(m_position <= m_bytes.size());
        if (m_reads++ == m_failRead) {
            return std::nullopt;
        }
        m_lastRead = m_position;
        const std::size_t count = std::min(buffer.size(), m_bytes.size() - m_position);
        std::memcpy(buffer.data(), m_bytes.data() + m_position, count);
        m_position += count;
        return count;
    }

    bool seek(std::uint64_t offset) override {
        // Back to just after the last LF of the chunk just read.
        FUZZ_REQUIRE(offset > m_lastRead && offset <= m_lastRead + kChunk);
        FUZZ_REQUIRE(m_bytes[offset - 1] == '\n');
        m_position = offset;
        return true;
    }

private:
    const std::string& m_bytes;
    std::size_t m_failRead;
    std::size_t m_reads = 0;
    std::size_t m_position = 0;
    std::size_t m_lastRead = 0;
};

/// Sees the chunks' bytes as read; answers No at one byte of the source.
class StoppingInspector : public ChunkInspector {
public:
    explicit StoppingInspector(std::size_t stopAt) : m_stopAt(stopAt) {}

    bool inspect(std::span<const unsigned char> bytes) override {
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

Run readAll(const std::string& bytes, std::size_t failRead, std::size_t stopAt) {
    FileLikeSource source(bytes, failRead);
    StoppingInspector inspector(stopAt);
    LineReader reader(source, &inspector);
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
    }
    run.inspected = std::move(inspector.seen);
    return run;
}

// The rules the long way: chunks of 500 bytes, each full one cut after its
// last LF, the last one given a line end; then position by position, a line
// ends at an LF, or before the first other byte after a CR. A line's text is
// its bytes up to the first CR, LF or NUL, form feeds printed as blanks.
Run reference(const std::string& bytes, std::size_t failRead, std::size_t stopAt) {
    Run run;
    std::size_t offset = 0;
    for (std::size_t readNumber = 0;; ++readNumber) {
        if (readNumber == failRead) {
            run.status = LineReader::Status::ReadError;
            return run;
        }
        std::string chunk = bytes.substr(offset, kChunk);
        const bool last = chunk.size() < kChunk;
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
    const std::size_t failRead =
        input.ConsumeIntegralInRange(0, 7) == 0 ? input.ConsumeIntegralInRange(0, 8) : kNever;
    const std::size_t stopAt =
        input.ConsumeIntegralInRange(0, 7) == 0 ? input.ConsumeIntegral<std::uint16_t>() : kNever;
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    const Run run = readAll(bytes, failRead, stopAt);
    const Run expected = reference(bytes, failRead, stopAt);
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
    FUZZ_REQUIRE(bytes.compare(0, run.inspected.size(), run.inspected) == 0);

    if (run.status == LineReader::Status::End) {
        // Every byte in exactly one line, plus the line end given to the last
        // one: none after an LF, an LF after a final Ctrl+Z, else CR LF.
        std::uint64_t appended = 0;
        if (!bytes.empty() && bytes.back() != '\n') {
            appended = bytes.back() == 26 ? 1 : 2;
        }
        FUZZ_REQUIRE(consumed == bytes.size() + appended);
        FUZZ_REQUIRE(run.inspected == bytes);
    } else if (run.status == LineReader::Status::LineTooLong) {
        // The lines stop at a full chunk without LF.
        FUZZ_REQUIRE(consumed + kChunk <= bytes.size());
        FUZZ_REQUIRE(bytes.find('\n', consumed) >= consumed + kChunk);
    }
    return 0;
}
