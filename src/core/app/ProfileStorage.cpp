/*
 * Reads and atomically replaces configuration files through POSIX calls. read opens the path
 * without blocking, accepts only a regular file no larger than kMaxFileSize, and reads to end of
 * file, retrying on EINTR. replace first follows symbolic links to the final target. It then
 * writes the contents to a mkstemp file beside the target, with the old permission bits or the
 * umask-derived mode, syncs and closes it, and renames it over the target. FileDescriptor and
 * TemporaryFile close and unlink on every early return, and subclasses can make writeSome and
 * renameFile fail.
 */
#include "core/app/ProfileStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace corvena {
namespace {

// Both overloads do nothing when error is null, so callers that do not want a reason pass nullptr;
// this one appends the strerror text, as in "cannot open /x: No such file or directory".
void setError(std::string* error, const std::string& what, int errorNumber) {
    if (error != nullptr) {
        *error = what + ": " + std::strerror(errorNumber);
    }
}

void setError(std::string* error, const std::string& text) {
    if (error != nullptr) {
        *error = text;
    }
}

/// Closes the descriptor on every path.
class FileDescriptor {
public:
    // Takes ownership of fd; a negative value means no descriptor, which the destructor and
    // valid() both respect.
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }

    /// Closes now and reports the result, which matters after writing.
    int close() {
        int result = ::close(m_fd);
        // Marks the descriptor gone so the destructor does not close it a second time, whatever
        // close returned.
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

/// Removes the temporary file unless it has been renamed into place.
class TemporaryFile {
public:
    // Holds the name mkstemp produced; the destructor unlinks it on every return path of replace
    // that comes before keep().
    explicit TemporaryFile(std::string path) : m_path(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!m_kept) {
            ::unlink(m_path.c_str());
        }
    }

    const std::string& path() const { return m_path; }
    void keep() { m_kept = true; }

private:
    std::string m_path;
    bool m_kept = false;
};

// The parent directory for building sibling paths: "a/b" gives "a", "b" gives "." and "/b" gives
// "/".
std::string directoryOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// The last path component: "a/b" gives "b", and a path without a slash is returned whole.
std::string fileNameOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

/// Follows symbolic links to the path of the file they finally name, which
/// need not exist yet.
bool resolveLinks(const std::string& path, std::string& resolved, std::string* error) {
    // Each hop follows one link; after 40 links the loop ends and the call fails with ELOOP, which
    // also stops link cycles.
    constexpr int kMaxHops = 40;
    std::string current = path;
    for (int hop = 0; hop < kMaxHops; ++hop) {
        struct stat info {};
        // lstat examines the link itself rather than what it points to. ENOENT ends the walk
        // successfully, because replace may create a file that does not exist yet, including the
        // target of a dangling link.
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                resolved = current;
                return true;
            }
            setError(error, "cannot examine " + current, errno);
            return false;
        }
        if (!S_ISLNK(info.st_mode)) {
            resolved = current;
            return true;
        }
        // The buffer is the link's reported length plus one byte, or 256 bytes when lstat reports
        // a size of 0.
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) +
                                 1);
        ssize_t length = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            setError(error, "cannot read the link " + current, errno);
            return false;
        }
        // readlink truncates silently, so a result that fills the whole buffer means the link grew
        // after lstat measured it.
        if (static_cast<std::size_t>(length) >= buffer.size()) {
            setError(error, "the link " + current + " changed while it was read");
            return false;
        }
        std::string target(buffer.data(), static_cast<std::size_t>(length));
        // A relative target is taken from the link's own directory: the link /etc/x pointing to
        // "y/z" becomes "/etc/y/z".
        if (target.empty() || target.front() != '/') {
            std::string relative = std::move(target);
            target = directoryOf(current);
            target += '/';
            target += relative;
        }
        current = std::move(target);
    }
    setError(error, "cannot examine " + path, ELOOP);
    return false;
}

/// The mode a newly created file gets from open(..., 0666).
mode_t newFileMode() {
    // 022 is used when /proc/self/status cannot be opened or has no Umask line.
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status) != nullptr) {
            if (std::strncmp(line, "Umask:", 6) == 0) {
                // Parsed as octal, with strtoul skipping the whitespace after the colon. For
                // example, Umask 0027 gives 0666 & ~027 = 0640.
                mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
                break;
            }
        }
        std::fclose(status);
    }
    return 0666 & ~mask;
}

}  // namespace

