/*
 * Walks every file under src/core below CORVENA_SOURCE_DIR, pulls out each include directive with
 * a regex, and checks it against the folder order in kStack. A file may include core headers only
 * from its own folder or from one earlier in the stack. No core file may include a header whose
 * name starts with Q, or anything under qt/, gui/, cli/ or devices/. A separate test requires
 * every entry directly under src/core to be a folder named in the stack.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace corvena {
namespace {

namespace fs = std::filesystem;

// The core's folders from the bottom of the stack up: each may include from
// its own folder and the ones before it, never from one after it.
constexpr std::array<std::string_view, 6> kStack{"base",   "comments", "app",
                                                 "engine", "dialogs",  "program"};

// Returns the folder's index in kStack, or -1 for a name not in it; since -1 is below every real
// rank, the "not above" check alone would let an unknown target through, which is why the include
// test also checks the rank is at least 0.
int rankOf(const std::string& folder) {
    for (std::size_t i = 0; i < kStack.size(); ++i) {
        if (kStack[i] == folder) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

struct Include {
    std::string file;
    std::string target;
};

std::vector<Include> includesUnder(const fs::path& root) {
    // Matches only lines whose first non-blank character is '#', so text after code or inside a
    // comment is not read as an include; the capture needs at least one character, so a target is
    // never empty.
    static const std::regex include(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
    std::vector<Include> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
            std::smatch match;
            if (std::regex_search(line, match, include)) {
                // The path is kept relative to the core root so that its first component is the
                // file's own folder, for example "engine/X.cpp".
                found.push_back({fs::relative(entry.path(), root).string(), match[1]});
            }
        }
    }
    return found;
}

const fs::path kCore = fs::path(CORVENA_SOURCE_DIR) / "src" / "core";

TEST(Layering, EveryCoreFolderHasItsPlaceInTheStack) {
    for (const auto& entry : fs::directory_iterator(kCore)) {
        EXPECT_TRUE(entry.is_directory()) << entry.path() << " lies outside the folders";
        EXPECT_GE(rankOf(entry.path().filename().string()), 0)
            << entry.path().filename() << " is not a folder of the stack";
    }
}

TEST(Layering, NoCoreFileIncludesFromAFolderAboveItsOwn) {
    const std::vector<Include> includes = includesUnder(kCore);
    // Guards against a wrong root or empty tree, where the loop below would pass without checking
    // anything.
    ASSERT_FALSE(includes.empty());
    for (const Include& include : includes) {
        // The first path component is the including file's folder, for example "app/Foo.cpp" gives
        // "app", rank 2.
        const std::string own = fs::path(include.file).begin()->string();
        // Only "core/..." targets are ranked; standard, gtest and other headers are skipped here.
        if (include.target.rfind("core/", 0) != 0) {
            continue;
        }
        // Drops the five characters "core/" and takes the next component, so
        // "core/base/TextEncoding.h" gives "base", rank 0, which no folder ranks below.
        const std::string target = fs::path(include.target.substr(5)).begin()->string();
        EXPECT_LE(rankOf(target), rankOf(own))
            << include.file << " includes " << include.target << ", above its own folder";
        EXPECT_GE(rankOf(target), 0) << include.file << " includes " << include.target;
    }
}

TEST(Layering, TheCoreIncludesNothingOfQtNorOfTheLayersOverIt) {
    for (const Include& include : includesUnder(kCore)) {
        // front() is safe to call because the regex capture is never empty.
        EXPECT_NE(include.target.front(), 'Q') << include.file << " includes " << include.target;
        for (const char* layer : {"qt/", "gui/", "cli/", "devices/"}) {
            EXPECT_NE(include.target.rfind(layer, 0), 0u)
                << include.file << " includes " << include.target;
        }
    }
}

}  // namespace
}  // namespace corvena
