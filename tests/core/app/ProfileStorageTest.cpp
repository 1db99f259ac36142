/*
 * Tests PosixProfileStorage, which reads a whole settings file and replaces it, against a real
 * temporary directory. It also uses a failing subclass and a short-write subclass to drive the
 * error and partial-write paths. Each fixture builds a fresh test::TempDir, and the helpers read
 * back contents, permission bits and sorted directory listings, so a test can check both the
 * result and that nothing extra was left beside the file. Reads are checked for byte-exact
 * contents, the size limit and refusal of non-regular files. Replaces are checked for permissions,
 * symlink handling and keeping the old file whole when a step fails.
 */
#include "core/app/ProfileStorage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/FailingProfileStorage.h"
#include "support/Process.h"

namespace corvena {
namespace {

using namespace std::string_literals;

// Binary mode writes the bytes exactly as given, keeping NULs and line ends, so read tests can
// compare exact contents.
void writeFile(const std::string& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary);
    out << contents;
}

// Returns nullopt when the file cannot be opened, so a test can tell a missing file from an empty
// one.
std::optional<std::string> fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits, so a regular file made with 0604 compares equal to 0604.
mode_t permissions(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The names are sorted so the listing can be compared with a fixed vector whatever order the
// directory yields; any file left beside the target shows up as an extra name.
std::vector<std::string> entries(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// Sets the process's file mode mask for one test.
class UmaskScope {
public:
    // umask returns the previous mask, which is kept so the destructor can restore it for later
    // tests.
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

class PosixProfileStorageTest : public ::testing::Test {
protected:
    // An empty path means the temporary directory could not be made, so the test stops before
    // touching any paths.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }

    test::TempDir dir;
    PosixProfileStorage storage;
};

TEST_F(PosixProfileStorageTest, ReadsWholeFileWithNulBytes) {
    // The s suffix makes a std::string of all ten bytes; a plain literal would end at the embedded
    // NUL.
    const std::string contents = "[A]\nK=1\0\xff\n"s;
    writeFile(dir.file("CORV20.INI"), contents);
    // Starting from a non-empty value checks that a successful read clears the error rather than
    // leaving it alone.
    std::string error = "stale";
    EXPECT_EQ(storage.read(dir.file("CORV20.INI"), &error), contents);
    EXPECT_EQ(error, "");
}

TEST_F(PosixProfileStorageTest, MissingFileIsNoError) {
    // A missing file gives nullopt with an empty error, which is how a caller tells a file not yet
    // created from a failed read.
    std::string error = "stale";
    EXPECT_EQ(storage.read(dir.file("CORV20.INI"), &error), std::nullopt);
    EXPECT_EQ(error, "");
}

TEST_F(PosixProfileStorageTest, RefusesToReadDirectory) {
    ASSERT_EQ(::mkdir(dir.file("CORV20.INI").c_str(), 0700), 0);
    std::string error;
    EXPECT_EQ(storage.read(dir.file("CORV20.INI"), &error), std::nullopt);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// Opening a FIFO for reading blocks until a writer appears, so if read opened it before checking
// the file type, this test would hang instead of failing.
TEST_F(PosixProfileStorageTest, RefusesToReadFifoWithoutWaitingForWriter) {
    ASSERT_EQ(::mkfifo(dir.file("CORV20.INI").c_str(), 0600), 0);
    std::string error;
    EXPECT_EQ(storage.read(dir.file("CORV20.INI"), &error), std::nullopt);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST_F(PosixProfileStorageTest, RefusesHugeFile) {
    // Checks both sides of the limit: one byte over is refused with "too large", and exactly
    // kMaxFileSize is read whole.
    writeFile(dir.file("CORV20.INI"), std::string(PosixProfileStorage::kMaxFileSize + 1, '\n'));
    std::string error;
    EXPECT_EQ(storage.read(dir.file("CORV20.INI"), &error), std::nullopt);
    EXPECT_NE(error.find("too large"), std::string::npos) << error;

    writeFile(dir.file("CORV20.INI"), std::string(PosixProfileStorage::kMaxFileSize, '\n'));
    std::optional<std::string> contents = storage.read(dir.file("CORV20.INI"), &error);
    ASSERT_TRUE(contents.has_value()) << error;
    EXPECT_EQ(contents->size(), PosixProfileStorage::kMaxFileSize);
}

TEST_F(PosixProfileStorageTest, ReplaceCreatesFileWithUsualPermissions) {
    // With mask 027, the usual creation mode 0666 becomes 0640, which the test expects for a newly
    // made file.
    UmaskScope mask(027);
    std::string error;
    ASSERT_TRUE(storage.replace(dir.file("CORV20.INI"), "[A]\nK=1\n", &error)) << error;
    EXPECT_EQ(fileText(dir.file("CORV20.INI")), "[A]\nK=1\n");
    EXPECT_EQ(permissions(dir.file("CORV20.INI")), 0640u);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"CORV20.INI"});
}

TEST_F(PosixProfileStorageTest, ReplaceKeepsPermissionBits) {
    // The old contents are longer than the new ones, so a replace that wrote over the file in
    // place without truncating would leave a tail behind.
    writeFile(dir.file("CORV20.INI"), "old contents that are longer\n");
    ASSERT_EQ(::chmod(dir.file("CORV20.INI").c_str(), 0604), 0);
    std::string error;
    ASSERT_TRUE(storage.replace(dir.file("CORV20.INI"), "new\n", &error)) << error;
    EXPECT_EQ(fileText(dir.file("CORV20.INI")), "new\n");
    EXPECT_EQ(permissions(dir.file("CORV20.INI")), 0604u);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"CORV20.INI"});
}

TEST_F(PosixProfileStorageTest, ReplaceThroughSymlinkReplacesItsTarget) {
    ASSERT_EQ(::mkdir(dir.file("real").c_str(), 0700), 0);
    writeFile(dir.file("real/settings.ini"), "old\n");
    ASSERT_EQ(::chmod(dir.file("real/settings.ini").c_str(), 0600), 0);
    // A relative link, resolved against the link's own directory.
    ASSERT_EQ(::symlink("real/settings.ini", dir.file("CORV20.INI").c_str()), 0);

    std::string error;
    ASSERT_TRUE(storage.replace(dir.file("CORV20.INI"), "new\n", &error)) << error;
    // The link itself must survive; the new contents and the target's 0600 mode end up in the file
    // it points to, and the target's directory holds nothing extra.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("CORV20.INI")));
    EXPECT_EQ(fileText(dir.file("real/settings.ini")), "new\n");
    EXPECT_EQ(permissions(dir.file("real/settings.ini")), 0600u);
    EXPECT_EQ(entries(dir.file("real")), std::vector<std::string>{"settings.ini"});
}

TEST_F(PosixProfileStorageTest, ReplaceThroughDanglingSymlinkCreatesTarget) {
    // An absolute link to a file that does not exist yet; replace must create the target and keep
    // the link.
    ASSERT_EQ(::symlink(dir.file("target.ini").c_str(), dir.file("CORV20.INI").c_str()), 0);
    std::string error;
    ASSERT_TRUE(storage.replace(dir.file("CORV20.INI"), "new\n", &error)) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("CORV20.INI")));
    EXPECT_EQ(fileText(dir.file("target.ini")), "new\n");
}

