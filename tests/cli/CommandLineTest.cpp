/*
 * Runs the built corvena program as a child process and checks its command line: the version line,
 * each command's help, usage errors, output that cannot be written, and the built-in PDF printer's
 * paper. CommandLineTest gives each test its own temporary directory, runs the program there and
 * by default points CUPS_SERVER at a socket path that does not exist. The parameterised suites
 * take their cases from small structs, and each struct's PrintTo writes only the case name. The
 * last two tests drive cli::ConsoleProgress and cli::ConsoleMessageHost in process, writing into a
 * temporary file that is then read back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "cli/CliHosts.h"
#include "cli/ConsoleMessageHost.h"
#include "support/Process.h"

namespace corvena {
namespace {

using test::ProcessResult;
using test::TempDir;

// CUPS_SERVER names a socket that is not there, so the program reaches no print queue and the
// built-in PDF printer is the default.
const std::map<std::string, std::string> kNoCups{{"CUPS_SERVER", "/nonexistent.sock"}};

class CommandLineTest : public ::testing::Test {
protected:
    // Puts CORVENA_EXE in front of the arguments and runs it with the temporary directory as its
    // working directory, so relative names such as a.c resolve there.
    ProcessResult run(std::vector<std::string> args,
                      std::map<std::string, std::string> environment = kNoCups) {
        args.insert(args.begin(), CORVENA_EXE);
        return test::runProcess(args, dir.path(), environment);
    }
    // The configuration path inside the temporary directory; the file need not exist yet, because
    // a first printers run writes it, as PdfPaper relies on.
    std::string config() const { return dir.file("CORV20.INI"); }

    // Each test builds its own fixture and so gets its own TempDir, which keeps configuration
    // files and outputs from carrying over between tests.
    TempDir dir;
};

TEST_F(CommandLineTest, VersionNamesTheProgram) {
    const ProcessResult result = run({"--version"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(result.out, "corvena " CORVENA_VERSION "\n");
    EXPECT_EQ(result.err, "");
}

// One help request: the name gtest shows, the arguments after the program, and the exact first
// line expected on standard output.
struct HelpCase {
    const char* name;
    std::vector<std::string> args;
    std::string firstLine;
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const HelpCase& c, std::ostream* os) {
    *os << c.name;
}

class CommandHelp : public CommandLineTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(CommandHelp, PrintsTheCommandsUsageAndSucceeds) {
    const ProcessResult result = run(GetParam().args);
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Only the first line is compared; with no newline, find gives npos and substr takes the whole
    // output.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), GetParam().firstLine);
    // The help must go on past the usage line, to three lines at least.
    EXPECT_FALSE(test::splitLines(result.out).size() < 3) << result.out;
}

// PrintShortAfterFiles shows that -h is honoured after a file name too. The lambda turns each case
// name into the test's suffix, e.g.
// Commands/CommandHelp.PrintsTheCommandsUsageAndSucceeds/PrintLong.
INSTANTIATE_TEST_SUITE_P(
    Commands, CommandHelp,
    ::testing::Values(
        HelpCase{"PrintShort", {"print", "-h"}, "usage: corvena print [options] FILE..."},
        HelpCase{"PrintLong", {"print", "--help"}, "usage: corvena print [options] FILE..."},
        HelpCase{"PrintShortAfterFiles",
                 {"print", "a.c", "-h"},
                 "usage: corvena print [options] FILE..."},
        HelpCase{"ScanShort",
                 {"scan", "-h"},
                 "usage: corvena scan [--config FILE] [--lang NAME|NUMBER] [--encoding NAME] "
                 "[--json]"},
        HelpCase{"PrintersShort", {"printers", "-h"}, "usage: corvena printers [--config FILE]"},
        HelpCase{"Program", {"-h"}, "usage: corvena [FILE...]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandLineTest, AnEmptyFileNameIsAUsageError) {
    dir.write("a.c", "x;\n");
    // Both commands must reject the empty name with status 2, and only the first line of standard
    // error is checked.
    for (const std::string command : {"print", "scan"}) {
        // The -- ends the options, so the empty string reaches the file list as a name instead of
        // being read as an option; a.c exists, so only the empty name is at fault.
        const ProcessResult result = run({command, "--config", config(), "--", "a.c", ""});
        EXPECT_EQ(result.exitStatus, 2) << command;
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
                  "corvena " + command + ": an empty file name was given");
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(CommandLineTest, OutputThatCannotBeWrittenFailsTheCommand) {
    dir.write("a.c", "int a; /* note */\n");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"scan", "--config", config(), "a.c"},
          std::vector<std::string>{"scan", "--json", "--config", config(), "a.c"},
          std::vector<std::string>{"printers", "--config", config()}}) {
        // sh runs the program with $0 set to CORVENA_EXE and the appended arguments as $@, sending
        // its standard output to /dev/full, where every write fails with ENOSPC; exec keeps the
        // exit status the program's own.
        std::vector<std::string> argv{"/bin/sh", "-c", "exec \"$0\" \"$@\" > /dev/full",
                                      CORVENA_EXE};
        argv.insert(argv.end(), args.begin(), args.end());
        const ProcessResult result = test::runProcess(argv, dir.path(), kNoCups);
        // Text scan, JSON scan and printers must each end with status 3, and the error line quotes
        // the system's text for ENOSPC.
        EXPECT_EQ(result.exitStatus, 3) << args.front();
        EXPECT_EQ(result.err, "corvena " + args.front() +
                                  ": the output could not be written: No space left on device\n");
    }
}

