#pragma once

#include <map>
#include <string>
#include <vector>

namespace corvena::test {

struct ProcessResult {
    int exitStatus = -1;  ///< the exit code, or 128 + signal number
    std::string out;
    std::string err;
};

/// Runs a program to its end with the given arguments (argv[0] is the
/// program), working directory and extra environment, standard input from
/// /dev/null; captures both outputs.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& workingDir = {},
                         const std::map<std::string, std::string>& environment = {});

/// Runs a program found on PATH, like runProcess(); argv[0] is its name.
/// Throws when it is not installed.
ProcessResult runTool(std::vector<std::string> argv);

/// A fresh directory removed with everything in it at the end of its scope.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    /// path() + "/" + name
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    /// Writes a file in the directory and returns its path.
    std::string write(const std::string& name, const std::string& contents) const;

private:
    std::string m_path;
};

/// The whole contents of a file ("" when it cannot be read).
std::string readFile(const std::string& path);

/// The lines of a text, without their line ends.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace corvena::test
