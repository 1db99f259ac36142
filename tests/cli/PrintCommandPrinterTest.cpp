/*
 * Checks how print picks and sets up a printer when no print queue is reachable: the folder the
 * built-in PDF printer writes to, the paper and orientation options, that these choices are not
 * saved, and which option sets are refused. PrintCommandPrinterTest writes a.c into a fresh
 * temporary directory, runs print quietly there and reads page sizes from the PDFs with pdfinfo.
 * configure makes a new configuration file with a printers run and appends lines to it, so a
 * case's settings sit inside a complete file. Each parameterised suite names its cases through
 * PrintTo.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/Process.h"

namespace corvena {
namespace {

using test::ProcessResult;
using test::TempDir;

// No print queue: the default printer is the built-in PDF printer, on the
// system's paper, which is Letter here.
const std::map<std::string, std::string> kNoCups{{"CUPS_SERVER", "/nonexistent.sock"},
                                                 {"PAPERSIZE", "letter"}};

class PrintCommandPrinterTest : public ::testing::Test {
protected:
    // Every test prints this one source, so a.c.pdf is the document the checks look for.
    PrintCommandPrinterTest() { dir.write("a.c", "int a; /* note */\n"); }

    ProcessResult print(std::vector<std::string> args) {
        std::vector<std::string> argv{CORVENA_EXE, "print", "--config", dir.file("CORV20.INI"),
                                      "--quiet"};
        argv.insert(argv.end(), args.begin(), args.end());
        return test::runProcess(argv, dir.path(), kNoCups);
    }

    // Returns the text after "Page size:" with its padding skipped, e.g. "612 x 792 pts (letter)",
    // or an empty string when pdfinfo prints no such line.
    std::string pageSize(const std::string& pdf) {
        for (const auto& line : test::splitLines(test::runTool({"pdfinfo", pdf}).out)) {
            if (line.rfind("Page size:", 0) == 0) {
                return line.substr(line.find_first_not_of(' ', 10));
            }
        }
        return "";
    }

    /// A new configuration file with more lines at its end.
    void configure(const std::string& extra) {
        // The printers run writes the new file that the extra lines are appended to; ASSERT_EQ
        // here returns from configure only, not from the calling test.
        ASSERT_EQ(test::runProcess({CORVENA_EXE, "printers", "--config", dir.file("CORV20.INI")},
                                   dir.path(), kNoCups)
                      .exitStatus,
                  0);
        dir.write("CORV20.INI", test::readFile(dir.file("CORV20.INI")) + extra);
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(dir.file(name)); }

    TempDir dir;
};

struct FolderCase {
    const char* name;
    std::string config;  ///< added to a new file
    // Options placed before a.c on the print command line.
    std::vector<std::string> options;
    std::string document;  ///< where the document must be, relative to the directory
};

void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class WhereDocumentsGo : public PrintCommandPrinterTest,
                         public ::testing::WithParamInterface<FolderCase> {};