// The built-in printer's paper: the system's, as libpaper reads it, unless
// the configuration names one.
struct PaperCase {
    const char* name;
    std::map<std::string, std::string> environment;
    std::string papersizeFile;  ///< contents of the file PAPERCONF names; empty: none
    std::string config;         ///< added to the configuration file
    std::string paper;          ///< as the printer list shows it
    std::string pageSize;       ///< as pdfinfo shows it
};

void PrintTo(const PaperCase& c, std::ostream* os) {
    *os << c.name;
}

class PdfPaper : public CommandLineTest, public ::testing::WithParamInterface<PaperCase> {};

TEST_P(PdfPaper, FollowsTheSystemUnlessConfigured) {
    const PaperCase& c = GetParam();
    std::map<std::string, std::string> environment = c.environment;
    // insert does not overwrite keys that are already present, so it only adds the no-queue
    // setting to the case's own variables.
    environment.insert(kNoCups.begin(), kNoCups.end());
    // An empty papersizeFile leaves PAPERCONF unset; otherwise the file is written in the
    // directory and PAPERCONF holds the path that dir.write returns.
    if (!c.papersizeFile.empty()) {
        environment["PAPERCONF"] = dir.write("papersize", c.papersizeFile);
    }
    // A first printers run writes a new configuration file, and the case's lines are then appended
    // to it; an empty config writes the file back unchanged.
    ASSERT_EQ(run({"printers", "--config", config()}, environment).exitStatus, 0);
    dir.write("CORV20.INI", test::readFile(config()) + c.config);

    const ProcessResult listed = run({"printers", "--config", config()}, environment);
    ASSERT_EQ(listed.exitStatus, 0) << listed.err;
    const std::vector<std::string> lines = test::splitLines(listed.out);
    ASSERT_GE(lines.size(), 2u);
    // The second line of the list is taken to be the PDF printer's. Its 24 characters of marker,
    // name and orientation plus the 7-character padded paper, e.g. "Letter ", make 31, so anything
    // after the paper column is ignored.
    EXPECT_EQ(lines[1].substr(0, 31), "* PDF      Portrait     " + c.paper) << listed.out;

    dir.write("a.c", "int a;\n");
    const ProcessResult printed =
        run({"print", "--quiet", "--config", config(), "--output", "out", "a.c"}, environment);
    ASSERT_EQ(printed.exitStatus, 0) << printed.err;
    std::string pageSize;
    for (const std::string& line :
         test::splitLines(test::runTool({"pdfinfo", dir.file("out/a.c.pdf")}).out)) {
        // rfind at position 0 tests for a prefix. After the 10 characters of "Page size:" the
        // padding spaces are skipped, leaving e.g. "612 x 792 pts (letter)"; if no such line
        // appears, pageSize stays empty.
        if (line.rfind("Page size:", 0) == 0) {
            pageSize = line.substr(line.find_first_not_of(' ', 10));
        }
    }
    EXPECT_EQ(pageSize, c.pageSize);
}

