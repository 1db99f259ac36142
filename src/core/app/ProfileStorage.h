#pragma once

#include <sys/types.h>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvena {

/// Where the configuration file's bytes come from and go to.
class ProfileStorage {
public:
    virtual ~ProfileStorage() = default;

    /// The whole file, or nullopt. On nullopt *error (when given) is left
    /// empty when nothing exists at the path, and holds the reason when
    /// something is there but cannot be read; callers must not overwrite the
    /// latter.
    virtual std::optional<std::string> read(const std::string& path, std::string* error) = 0;

    /// Replaces the file's contents as one step: afterwards the file holds
    /// either its old contents or the new ones, never a mixture. False with
    /// a reason in *error (when given) on failure.
    virtual bool replace(const std::string& path, std::string_view contents,
                         std::string* error) = 0;
};

/// The real file system. Reads only regular files (never blocks on a FIFO or
/// device); replaces through a temporary file in the same directory that is
/// synced and renamed over the target, keeping the old file's permission
/// bits. A symbolic link is followed, so the file it points to is replaced.
class PosixProfileStorage : public ProfileStorage {
public:
    /// Larger files are refused: a configuration file is a few kilobytes,
    /// and a huge one would cost many times its size in memory once split
    /// into lines.
    static constexpr std::size_t kMaxFileSize = std::size_t{8} << 20;

    std::optional<std::string> read(const std::string& path, std::string* error) override;
    bool replace(const std::string& path, std::string_view contents, std::string* error) override;

protected:
    // Seams for tests that need a write or the rename to fail.
    virtual ssize_t writeSome(int fd, const char* data, std::size_t size);
    virtual int renameFile(const char* from, const char* to);
};

}  // namespace corvena
