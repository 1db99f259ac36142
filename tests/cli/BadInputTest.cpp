// What users see when they hand the program whatever is in their folders:
// each case with its message and exit status, never a crash, a hang or a
// file lost or overwritten.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TraceReader.h"

namespace corvena {
namespace {

using test::ProcessResult;
using test::TempDir;

// Every test gets a fresh temporary folder, with the configuration path inside it.
class BadInputTest : public ::testing::Test {
protected:
    BadInputTest() : config(dir.file("CORV20.INI")) {}

    // print always gets --quiet. --config is passed only when no environment is given, so tests
    // that set variables let the program find its configuration through them. Every run starts in
    // the temporary folder.
    ProcessResult run(const std::string& command, std::vector<std::string> args,
                      const std::map<std::string, std::string>& environment = {}) {
        std::vector<std::string> argv{CORVENA_EXE, command};
        if (command == "print") {
            argv.push_back("--quiet");
        }
        if (environment.empty()) {
            argv.insert(argv.end(), {"--config", config});
        }
        argv.insert(argv.end(), args.begin(), args.end());
        return test::runProcess(argv, dir.path(), environment);
    }
    // The trace goes to out.trace, which documents() reads back.
    ProcessResult print(std::vector<std::string> args) {
        args.insert(args.begin(), {"--trace", dir.file("out.trace")});
        return run("print", args);
    }
    // One summary for each document started, in order.
    std::vector<std::string> documents() {
        return test::summariesStartingWith(test::readFile(dir.file("out.trace")), "startdoc");
    }
    std::string withoutDir(std::string text) const {
        for (std::size_t at; (at = text.find(dir.path())) != std::string::npos;) {
            text.replace(at, dir.path().size(), "DIR");
        }
        return text;
    }

