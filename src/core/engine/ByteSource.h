#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace corvena {

/// Where a source's bytes come from: a file or a private memory copy.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    /// Reads up to buffer.size() bytes at the current position. Returns the
    /// number read, or nullopt when the read failed. Fewer bytes than asked
    /// means the source has ended (the line reader takes it as the last chunk).
    virtual std::optional<std::size_t> read(std::span<char> buffer) = 0;

    /// Moves the read position to an absolute offset.
    virtual bool seek(std::uint64_t offset) = 0;
};

/// Reads a block of memory that outlives the source.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const char> bytes) : m_bytes(bytes) {}

    std::optional<std::size_t> read(std::span<char> buffer) override;
    bool seek(std::uint64_t offset) override;

private:
    std::span<const char> m_bytes;
    std::size_t m_position = 0;
};

}  // namespace corvena