std::optional<std::string> PosixProfileStorage::read(const std::string& path, std::string* error) {
    // Cleared first so that an empty error after nullopt reliably means nothing exists at the
    // path.
    if (error != nullptr) {
        error->clear();
    }
    // O_NONBLOCK so that opening a FIFO does not wait for a writer.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.valid()) {
        // ENOENT and ENOTDIR, where a path component is not a directory, both mean that nothing is
        // there, so no reason is set.
        if (errno != ENOENT && errno != ENOTDIR) {
            setError(error, "cannot open " + path, errno);
        }
        return std::nullopt;
    }
    struct stat info {};
    // fstat on the open descriptor checks the very file that was opened, not whatever the name
    // points to by now.
    if (::fstat(fd.get(), &info) != 0) {
        setError(error, "cannot examine " + path, errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        setError(error, path + " is not a regular file");
        return std::nullopt;
    }
    // This is an early refusal by size. The check inside the loop also catches a file that grows
    // after fstat.
    if (static_cast<std::size_t>(info.st_size) > kMaxFileSize) {
        setError(error, path + " is too large to be a configuration file");
        return std::nullopt;
    }

    std::string contents;
    contents.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            setError(error, "cannot read " + path, errno);
            return std::nullopt;
        }
        // A read of 0 bytes is end of file. A short positive count just loops again.
        if (count == 0) {
            break;
        }
        contents.append(buffer, static_cast<std::size_t>(count));
        if (contents.size() > kMaxFileSize) {
            setError(error, path + " is too large to be a configuration file");
            return std::nullopt;
        }
    }
    return contents;
}

bool PosixProfileStorage::replace(const std::string& path, std::string_view contents,
                                  std::string* error) {
    std::string target;
    // Resolving first makes the rename replace the file the link names, leaving the link itself
    // untouched.
    if (!resolveLinks(path, target, error)) {
        return false;
    }

    struct stat old {};
    bool hadOld = false;
    if (::stat(target.c_str(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            setError(error, target + " is not a regular file");
            return false;
        }
        hadOld = true;
    } else if (errno != ENOENT) {
        setError(error, "cannot examine " + target, errno);
        return false;
    }

    std::string directory = directoryOf(target);
    // The temporary file sits in the target's own directory so that rename stays within one file
    // system. For /home/u/app.ini the pattern is /home/u/.app.ini.XXXXXX, which mkstemp rewrites
    // in place to the real name.
    std::string pattern = directory + "/." + fileNameOf(target) + ".XXXXXX";
    FileDescriptor fd(::mkstemp(pattern.data()));
    if (!fd.valid()) {
        setError(error, "cannot create a temporary file in " + directory, errno);
        return false;
    }
    // Created only once the file exists, so every failure return below removes it.
    TemporaryFile temporary(pattern);

    // mkstemp creates the file with mode 0600, so the mode is set explicitly. The mask 07777 keeps
    // the permission, setuid, setgid and sticky bits and drops the file-type bits.
    mode_t mode = hadOld ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(fd.get(), mode) != 0) {
        setError(error, "cannot set the permissions of " + temporary.path(), errno);
        return false;
    }
    // Ownership is copied only when it differs from the process's effective ids, and a failure
    // here does not stop the replacement.
    if (hadOld && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        if (::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
            // Only the owner may give a file away; the contents matter more.
        }
    }

    const char* data = contents.data();
    std::size_t left = contents.size();
    // Loops over partial writes. EINTR retries, and a write of 0 is treated as failure so the loop
    // cannot spin forever.
    while (left > 0) {
        ssize_t written = writeSome(fd.get(), data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            setError(error, "cannot write " + temporary.path(), errno);
            return false;
        }
        if (written == 0) {
            setError(error, "cannot write " + temporary.path() + ": no progress");
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // The contents reach the disk before the name points at them, so a crash cannot leave the
    // target renamed but empty.
    if (::fsync(fd.get()) != 0) {
        setError(error, "cannot write " + temporary.path(), errno);
        return false;
    }
    if (fd.close() != 0) {
        setError(error, "cannot write " + temporary.path(), errno);
        return false;
    }
    // rename swaps the name in one step, so readers see either the old file or the complete new
    // one.
    if (renameFile(temporary.path().c_str(), target.c_str()) != 0) {
        setError(error, "cannot replace " + target, errno);
        return false;
    }
    // After the rename the temporary name no longer exists; keep() stops the destructor from
    // unlinking it.
    temporary.keep();

    // The new contents are in place; syncing the directory only makes the
    // rename itself durable, and some file systems do not support it.
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The directory sync's result is ignored: replace already succeeded and returns true.
    if (dir.valid()) {
        ::fsync(dir.get());
    }
    return true;
}

// Both functions are thin wrappers over write and rename that subclasses override to inject
// failures.
ssize_t PosixProfileStorage::writeSome(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

int PosixProfileStorage::renameFile(const char* from, const char* to) {
    return ::rename(from, to);
}

}  // namespace corvena