    TempDir dir;
    std::string config;
};

// Compared exactly, so no other text may appear on standard error.
const char* const kCannotOpen = "corvena: Could not open file for reading.\n";

// A folder named like a source file must be refused with the exact message and status 1, both by
// print and by scan.
TEST_F(BadInputTest, ADirectoryGivenAsAFile) {
    ::mkdir(dir.file("src.c").c_str(), 0755);
    for (const char* command : {"print", "scan"}) {
        ProcessResult result =
            command == std::string("print") ? print({"src.c"}) : run("scan", {"src.c"});
        EXPECT_EQ(result.exitStatus, 1) << command;
        EXPECT_EQ(result.err, kCannotOpen) << command;
    }
}

// Opening a FIFO for reading could block forever and /dev/zero never ends, so both must be
// refused. The message is searched for rather than compared, and no document may be started.
TEST_F(BadInputTest, AFifoOrADeviceIsRefusedWithoutWaiting) {
    ASSERT_EQ(::mkfifo(dir.file("pipe.c").c_str(), 0600), 0);
    for (const std::string& file : {dir.file("pipe.c"), std::string("/dev/zero")}) {
        ProcessResult result = print({"--unknown", "print", file});
        EXPECT_EQ(result.exitStatus, 1) << file;
        EXPECT_NE(result.err.find(kCannotOpen), std::string::npos) << file << result.err;
        EXPECT_EQ(run("scan", {"--lang", "C", file}).exitStatus, 1) << file;
    }
    EXPECT_TRUE(documents().empty());
}

TEST_F(BadInputTest, AFileWithoutReadPermission) {
    dir.write("secret.c", "x;\n");
    ::chmod(dir.file("secret.c").c_str(), 0);
    // A configuration path under /dev/null can never be read or made, and the trace is discarded.
    std::vector<std::string> argv{
        CORVENA_EXE, "print", "--quiet", "--trace", "/dev/null", "--config", "/dev/null/CORV20.INI",
        "secret.c"};
    if (::geteuid() == 0) {
        // Root reads every file: run as nobody, as a user would be.
        if (::access("/usr/bin/setpriv", X_OK) != 0) {
            GTEST_SKIP() << "running as root without setpriv";
        }
        // Runs the program as user and group 65534 with no supplementary groups. The --help probe
        // skips the test when that user cannot reach the executable, and the folder is opened to
        // 0755 so that user can enter it.
        const std::vector<std::string> asNobody{"/usr/bin/setpriv", "--reuid=65534",
                                                "--regid=65534", "--clear-groups", "--"};
        std::vector<std::string> probe = asNobody;
        probe.insert(probe.end(), {CORVENA_EXE, "--help"});
        if (test::runProcess(probe).exitStatus != 0) {
            GTEST_SKIP() << "nobody cannot run the program from this build folder";
        }
        ::chmod(dir.path().c_str(), 0755);
        argv.insert(argv.begin(), asNobody.begin(), asNobody.end());
    }
    ProcessResult result = test::runProcess(argv, dir.path());
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find(kCannotOpen), std::string::npos) << result.err;
}

// Even an empty file starts and ends a document, and scanning it writes nothing.
TEST_F(BadInputTest, AnEmptyFilePrintsItsPageOnly) {
    dir.write("empty.c", "");
    ProcessResult result = print({"empty.c"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    const auto ops = test::summarizeTrace(test::readFile(dir.file("out.trace")));
    EXPECT_EQ(ops.front(), "startdoc empty.c");
    EXPECT_EQ(ops.back(), "enddoc");
    EXPECT_EQ(run("scan", {"empty.c"}).out, "");
}

TEST_F(BadInputTest, NulBytesAndBinaryFiles) {
    // 100 lines of seven NUL bytes each.
    std::string zeros;
    for (int i = 0; i < 100; ++i) {
        zeros += std::string(7, '\0') + "\n";
    }
    dir.write("zeros.c", zeros);
    std::string elf =
        "\x7f"
        "ELF\x02\x01\x01\n";
    elf += std::string(300, '\x90') + "\n";
    dir.write("prog.c", elf);
    // Both files are warned about, one line each, with the NUL and the 127 found. Each is still
    // counted as a started document.
    ProcessResult skipped = print({"zeros.c", "prog.c"});
    EXPECT_EQ(skipped.exitStatus, 1);
    EXPECT_EQ(test::splitLines(skipped.err).size(), 2u) << skipped.err;
    EXPECT_NE(skipped.err.find("Character found is ASCII 0."), std::string::npos);
    EXPECT_NE(skipped.err.find("Character found is ASCII 127."), std::string::npos);
    EXPECT_EQ(documents().size(), 2u);  // started, then abandoned at the warning

    // Printed anyway, each line of NULs is an empty line.
    ProcessResult printed = print({"--binary", "print", "zeros.c"});
    EXPECT_EQ(printed.exitStatus, 0) << printed.err;

    // A file of NULs alone has no line end in its first 500 bytes.
    dir.write("nul.c", std::string(1000, '\0'));
    ProcessResult noLines = print({"nul.c"});
    EXPECT_EQ(noLines.exitStatus, 1);
    EXPECT_EQ(noLines.err,
              "corvena: Source file nul.c contains a line which is longer than 500 characters.  "
              "Print job aborting.\n");
}

TEST_F(BadInputTest, ALineOf500Characters) {
    // A line of exactly 500 characters already aborts printing. With --json, scan exits 1 and
    // writes exactly one line.
    dir.write("wide.c", "ok;\n" + std::string(500, 'x') + "\n");
    ProcessResult result = print({"wide.c"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err,
              "corvena: Source file wide.c contains a line which is longer than 500 characters.  "
              "Print job aborting.\n");
    ProcessResult scanned = run("scan", {"--json", "wide.c"});
    EXPECT_EQ(scanned.exitStatus, 1);
    EXPECT_EQ(test::splitLines(scanned.out).size(), 1u);
}

TEST_F(BadInputTest, PathsWithBlanksNonAsciiBytesAndALeadingDash) {
    // A blank, non-ASCII bytes both as valid UTF-8 and as a lone high byte, and a leading dash.
    // After "--" all four print.
    const std::vector<std::string> names{"my file.c", "caf\xC3\xA9.c", "b\xE9te.c", "-dash.c"};
    for (const auto& name : names) {
        dir.write(name, "int x;\n");
    }
    std::vector<std::string> args{"--"};
    args.insert(args.end(), names.begin(), names.end());
    ProcessResult result = print(args);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(documents().size(), 4u);
    EXPECT_EQ(run("scan", {"--", "-dash.c"}).exitStatus, 0);
    // Without "--" a leading dash reads as an option.
    EXPECT_EQ(print({"-dash.c"}).exitStatus, 2);
}

TEST_F(BadInputTest, TheSameFileNamedTwicePrintsOnce) {
    dir.write("twice.c", "x;\n");
    // A bare name, an absolute path and a ./ path to one file give one document.
    ProcessResult result = print({"twice.c", dir.file("twice.c"), "./twice.c"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(documents(), std::vector<std::string>{"startdoc twice.c"});
}

TEST_F(BadInputTest, AnOutputFolderThatCannotBeMadeStopsTheBatch) {
    dir.write("a.c", "x;\n");
    dir.write("plain", "not a folder\n");
    // A regular file as the folder, or as a parent of it, ends the batch with status 3, and the
    // file keeps its contents.
    for (const std::string& folder : {std::string("plain"), std::string("plain/sub")}) {
        ProcessResult result = run("print", {"--output", folder, "a.c"});
        EXPECT_EQ(result.exitStatus, 3) << folder;
        EXPECT_EQ(result.err, "corvena: The folder " + folder +
                                  " for the PDF files could not be made: Not a directory.\n");
    }
    EXPECT_EQ(test::readFile(dir.file("plain")), "not a folder\n");
}

// name becomes the test's suffix through the lambda given to INSTANTIATE_TEST_SUITE_P.
struct ConfigCase {
    const char* name;
    std::string contents;
};

class BadConfiguration : public BadInputTest, public ::testing::WithParamInterface<ConfigCase> {};

// Scanning must succeed, printing may end with any status up to 3, and the configuration file must
// come back byte for byte.
TEST_P(BadConfiguration, IsReadWithoutCrashingAndNeverDamaged) {
    dir.write("CORV20.INI", GetParam().contents);
    dir.write("a.c", "int a; /* b */\n");
    ProcessResult scanned = run("scan", {"--json", "a.c"});
    EXPECT_EQ(scanned.exitStatus, 0) << scanned.err;
    ProcessResult printed = print({"a.c"});
    EXPECT_LE(printed.exitStatus, 3);
    EXPECT_EQ(test::readFile(config), GetParam().contents);
}

constexpr char kJunkBytes[] =
    "\x7f"
    "ELF\0\0\x01[\xff\xfe]=\0\n\x80";
const std::string kJunk(kJunkBytes, sizeof kJunkBytes - 1);

// 100000 keys in one section, followed by a real section after them.
std::string manyKeys() {
    std::string text = "[Junk]\n";
    for (int i = 0; i < 100000; ++i) {
        text += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    }
    return text + "[PageLayout]\nTabStop=4\n";
}

INSTANTIATE_TEST_SUITE_P(Files, BadConfiguration,
                         ::testing::Values(ConfigCase{"BinaryJunk", kJunk},
                                           ConfigCase{"HundredThousandKeys", manyKeys()},
                                           ConfigCase{"MegabyteLines",
                                                      "[Misc]\nShowFontWarning=" +
                                                          std::string(1 << 20, '7') + "\n[" +
                                                          std::string(1 << 20, 'S') + "]\n"},
                                           ConfigCase{"NoSections", "TabStop=9\njust text\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// CORVENA_CONFIG points below a regular file. The run goes on with status 0 and a warning, and the
// file is left untouched.
TEST_F(BadInputTest, AConfigurationThatCannotBeCreated) {
    dir.write("plain", "a file where a folder should be\n");
    dir.write("a.c", "x;\n");
    // The configuration's folder is a file: the run goes on with the defaults.
    ProcessResult result = run("print", {"--trace", dir.file("t.trace"), "a.c"},
                               {{"CORVENA_CONFIG", dir.file("plain/CORV20.INI")}});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.err.find("could not be written"), std::string::npos) << result.err;
    EXPECT_EQ(test::readFile(dir.file("plain")), "a file where a folder should be\n");

    // XDG_CONFIG_HOME is a file and CORVENA_CONFIG is empty, so the configuration is sought under
    // a file; scanning still succeeds.
    ProcessResult fromXdg =
        run("scan", {"a.c"},
            {{"XDG_CONFIG_HOME", dir.file("plain")}, {"HOME", dir.path()}, {"CORVENA_CONFIG", ""}});
    EXPECT_EQ(fromXdg.exitStatus, 0) << fromXdg.err;
}

TEST_F(BadInputTest, AFileOfMoreThanFourGigabytes) {
    const std::string path = dir.file("huge.c");
    {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 200; ++i) {
            out << "int line_" << i << "; /* text before the hole */\n";
        }
    }
    std::error_code error;
    // Grows the file to (5 << 30) + 123 = 5368709243 bytes. Past the 200 written lines this is a
    // hole of NULs with no line end.
    std::filesystem::resize_file(path, (5ull << 30) + 123, error);
    if (error) {
        GTEST_SKIP() << "this file system cannot hold a sparse 5 GB file: " << error.message();
    }
    ProcessResult result = print({"--binary", "print", "huge.c"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_NE(result.err.find("Source file huge.c contains a line which is longer than 500 "
                              "characters."),
              std::string::npos)
        << result.err;
    const auto ops = test::summarizeTrace(test::readFile(dir.file("out.trace")));
    // The first written line must have been printed before the hole aborts the document, which
    // must be the last operation in the trace.
    EXPECT_NE(std::find(ops.begin(), ops.end(),
                        "text 250,357 left/bottom 400 [250,305,2200,357] int line_0; "),
              ops.end());
    EXPECT_EQ(ops.back(), "abortdoc");
}

}  // namespace
}  // namespace corvena