TEST_P(WhereDocumentsGo, OneDocumentInTheFolder) {
    const FolderCase& c = GetParam();
    // Both candidate folders exist beforehand, so a document that lands in the wrong one is seen
    // there instead of failing for a missing folder.
    for (const char* folder : {"configured", "given"}) {
        ::mkdir(dir.file(folder).c_str(), 0755);
    }
    // An empty config leaves the configuration file to print's own first run.
    if (!c.config.empty()) {
        configure(c.config);
    }
    std::vector<std::string> args = c.options;
    args.push_back("a.c");
    ProcessResult result = print(args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The document must be in exactly one of the three places, the one the case names.
    for (const char* candidate : {"a.c.pdf", "configured/a.c.pdf", "given/a.c.pdf"}) {
        EXPECT_EQ(exists(candidate), c.document == candidate) << candidate;
    }
}

// With no --output, PdfFolder decides, whether the PDF printer is the default or named. --output
// takes precedence over PdfFolder.
INSTANTIATE_TEST_SUITE_P(
    Cases, WhereDocumentsGo,
    ::testing::Values(FolderCase{"DefaultPrinterIntoTheCurrentDirectory", "", {}, "a.c.pdf"},
                      FolderCase{"DefaultPrinterIntoTheConfiguredFolder",
                                 "[Platform]\nPdfFolder=configured\n",
                                 {},
                                 "configured/a.c.pdf"},
                      FolderCase{"BuiltInPrinterByNameIntoTheConfiguredFolder",
                                 "[Platform]\nPdfFolder=configured\n",
                                 {"--printer", "PDF"},
                                 "configured/a.c.pdf"},
                      FolderCase{"OutputWinsOverTheConfiguredFolder",
                                 "[Platform]\nPdfFolder=configured\n",
                                 {"--output", "given"},
                                 "given/a.c.pdf"},
                      FolderCase{"BuiltInPrinterByNameWithOutput",
                                 "",
                                 {"--printer", "PDF", "--output", "given"},
                                 "given/a.c.pdf"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PageCase {
    const char* name;
    // Options placed before a.c; every case here writes a.c.pdf in the directory itself.
    std::vector<std::string> options;
    std::string pageSize;
};

void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class PageOptions : public PrintCommandPrinterTest,
                    public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageOptions, SetThePaperOfTheDocument) {
    std::vector<std::string> args = GetParam().options;
    args.push_back("a.c");
    ProcessResult result = print(args);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(pageSize(dir.file("a.c.pdf")), GetParam().pageSize);
}

// Letter comes from PAPERSIZE. Landscape swaps width and height, e.g. 612 x 792 becomes 792 x 612,
// and pdfinfo gives Legal no name.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageOptions,
    ::testing::Values(PageCase{"TheBuiltInPrintersOwn", {}, "612 x 792 pts (letter)"},
                      PageCase{"Landscape", {"--landscape"}, "792 x 612 pts (letter)"},
                      PageCase{"Portrait", {"--portrait"}, "612 x 792 pts (letter)"},
                      PageCase{"A4", {"--paper", "A4"}, "595 x 842 pts (A4)"},
                      PageCase{"PaperNamesIgnoreCase", {"--paper", "a4"}, "595 x 842 pts (A4)"},
                      PageCase{"LegalLandscapeByName",
                               {"--printer", "PDF", "--paper", "LEGAL", "--landscape"},
                               "1008 x 612 pts"},
                      PageCase{
                          "WithOutput", {"--output", ".", "--paper", "A5"}, "420 x 595 pts (A5)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintCommandPrinterTest, ThePrinterChoiceIsNotSaved) {
    // The first run writes the configuration file, and the second run, with a named printer,
    // orientation and paper, must leave it byte for byte as it was.
    ASSERT_EQ(print({"a.c"}).exitStatus, 0);
    const std::string before = test::readFile(dir.file("CORV20.INI"));
    ASSERT_EQ(print({"--printer", "PDF", "--landscape", "--paper", "A4", "a.c"}).exitStatus, 0);
    EXPECT_EQ(test::readFile(dir.file("CORV20.INI")), before);
    // The file has no [Platform] section at all, so none of those choices went into it.
    EXPECT_EQ(before.find("[Platform]"), std::string::npos);
}

struct RefusedCase {
    const char* name;
    std::vector<std::string> options;
    std::string firstLine;
    bool usage;  ///< the usage follows the problem
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class Refused : public PrintCommandPrinterTest,
                public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, BeforeTheBatchStarts) {
    std::vector<std::string> args = GetParam().options;
    args.push_back("a.c");
    ProcessResult result = print(args);
    // A usage error is 2; a printer that is not there means the batch cannot run.
    EXPECT_EQ(result.exitStatus, GetParam().usage ? 2 : 3);
    const auto lines = test::splitLines(result.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], GetParam().firstLine);
    // The usage line comes second exactly when usage is set; with fewer than two lines it counts
    // as absent.
    EXPECT_EQ(lines.size() > 1 && lines[1].rfind("usage: corvena print", 0) == 0, GetParam().usage)
        << result.err;
    // The refusal comes before any document is made.
    EXPECT_FALSE(exists("a.c.pdf"));
}

// Printer names must match exactly, so 'pdf' is refused although 'PDF' exists, while paper names
// ignore case. --output with --printer Office is a usage error with status 2 even though no queue
// named Office exists, so the option pair is checked before the name.
INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        RefusedCase{"UnknownPrinter",
                    {"--printer", "NoSuchQueue"},
                    "corvena print: there is no printer named 'NoSuchQueue' ('corvena printers' "
                    "lists them)",
                    false},
        RefusedCase{"PrinterNamesAreExact",
                    {"--printer", "pdf"},
                    "corvena print: there is no printer named 'pdf' ('corvena printers' lists "
                    "them)",
                    false},
        RefusedCase{"UnknownPaper",
                    {"--paper", "B99"},
                    "corvena print: unknown paper 'B99' (Letter, A4, Legal, ...)",
                    true},
        RefusedCase{"BothOrientations",
                    {"--landscape", "--portrait"},
                    "corvena print: --landscape and --portrait cannot be used together",
                    true},
        RefusedCase{"OutputWithAQueue",
                    {"--printer", "Office", "--output", "."},
                    "corvena print: --output writes PDF files; it cannot be used with --printer "
                    "Office",
                    true},
        RefusedCase{"PaperWithTheTestDevice",
                    {"--trace", "t.trace", "--paper", "A4"},
                    "corvena print: --paper cannot be used with --trace",
                    true},
        RefusedCase{"PrinterWithTheTestDevice",
                    {"--trace", "t.trace", "--printer", "PDF"},
                    "corvena print: --printer cannot be used with --trace",
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace corvena
