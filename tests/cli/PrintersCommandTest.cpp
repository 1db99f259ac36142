/*
 * Runs the corvena executable's printers subcommand as a child process and checks its exit status,
 * standard output and standard error. Each test gets a fresh temporary directory. That directory
 * is the child's working directory, and its CORV20.INI is passed with --config. Every run gets the
 * kNoCups environment, so no system print queue is seen. The plain tests check the listing of the
 * built-in PDF printer and of its folder. The parameterized cases check that an operand or an
 * unknown option gives status 2, a message and then the usage line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Process.h"

namespace corvena {
namespace {

using test::ProcessResult;
using test::TempDir;

// Without a print server the system has no print queue, even while a cupsd
// runs on the machine.
// The system's paper is Letter unless a test says otherwise.
const std::map<std::string, std::string> kNoCups{{"CUPS_SERVER", "/nonexistent.sock"},
                                                 {"PAPERSIZE", "letter"}};

class PrintersCommandTest : public ::testing::Test {
protected:
    // Puts the caller's arguments after the fixed "printers --config <dir>/CORV20.INI", so each
    // case lists only its extras. The configuration file need not exist, since the first test
    // writes none and still expects status 0.
    ProcessResult printers(std::vector<std::string> args = {}) {
        std::vector<std::string> argv{CORVENA_EXE, "printers", "--config", dir.file("CORV20.INI")};
        argv.insert(argv.end(), args.begin(), args.end());
        return test::runProcess(argv, dir.path(), kNoCups);
    }

    TempDir dir;
};

TEST_F(PrintersCommandTest, WithoutCupsTheBuiltInPrinterIsTheDefault) {
    ProcessResult result = printers();
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The asterisk marks the default printer. With no configuration written, the PDF folder shown
    // is the temporary directory.
    EXPECT_EQ(test::splitLines(result.out),
              (std::vector<std::string>{
                  "  PRINTER  ORIENTATION  PAPER   DPI  PRINTABLE AREA (INCHES)",
                  "* PDF      Portrait     Letter  600  8.50 x 11.00 at 0.00, 0.00 on 8.50 x 11.00",
                  "PDF writes each document to " + dir.path() + "/<name>.pdf.",
                  "No system printer was found; the built-in printer PDF is the default."}));
}

TEST_F(PrintersCommandTest, ShowsTheConfiguredFolder) {
    dir.write("CORV20.INI", "[Platform]\nPdfFolder=/srv/listings\n");
    ProcessResult result = printers();
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    // The surrounding newlines make the sentence match only as a whole line of output.
    EXPECT_NE(result.out.find("\nPDF writes each document to /srv/listings/<name>.pdf.\n"),
              std::string::npos)
        << result.out;
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string firstLine;
};

// Google Test prints a parameter through this overload; printing only the name keeps failure
// messages short.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintersUsage : public PrintersCommandTest,
                      public ::testing::WithParamInterface<UsageCase> {};

TEST_P(PrintersUsage, IsAnErrorWithTheUsage) {
    ProcessResult result = printers(GetParam().args);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_EQ(result.out, "");
    const auto lines = test::splitLines(result.err);
    // This is an ASSERT so that lines[1] is never read when standard error holds fewer than two
    // lines.
    ASSERT_GE(lines.size(), 2u) << result.err;
    EXPECT_EQ(lines[0], GetParam().firstLine);
    EXPECT_EQ(lines[1], "usage: corvena printers [--config FILE]");
}

// The lambda names each instance after UsageCase::name, so a failure reads as .../AnOperand or
// .../AnUnknownOption.
INSTANTIATE_TEST_SUITE_P(Cases, PrintersUsage,
                         ::testing::Values(UsageCase{"AnOperand",
                                                     {"lp0"},
                                                     "corvena printers: unexpected argument 'lp0'"},
                                           UsageCase{
                                               "AnUnknownOption",
                                               {"--printer", "PDF"},
                                               "corvena printers: unknown option '--printer'"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvena
