#pragma once

#include <sys/types.h>
#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <optional>

#include "core/app/ProfileStorage.h"

namespace corvena::test {

/// The real storage, made to fail part-way: the disk fills up after a given
/// number of bytes, or the final rename is refused.
class FailingProfileStorage : public PosixProfileStorage {
public:
    std::optional<std::size_t> failAfterBytes;
    bool failRename = false;

protected:
    ssize_t writeSome(int fd, const char* data, std::size_t size) override {
        if (failAfterBytes) {
            if (m_written >= *failAfterBytes) {
                errno = ENOSPC;
                return -1;
            }
            size = std::min(size, *failAfterBytes - m_written);
        }
        ssize_t written = PosixProfileStorage::writeSome(fd, data, size);
        if (written > 0) {
            m_written += static_cast<std::size_t>(written);
        }
        return written;
    }

    int renameFile(const char* from, const char* to) override {
        if (failRename) {
            errno = EXDEV;
            return -1;
        }
        return PosixProfileStorage::renameFile(from, to);
    }

private:
    std::size_t m_written = 0;
};

}  // namespace corvena::test