// PapersizeFileThroughTheLibrary puts a comment line before the paper name in the file that
// libpaper reads. pdfinfo gives Legal no name, so its size ends at "pts".
INSTANTIATE_TEST_SUITE_P(
    Papers, PdfPaper,
    ::testing::Values(
        PaperCase{"PapersizeA4", {{"PAPERSIZE", "a4"}}, "", "", "A4     ", "595 x 842 pts (A4)"},
        PaperCase{"PapersizeLetter",
                  {{"PAPERSIZE", "letter"}},
                  "",
                  "",
                  "Letter ",
                  "612 x 792 pts (letter)"},
        PaperCase{"PapersizeFileThroughTheLibrary",
                  {},
                  "# the site's paper\nletter\n",
                  "",
                  "Letter ",
                  "612 x 792 pts (letter)"},
        PaperCase{"PapersizeFileA4", {}, "a4\n", "", "A4     ", "595 x 842 pts (A4)"},
        PaperCase{"ConfiguredOverridesTheSystem",
                  {{"PAPERSIZE", "a4"}},
                  "",
                  "[Platform]\nPdfPaper=Legal\n",
                  "Legal  ",
                  "612 x 1008 pts"}),
    [](const auto& info) { return std::string(info.param.name); });

// A message shown while the progress line is on the terminal starts a line
// of its own, and the progress goes on below it.
TEST(ConsoleOutput, AMessageBreaksTheProgressLine) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        // Both objects live in an inner block that ends before the file is read back, so anything
        // they write when destroyed is included.
        cli::ConsoleProgress progress(out, true);
        cli::ConsoleMessageHost messages(out, &progress);
        progress.begin("a.c");
        progress.setPercent(40);
        // The message first ends the progress line with a newline and then takes a line of its
        // own.
        messages.showMessage(Message{"Something happened."});
        // Setting the same 40 again still redraws the line below the message, which is why "\ra.c:
        // 40%" appears twice in the expected text.
        progress.setPercent(40);
        progress.setPercent(100);
        // end closes the progress line with a newline, so "Done." needs no break of its own.
        progress.end();
        messages.showMessage(Message{"Done."});
    }
    // Rewinds and reads back everything written, byte by byte until EOF.
    std::rewind(out);
    std::string text;
    for (int c = std::fgetc(out); c != EOF; c = std::fgetc(out)) {
        text += static_cast<char>(c);
    }
    std::fclose(out);
    EXPECT_EQ(text,
              "\ra.c: 0%\ra.c: 40%\ncorvena: Something happened.\n\ra.c: 40%\ra.c: 100%\n"
              "corvena: Done.\n");
}

TEST(ConsoleOutput, QuestionsThatReachTheConsoleChangeNothing) {
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    cli::ConsoleMessageHost messages(out);
    // The console does not ask, so each question gets the answer that goes no further: Cancel for
    // OkCancel, No for YesNo, and Ok for a message with no choice.
    EXPECT_EQ(messages.showMessage(Message{"Go?", "Corvena", MessageButtons::OkCancel}),
              MessageAnswer::Cancel);
    EXPECT_EQ(messages.showMessage(Message{"Go?", "Corvena", MessageButtons::YesNo}),
              MessageAnswer::No);
    EXPECT_EQ(messages.showMessage(Message{"Fine."}), MessageAnswer::Ok);
    std::fclose(out);
}

}  // namespace
}  // namespace corvena
