#pragma once

#include <array>
#include <string>

#include "core/engine/ByteSource.h"

namespace corvena {

/// A source file read through a large buffer, so that the job's 500-byte
/// reads and its seeks back to the last line end cost no system call each.
class FileSource final : public ByteSource {
public:
    enum class OpenError { None, Missing, NotRegular, NoAccess, Other };

    FileSource() = default;
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    /// Opens a regular file for reading. Directories, FIFOs and devices are
    /// refused without blocking.
    OpenError open(const std::string& path);
    bool isOpen() const { return m_fd >= 0; }
    void close();

    /// Length of the file now, or nullopt when it cannot be told.
    std::optional<std::uint64_t> size() const;
    /// Last modification time (seconds since the epoch), or nullopt.
    std::optional<std::int64_t> modificationTime() const;
    /// The reason of the last failure, as the system words it.
    const std::string& lastError() const { return m_error; }

    std::optional<std::size_t> read(std::span<char> buffer) override;
    bool seek(std::uint64_t offset) override;

private:
    static constexpr std::size_t kBufferSize = 64 * 1024;

    int m_fd = -1;
    std::array<char, kBufferSize> m_buffer{};
    std::uint64_t m_bufferOffset = 0;  // file offset of m_buffer[0]
    std::size_t m_bufferLength = 0;
    std::uint64_t m_position = 0;
    std::string m_error;
};

}  // namespace corvena
