/*
 * Reads a regular file through a POSIX descriptor at a position the source tracks itself, using
 * pread so the kernel file offset is never used. open accepts only regular files, sorts failures
 * into kinds and keeps the system's message. read serves small requests from an internal buffer
 * refilled at the position and lets large ones bypass it. seek only moves the position.
 */
#include "core/engine/FileSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace corvena {

FileSource::~FileSource() {
    close();
}

FileSource::OpenError FileSource::open(const std::string& path) {
    // Reopening drops the previous descriptor first.
    close();
    // O_NONBLOCK: opening a FIFO must not wait for a writer.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        const int err = errno;
        m_error = std::strerror(err);
        // A missing path and a non-directory along the way both count as missing.
        if (err == ENOENT || err == ENOTDIR) {
            return OpenError::Missing;
        }
        return err == EACCES || err == EPERM ? OpenError::NoAccess : OpenError::Other;
    }
    struct stat info {};
    // A failed fstat leaves info zeroed, so it is reported as not a regular file.
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        m_error = S_ISDIR(info.st_mode) ? "Is a directory" : "Not a regular file";
        close();
        return OpenError::NotRegular;
    }
    // Regular files never block; plain blocking reads from here on.
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0) {
        ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    // The buffer of a previous file must not answer reads of this one.
    m_bufferOffset = 0;
    m_bufferLength = 0;
    m_position = 0;
    return OpenError::None;
}

void FileSource::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

// Asked of the descriptor each time, so a file that grew meanwhile reports its new size.
std::optional<std::uint64_t> FileSource::size() const {
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::int64_t> FileSource::modificationTime() const {
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(info.st_mtime);
}

std::optional<std::size_t> FileSource::read(std::span<char> buffer) {
    if (m_fd < 0) {
        return std::nullopt;
    }
    std::size_t copied = 0;
    while (copied < buffer.size()) {
        // The buffer is matched by offset, so it stays usable across seeks.
        const bool inBuffer =
            m_position >= m_bufferOffset && m_position < m_bufferOffset + m_bufferLength;
        if (!inBuffer && buffer.size() - copied >= m_buffer.size()) {
            // A read as large as the buffer (a pass over the whole file) goes
            // straight to the caller: copying it twice would cost more.
            ssize_t got;
            do {
                got = ::pread(m_fd, buffer.data() + copied, buffer.size() - copied,
                              static_cast<off_t>(m_position));
            } while (got < 0 && errno == EINTR);
            if (got < 0) {
                m_error = std::strerror(errno);
                return std::nullopt;
            }
            if (got == 0) {
                // End of file: the short count tells the caller the source has ended.
                break;
            }
            copied += static_cast<std::size_t>(got);
            m_position += static_cast<std::uint64_t>(got);
            continue;
        }
        if (!inBuffer) {
            ssize_t got;
            do {
                got =
                    ::pread(m_fd, m_buffer.data(), m_buffer.size(), static_cast<off_t>(m_position));
            } while (got < 0 && errno == EINTR);
            if (got < 0) {
                m_error = std::strerror(errno);
                return std::nullopt;
            }
            m_bufferOffset = m_position;
            m_bufferLength = static_cast<std::size_t>(got);
            if (got == 0) {
                break;
            }
        }
        const std::size_t start = static_cast<std::size_t>(m_position - m_bufferOffset);
        // Copies what the buffer holds past the position; when the buffer runs short, the loop
        // refills it at its end.
        const std::size_t count = std::min(buffer.size() - copied, m_bufferLength - start);
        std::memcpy(buffer.data() + copied, m_buffer.data() + start, count);
        copied += count;
        m_position += count;
    }
    return copied;
}

bool FileSource::seek(std::uint64_t offset) {
    // Any offset is accepted; reads past the end return 0 bytes.
    m_position = offset;
    return m_fd >= 0;
}

}  // namespace corvena
