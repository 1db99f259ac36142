/*
 * Creates directory chains as mkdir -p does, walking each slash-ended prefix of the path and
 * making every level that stat does not already show as a directory.
 */
#include "core/app/Directories.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace corvena {

bool isDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool createDirectories(const std::string& directory, unsigned mode, std::string* reason) {
    if (directory.empty()) {
        if (reason != nullptr) {
            *reason = std::strerror(ENOENT);
        }
        return false;
    }
    // pos starts at 1 so a leading "/" never yields an empty prefix; for "a//b" the prefix "a/" is
    // skipped by the trailing-slash test.
    for (std::size_t pos = 1; pos <= directory.size(); ++pos) {
        if (pos != directory.size() && directory[pos] != '/') {
            continue;
        }
        const std::string level = directory.substr(0, pos);
        if (level.back() == '/' || isDirectory(level)) {
            continue;
        }
        // EEXIST is tolerated because the level may have appeared meanwhile; if a plain file
        // stands there, the final isDirectory check reports ENOTDIR.
        if (::mkdir(level.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            if (reason != nullptr) {
                *reason = std::strerror(errno);
            }
            return false;
        }
    }
    if (!isDirectory(directory)) {
        if (reason != nullptr) {
            *reason = std::strerror(ENOTDIR);
        }
        return false;
    }
    return true;
}

}  // namespace corvena