TEST_F(PosixProfileStorageTest, ReplaceRefusesDirectoryAndFifo) {
    ASSERT_EQ(::mkdir(dir.file("adir").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(dir.file("afifo").c_str(), 0600), 0);
    for (const char* name : {"adir", "afifo"}) {
        std::string error;
        // Both names must be refused and left as they were, with no file created beside them.
        EXPECT_FALSE(storage.replace(dir.file(name), "new\n", &error)) << name;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("adir")));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("afifo")));
    EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"adir", "afifo"}));
}

TEST_F(PosixProfileStorageTest, ReplaceInMissingDirectoryFails) {
    std::string error;
    // The parent directory does not exist, so the error carries the system's ENOENT message.
    EXPECT_FALSE(storage.replace(dir.file("none/CORV20.INI"), "new\n", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

// One failure to inject: failAfterBytes lets that many bytes through before a write fails,
// failRename makes the final rename fail, and reason is text the error must contain.
struct FailureCase {
    const char* name;
    std::optional<std::size_t> failAfterBytes;
    bool failRename;
    const char* reason;
};

// Lets gtest print the case by its name instead of dumping its bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class FailedReplaceTest : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        storage.failAfterBytes = GetParam().failAfterBytes;
        storage.failRename = GetParam().failRename;
    }

    // This text is 53 bytes long, so the case that fails after 52 bytes fails on the very last
    // byte.
    const std::string kNew = "[Misc]\nShowFontWarning=0\n[PageLayout]\nLeftMargin=2.5\n";
    test::TempDir dir;
    test::FailingProfileStorage storage;
};

TEST_P(FailedReplaceTest, LeavesOldFileWholeAndNoTemporaryFile) {
    const std::string old = "[Misc]\nShowFontWarning=1\n";
    writeFile(dir.file("CORV20.INI"), old);
    std::string error;
    // Whichever step fails, the old file keeps its old text and the directory holds only that
    // file.
    EXPECT_FALSE(storage.replace(dir.file("CORV20.INI"), kNew, &error));
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
    EXPECT_EQ(fileText(dir.file("CORV20.INI")), old);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"CORV20.INI"});
}

