/*
 * Runs print end to end and checks what it produces: a golden trace of a small batch drawn on the
 * test device, trace geometry, PDF files with their fonts and text, file names when sources share
 * a name, byte-identical --reproducible output on one core and on all, output folders, and the
 * exit status and messages for each outcome. PrintCommandTest gives each test a fresh temporary
 * directory and runs print quietly there with its configuration file. Several tests first make a
 * new configuration with a run on a missing file, which exits 1 but still writes the file, and
 * then edit or compare it. PDFs are inspected with the poppler tools and qpdf.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TraceReader.h"

namespace corvena {
namespace {

using test::ProcessResult;
using test::TempDir;

class PrintCommandTest : public ::testing::Test {
protected:
    // config is set once the directory exists, so every run in a test names the same file.
    PrintCommandTest() { config = dir.file("CORV20.INI"); }

    ProcessResult print(std::vector<std::string> args) {
        std::vector<std::string> argv{CORVENA_EXE, "print", "--config", config, "--quiet"};
        argv.insert(argv.end(), args.begin(), args.end());
        return test::runProcess(argv, dir.path());
    }

    TempDir dir;
    std::string config;
};

// A header and footer of our own: title centred at the top, page number at
// the top right, date at the bottom left, only the header rule.
constexpr const char* kBatchConfig =
    "[HeaderFooter]\n"
    "WantTitle=1\nTitleHorz=2\nTitleVert=1\n"
    "WantPageNum=1\nPageNumHorz=3\nPageNumVert=1\n"
    "WantDate=1\nDateHorz=1\nDateVert=2\n"
    "WantHeaderSep=1\nWantFooterSep=0\nUseTodaysDate=1\n";

TEST_F(PrintCommandTest, GoldenTraceOfASmallBatch) {
    // Written as a new file would be, then the header keys replaced.
    ASSERT_EQ(print({"--trace", dir.file("ignored.trace"), "none.c"}).exitStatus, 1);
    // The run above exits 1 on the missing none.c but still writes a complete new configuration,
    // which is read here.
    std::string ini = test::readFile(config);
    // Everything from [HeaderFooter] up to [Custom] is replaced, so the generated file must hold
    // both sections in that order; the added blank line keeps [Custom] apart.
    const std::size_t start = ini.find("[HeaderFooter]");
    const std::size_t end = ini.find("[Custom]");
    ini.replace(start, end - start, std::string(kBatchConfig) + "\n");
    dir.write("CORV20.INI", ini);

    // The sources cover a comment that spans lines after tabs, a Pascal brace comment with a brace
    // inside it, braces inside a string, and an assembler COMMENT block.
    dir.write("queue.c",
              "/* A ring buffer of ints. */\n"
              "int ring[8]; /* storage\n"
              "\t\t   continues */ int head, tail;\n"
              "int next(int i) { return (i + 1) % 8; } // wrap\n");
    dir.write("Stack.pas",
              "program Stack; { a fixed stack }\n"
              "var top: Integer; { 0 = empty {nested} still }\n"
              "begin top := 0; WriteLn(\"{ not a comment }\") end.\n");
    dir.write("SUM.ASM", "; sum\n\tmov ax, 1 ; one\nCOMMENT * block\nstill * done\n");
    const std::string trace = dir.file("batch.trace");
    // --today fixes the printed date, so the trace does not change from one day to the next.
    ProcessResult result =
        print({"--trace", trace, "--today", "2026-01-02", "SUM.ASM", "queue.c", "Stack.pas"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string golden = std::string(CORVENA_TEST_DATA_DIR) + "/print/batch.trace";
    // With CORVENA_UPDATE_GOLDEN set, the new trace first replaces the stored one, so the
    // comparison then passes; without it, the trace must match the stored file exactly.
    if (std::getenv("CORVENA_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::copy_file(trace, golden,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(test::readFile(trace), test::readFile(golden));
    // The list order: sorted without regard to case.
    const auto docs = test::summariesStartingWith(test::readFile(trace), "startdoc");
    EXPECT_EQ(docs, (std::vector<std::string>{"startdoc queue.c", "startdoc Stack.pas",
                                              "startdoc SUM.ASM"}));
}

TEST_F(PrintCommandTest, TraceGeometryOptions) {
    dir.write("a.c", "x\n");
    const std::string trace = dir.file("a.trace");
    // A 600 dpi page of 5100 by 6600 pixels, i.e. 8.5 by 11 inches, printable everywhere from the
    // origin, so margins are measured from the paper's edge.
    ASSERT_EQ(print({"--trace", trace, "--trace-dpi", "600,600", "--trace-page", "5100,6600",
                     "--trace-offset", "0,0", "--trace-printable", "5100,6600", "a.c"})
                  .exitStatus,
              0);
    const auto ops = test::traceOps(test::readFile(trace));
    // The first text drawn with bottom alignment is taken as a body line.
    const auto body = std::find_if(ops.begin(), ops.end(), [](const auto& op) {
        return op["op"] == "text" && op["valign"] == "bottom";
    });
    ASSERT_NE(body, ops.end());
    EXPECT_EQ((*body)["font"]["height"], -83);
    EXPECT_EQ((*body)["x"], 600);  // a one-inch margin with no unprintable border
}

TEST_F(PrintCommandTest, PdfFilesWithTwoEmbeddedFontsAndTheSourceText) {
    dir.write("hello.c", "int main(void) /* entry */\n{\n    return 0; // done\n}\n");
    dir.write("notes.pas", "{ only a comment }\n");
    const std::string out = dir.file("out");
    ::mkdir(out.c_str(), 0755);
    // The out folder is made beforehand here; other tests check that a missing one is made.
    ProcessResult result = print({"--output", out, "hello.c", "notes.pas"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string pdf = out + "/hello.c.pdf";
    ProcessResult fonts = test::runTool({"pdffonts", pdf});
    // The bold face must be among the fonts. A line counts toward embedded when it names CID
    // TrueType and shows " yes " somewhere in it.
    EXPECT_NE(fonts.out.find("LiberationMono-Bold"), std::string::npos) << fonts.out;
    int embedded = 0;
    for (const auto& line : test::splitLines(fonts.out)) {
        if (line.find("CID TrueType") != std::string::npos &&
            line.find(" yes ") != std::string::npos) {
            ++embedded;
        }
    }
    EXPECT_EQ(embedded, 2) << fonts.out;
    // -layout keeps each source line's spacing, so whole lines with their comments can be searched
    // for.
    ProcessResult text = test::runTool({"pdftotext", "-layout", pdf, "-"});
    EXPECT_NE(text.out.find("int main(void) /* entry */"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("return 0; // done"), std::string::npos);
    EXPECT_NE(text.out.find("Page 1"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(out + "/notes.pas.pdf"));
    // qpdf --check exits 0 only when it finds no problem in the file's structure.
    EXPECT_EQ(test::runTool({"qpdf", "--check", pdf}).exitStatus, 0);
}

TEST_F(PrintCommandTest, SameNamesInTwoFoldersNeverOverwriteEachOther) {
    ::mkdir(dir.file("a").c_str(), 0755);
    ::mkdir(dir.file("b").c_str(), 0755);
    dir.write("a/MAIN.C", "int a;\n");
    dir.write("b/MAIN.C", "int b;\n");
    // Both files are named MAIN.C, so the second one's PDF gets " (2)" before .pdf; the extracted
    // text shows which source each PDF holds.
    ProcessResult result = print({"--output", ".", "a/MAIN.C", "b/MAIN.C"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(test::runTool({"pdftotext", dir.file("MAIN.C.pdf"), "-"}).out.find("int a;"),
              std::string::npos);
    EXPECT_NE(test::runTool({"pdftotext", dir.file("MAIN.C (2).pdf"), "-"}).out.find("int b;"),
              std::string::npos);
}

TEST_F(PrintCommandTest, ReproducibleRunsGiveIdenticalFiles) {
    dir.write("r.c", "int r; /* same */\n");
    ::mkdir(dir.file("one").c_str(), 0755);
    ::mkdir(dir.file("two").c_str(), 0755);
    for (const char* folder : {"one", "two"}) {
        // The same date and --reproducible in two folders must give byte-identical files; the
        // empty check keeps two empty reads from passing as equal.
        ASSERT_EQ(print({"--reproducible", "--today", "2026-01-02", "--output", folder, "r.c"})
                      .exitStatus,
                  0);
    }
    const std::string first = test::readFile(dir.file("one/r.c.pdf"));
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, test::readFile(dir.file("two/r.c.pdf")));
}

TEST_F(PrintCommandTest, ReproducibleFilesAreTheSameOnOneCoreAsOnAll) {
    // Pages are compressed on a second core when there is one; the bytes must
    // not depend on it, over many pages and a batch of several documents.
    std::string source;
    // 2000 rows make many pages. Each row's value varies, e.g. row 3 gives 23757 % 1000 = 757, and
    // each comment holds a backslash and a non-ASCII é.
    for (int row = 0; row < 2000; ++row) {
        source += "int value_" + std::to_string(row) + " = " + std::to_string(row * 7919 % 1000) +
                  "; /* row (" + std::to_string(row) + ") \\ caf\u00e9 */\n";
    }
    dir.write("long.c", source);
    dir.write("short.c", "int s;\n");
    ::mkdir(dir.file("all").c_str(), 0755);
    ::mkdir(dir.file("one").c_str(), 0755);
    const std::vector<std::string> args{"--reproducible", "--today", "2026-01-02", "long.c",
                                        "short.c"};
    std::vector<std::string> all{CORVENA_EXE, "print",    "--config", config,
                                 "--quiet",   "--output", "all"};
    all.insert(all.end(), args.begin(), args.end());
    ASSERT_EQ(test::runProcess(all, dir.path()).exitStatus, 0);
    // taskset -c 0 pins the process to the first CPU, so this run has one core.
    std::vector<std::string> one{"/usr/bin/taskset", "-c", "0"};
    one.insert(one.end(), all.begin(), all.end());
    // The folder name is the word just before args. For example, all has 12 entries, so one has
    // 15, and index 15 - 5 - 1 = 9 is where "all" follows --output.
    one[one.size() - args.size() - 1] = "one";
    const ProcessResult single = test::runProcess(one, dir.path());
    ASSERT_EQ(single.exitStatus, 0) << single.err;
    for (const char* name : {"long.c.pdf", "short.c.pdf"}) {
        const std::string bytes = test::readFile(dir.file(std::string("all/") + name));
        // Over 1000 bytes, so a stub file cannot pass by being equal to another stub.
        EXPECT_GT(bytes.size(), 1000u) << name;
        EXPECT_EQ(bytes, test::readFile(dir.file(std::string("one/") + name))) << name;
    }
    const ProcessResult check = test::runTool({"qpdf", "--check", dir.file("all/long.c.pdf")});
    EXPECT_EQ(check.exitStatus, 0) << check.out;
}

TEST_F(PrintCommandTest, ABatchOnAllCoresSaysAndWritesWhatItDoesOnOne) {
    // Sources printed ahead on other cores must leave the batch as one core
    // prints it: the same files under the same names, the same messages in
    // the same order, the same exit status, a document that cannot be
    // written failing in its turn.
    ::mkdir(dir.file("x").c_str(), 0755);
    ::mkdir(dir.file("y").c_str(), 0755);
    dir.write("x/MAIN.C", "int x; /* x */\n");
    dir.write("y/MAIN.C", "int y; /* y */\n");
    dir.write("a.c", "int a;\n");
    // b.unknown has no known language, c.c holds a byte 1 and is printed because --binary print is
    // given, and missing.c is never written.
    dir.write("b.unknown", "what is this\n");
    dir.write("c.c", "int c; \x01\n");
    dir.write("d.c", "int d;\n");
    dir.write("e.c", "int e;\n");
    // Twelve more sources lengthen the batch, so other cores have sources to print ahead.
    for (int k = 0; k < 12; ++k) {
        const std::string name = "m" + std::to_string(k) + ".c";
        dir.write(name, "int m" + std::to_string(k) + "; /* " + name + " */\n");
    }
    const std::vector<std::string> files{"x/MAIN.C", "y/MAIN.C",  "a.c", "b.unknown",
                                         "c.c",      "missing.c", "d.c", "e.c"};
    // Each run starts from an empty out folder.
    auto run = [&](bool oneCore) {
        std::filesystem::remove_all(dir.file("out"));
        ::mkdir(dir.file("out").c_str(), 0755);
        // d.c cannot be written: a folder has its name.
        ::mkdir(dir.file("out/d.c.pdf").c_str(), 0755);
        std::vector<std::string> argv;
        // With oneCore the program runs under taskset on CPU 0; otherwise it runs directly.
        if (oneCore) {
            argv = {"/usr/bin/taskset", "-c", "0"};
        }
        for (const std::string& arg :
             {std::string(CORVENA_EXE), std::string("print"), std::string("--config"), config,
              std::string("--quiet"), std::string("--reproducible"), std::string("--today"),
              std::string("2026-01-02"), std::string("--binary"), std::string("print"),
              std::string("--output"), std::string("out")}) {
            argv.push_back(arg);
        }
        argv.insert(argv.end(), files.begin(), files.end());
        for (int k = 0; k < 12; ++k) {
            argv.push_back("m" + std::to_string(k) + ".c");
        }
        return test::runProcess(argv, dir.path());
    };
    const ProcessResult one = run(true);
    // The one-core files are moved aside, so the all-core run writes into a fresh out folder.
    std::filesystem::rename(dir.file("out"), dir.file("out-one"));
    const ProcessResult all = run(false);
    // Status 1 because missing.c and d.c fail while the other sources print.
    EXPECT_EQ(one.exitStatus, 1);
    EXPECT_EQ(all.exitStatus, one.exitStatus);
    // Standard error must match byte for byte, so the messages come in the same order on both
    // runs.
    EXPECT_EQ(all.err, one.err);
    EXPECT_NE(one.err.find("b.unknown"), std::string::npos) << one.err;
    EXPECT_NE(one.err.find("missing.c"), std::string::npos) << one.err;
    EXPECT_NE(one.err.find("d.c"), std::string::npos) << one.err;

    // d.c.pdf shows up in the list because the folder made in its place is still there.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("out"))) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected{"MAIN.C (2).pdf", "MAIN.C.pdf", "a.c.pdf", "b.unknown.pdf",
                                      "c.c.pdf",        "d.c.pdf",    "e.c.pdf"};
    for (int k = 0; k < 12; ++k) {
        expected.push_back("m" + std::to_string(k) + ".c.pdf");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected) << "no held document left behind";
    for (const std::string& name : expected) {
        // d.c.pdf is a folder on both runs, so it is left out of the byte comparison.
        if (name != "d.c.pdf") {
            EXPECT_EQ(test::readFile(dir.file("out/" + name)),
                      test::readFile(dir.file("out-one/" + name)))
                << name;
        }
    }
    // y/MAIN.C, the second MAIN.C given, also gets the " (2)" name when all cores are used.
    EXPECT_NE(test::runTool({"pdftotext", dir.file("out/MAIN.C (2).pdf"), "-"}).out.find("int y;"),
              std::string::npos);
}

TEST_F(PrintCommandTest, AMissingOutputFolderIsMadeWithItsParents) {
    dir.write("a.c", "x\n");
    // None of out, listings or today exists before the run; all three levels are made.
    ProcessResult result = print({"--output", "out/listings/today", "a.c"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("out/listings/today/a.c.pdf")));
}

TEST_F(PrintCommandTest, AConfiguredPdfFolderIsMadeToo) {
    dir.write("a.c", "x\n");
    // A new file first, then the folder added to it.
    ASSERT_EQ(print({"--trace", dir.file("ignored.trace"), "none.c"}).exitStatus, 1);
    // PdfFolder is set to an absolute path under the directory, and pdf/new does not exist before
    // print runs.
    dir.write("CORV20.INI",
              test::readFile(config) + "[Platform]\nPdfFolder=" + dir.file("pdf/new") + "\n");
    ProcessResult result = print({"--printer", "PDF", "a.c"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("pdf/new/a.c.pdf")));
}

TEST_F(PrintCommandTest, AFolderThatCannotBeWrittenShowsTheReason) {
    // Root ignores the folder's mode, so the write would not fail.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
    dir.write("a.c", "x\n");
    ::mkdir(dir.file("locked").c_str(), 0555);
    // The folder is made with mode 0555, which allows reading and entering it but not writing.
    ProcessResult result = print({"--output", "locked", "a.c"});
    EXPECT_EQ(result.exitStatus, 1);
    // Status 1, and the message begins with the failure to start a.c, followed by the system's
    // reason.
    EXPECT_EQ(result.err.rfind("corvena: The document a.c could not be started: ", 0), 0u)
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("locked/a.c.pdf")));
}

struct StatusCase {
    const char* name;
    std::vector<std::string> files;  // name=contents
    std::vector<std::string> options;
    int status;
    std::string err;
};

void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

class PrintCommandStatus : public PrintCommandTest,
                           public ::testing::WithParamInterface<StatusCase> {};

TEST_P(PrintCommandStatus, ExitStatusAndMessages) {
    std::vector<std::string> args = GetParam().options;
    // Every case prints to the trace device, so no PDFs are made and UsageOutputAndTrace meets
    // --trace.
    args.insert(args.begin(), {"--trace", dir.file("t.trace")});
    for (const std::string& fileSpec : GetParam().files) {
        // An entry without '=' is not written, so it stays a missing file; substr with npos keeps
        // the whole entry, e.g. "gone.c", as its name.
        const std::size_t equals = fileSpec.find('=');
        if (equals != std::string::npos) {
            dir.write(fileSpec.substr(0, equals), fileSpec.substr(equals + 1));
        }
        args.push_back(fileSpec.substr(0, equals));
    }
    ProcessResult result = print(args);
    EXPECT_EQ(result.exitStatus, GetParam().status) << result.err;
    std::string err = result.err;
    const std::string path = dir.path();
    // Each occurrence of the temporary directory's path becomes DIR, so the message about gone.c
    // compares as "File DIR/gone.c".
    for (std::size_t at; (at = err.find(path)) != std::string::npos;) {
        err.replace(at, path.size(), "DIR");
    }
    if (GetParam().status == 2) {
        // With no newline, npos + 1 wraps to 0 and err becomes empty.
        err = err.substr(0, err.find('\n') + 1);  // the usage follows the problem
    }
    EXPECT_EQ(err, GetParam().err);
}

// The program's question; each case appends the answer the command line gave, " Yes." or " No.".
const std::string kBinaryWarning =
    "corvena: Source file might be binary (non-text).  Character found is ASCII 1.  Unless you "
    "know that this character is printable, continuing is not recommended.  Do you wish to "
    "continue printing this file?";
const std::string kFormFeedWarning =
    "corvena: Source file contains hard page breaks (ASCII 0x0C - form feed).  All form feeds are "
    "converted to single space characters.  Do you wish to continue printing this file?";

// Unknown languages and form feeds are printed unless skip is given, and binary files are skipped
// unless print is given; a skip gives status 1. A 600-character line exceeds the 500 limit and
// also gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrintCommandStatus,
    ::testing::Values(
        StatusCase{"AllPrinted", {"a.c=x\n", "b.pas=y\n"}, {}, 0, ""},
        StatusCase{"MissingFile",
                   {"a.c=x\n", "gone.c"},
                   {},
                   1,
                   "corvena: File DIR/gone.c does not seem to exist.\n"},
        StatusCase{"UnknownLanguagePrintedByDefault",
                   {"notes.txt=x\n"},
                   {},
                   0,
                   "corvena: Don't know how to handle comments for notes.txt.  Press OK to print "
                   "using the 'normal' font, or Cancel to skip. OK.\n"},
        StatusCase{"UnknownLanguageSkipped",
                   {"notes.txt=x\n"},
                   {"--unknown", "skip"},
                   1,
                   "corvena: Don't know how to handle comments for notes.txt.  Press OK to print "
                   "using the 'normal' font, or Cancel to skip. Cancel.\n"},
        StatusCase{"BinarySkippedByDefault", {"b.c=a\x01\n"}, {}, 1, kBinaryWarning + " No.\n"},
        StatusCase{"BinaryPrintedWhenAsked",
                   {"b.c=a\x01\n"},
                   {"--binary", "print"},
                   0,
                   kBinaryWarning + " Yes.\n"},
        StatusCase{"FormFeedPrintedByDefault", {"f.c=a\fb\n"}, {}, 0, kFormFeedWarning + " Yes.\n"},
        StatusCase{"FormFeedSkipped",
                   {"f.c=a\fb\n"},
                   {"--formfeed", "skip"},
                   1,
                   kFormFeedWarning + " No.\n"},
        StatusCase{"LineTooLong",
                   {"l.c=" + std::string(600, 'x') + "\n"},
                   {},
                   1,
                   "corvena: Source file l.c contains a line which is longer than 500 "
                   "characters.  Print job aborting.\n"},
        StatusCase{"UsageNoFile", {}, {}, 2, "corvena print: no file given\n"},
        StatusCase{"UsageBadAnswer",
                   {"a.c=x\n"},
                   {"--binary", "maybe"},
                   2,
                   "corvena print: --binary takes print or skip, not 'maybe'\n"},
        StatusCase{"UsageBadDate",
                   {"a.c=x\n"},
                   {"--today", "2026-13-01"},
                   2,
                   "corvena print: --today takes a date as YYYY-MM-DD, not '2026-13-01'\n"},
        StatusCase{"UsageOutputAndTrace",
                   {"a.c=x\n"},
                   {"--output", "."},
                   2,
                   "corvena print: --output and --trace cannot be used together\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintCommandTest, BatchThatCannotStartExitsWithThree) {
    // NormalFont has no Points key, so the batch cannot start: status 3, and the trace stays
    // empty.
    dir.write("CORV20.INI", "[NormalFont]\nFaceName=Courier New\n[BoldFont]\nPoints=10\n");
    dir.write("a.c", "x\n");
    ProcessResult result = print({"--trace", dir.file("t.trace"), "a.c"});
    EXPECT_EQ(result.exitStatus, 3);
    EXPECT_EQ(result.err,
              "corvena: Please specify a point size to use for 'normal' uncommented code.  Use "
              "Format - Fonts from the main menu.\n");
    EXPECT_EQ(test::readFile(dir.file("t.trace")), "");
}

TEST_F(PrintCommandTest, AnsweredWarningsChangeNoKey) {
    // b.c holds both a byte 1 and a form feed, so two warnings are answered.
    dir.write("b.c", "a\x01\f\n");
    // The first run writes the configuration file, and the second run must leave it unchanged.
    ASSERT_EQ(print({"--trace", dir.file("t.trace"), "--binary", "print", "b.c"}).exitStatus, 0);
    const std::string before = test::readFile(config);
    ASSERT_EQ(print({"--trace", dir.file("t.trace"), "--binary", "print", "b.c"}).exitStatus, 0);
    EXPECT_EQ(test::readFile(config), before);
    // NeverWarnBinary stays 0: answering the warning does not turn it off.
    EXPECT_NE(before.find("NeverWarnBinary=0"), std::string::npos);
}

}  // namespace
}  // namespace corvena