// With no earlier file, a failed replace must leave the directory empty rather than holding a
// partial new file.
TEST_P(FailedReplaceTest, LeavesNoFileWhenThereWasNone) {
    std::string error;
    EXPECT_FALSE(storage.replace(dir.file("CORV20.INI"), kNew, &error));
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedReplaceTest,
    ::testing::Values(
        FailureCase{"disk full at once", 0, false, "No space left on device"},
        FailureCase{"disk full after a few bytes", 5, false, "No space left on device"},
        FailureCase{"disk full before last byte", 52, false, "No space left on device"},
        FailureCase{"rename refused", std::nullopt, true, "cannot replace"}),
    [](const auto& info) {
        // gtest test names may not contain blanks, so each blank is turned into an underscore.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(FailingProfileStorage, WritesWholeFileWhenLimitIsNotReached) {
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    test::FailingProfileStorage storage;
    const std::string contents = "[A]\nK=1\n";
    // The limit equals the 8-byte size, so every byte gets through; this checks that the failing
    // storage does not fail one byte early, which would make the failure cases above prove
    // nothing.
    storage.failAfterBytes = contents.size();
    std::string error;
    ASSERT_TRUE(storage.replace(dir.file("CORV20.INI"), contents, &error)) << error;
    EXPECT_EQ(fileText(dir.file("CORV20.INI")), contents);
}

/// Writes at most a few bytes per call, as a slow device may.
class ShortWriteStorage : public PosixProfileStorage {
protected:
    // Hands the base write at most 3 bytes per call, so replace must keep looping on short writes
    // until everything is written.
    ssize_t writeSome(int fd, const char* data, std::size_t size) override {
        return PosixProfileStorage::writeSome(fd, data, std::min<std::size_t>(size, 3));
    }
};

TEST(PosixProfileStorageShortWrites, WritesEverythingInPieces) {
    test::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    ShortWriteStorage storage;
    // These 42 bytes take 14 writes of 3 bytes each.
    const std::string contents = "[Misc]\nShowFontWarning=1\n[Files]\nNumber=0\n";
    std::string error;
    ASSERT_TRUE(storage.replace(dir.file("CORV20.INI"), contents, &error)) << error;
    EXPECT_EQ(fileText(dir.file("CORV20.INI")), contents);
}

}  // namespace
}  // namespace corvena
