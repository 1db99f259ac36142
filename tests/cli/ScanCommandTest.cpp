/*
 * Runs the corvena scan subcommand as a child process in a fresh temporary directory, with
 * CORV20.INI there passed by --config. Most tests read the --json report, which holds one object
 * per source line. Each object carries the text with tabs expanded and "tags" with one letter per
 * character: N for code, C for comment. It also carries the comment nesting depth at the end of
 * the line and the open comment's delimiter. Other tests cover the plain output and its bold,
 * per-file errors that leave the rest scanned, and usage errors that exit with 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Process.h"

namespace corvena {
namespace {

using test::ProcessResult;
using test::TempDir;

class ScanCommandTest : public ::testing::Test {
protected:
    // Unlike the printers fixture, this passes no environment map to runProcess.
    ProcessResult scan(std::vector<std::string> args) {
        std::vector<std::string> argv{CORVENA_EXE, "scan", "--config", dir.file("CORV20.INI")};
        argv.insert(argv.end(), args.begin(), args.end());
        return test::runProcess(argv, dir.path());
    }

    TempDir dir;
};

TEST_F(ScanCommandTest, JsonReportsNestedDepthLineByLine) {
    dir.write("nest.c",
              "int a; /* outer /* inner\n"
              "\tstill inner */ outer\n"
              "*/ int b; // done\n"
              "x = \"/* not */\";\n");
    ProcessResult result = scan({"--json", "nest.c"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::vector<std::string> expected{
        R"({"file":"nest.c","line":1,"text":"int a; /* outer /* inner","tags":"NNNNNNNCCCCCCCCCCCCCCCCC","depth":2,"delimiter":0})",
        R"({"file":"nest.c","line":2,"text":"   still inner */ outer","tags":"CCCCCCCCCCCCCCCCCCCCCCC","depth":1,"delimiter":0})",
        R"({"file":"nest.c","line":3,"text":"*/ int b; // done","tags":"CCNNNNNNNNCCCCCCC","depth":0,"delimiter":0})",
        R"({"file":"nest.c","line":4,"text":"x = \"/* not */\";","tags":"NNNNNNNNNNNNNNNN","depth":0,"delimiter":0})"};
    EXPECT_EQ(test::splitLines(result.out), expected);
}

TEST_F(ScanCommandTest, JsonCarriesBytesAndAssemblerDelimiter) {
    // The byte 0xE9 comes out as the UTF-8 "é". "COMMENT " is 8 code characters and "~ café" is 6
    // comment characters. The comment stays open at the line's end, so the depth is 1 and the
    // delimiter is 126, the code of '~'.
    dir.write("a.asm", "COMMENT ~ caf\xE9\n");
    ProcessResult result = scan({"--json", "a.asm"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out,
              "{\"file\":\"a.asm\",\"line\":1,\"text\":\"COMMENT ~ caf\xC3\xA9\","
              "\"tags\":\"NNNNNNNNCCCCCC\",\"depth\":1,\"delimiter\":126}\n");
}

TEST_F(ScanCommandTest, MissingConfigurationIsCreatedWithDefaults) {
    dir.write("x.c", "x;\n");
    ASSERT_EQ(scan({"x.c"}).exitStatus, 0);
    const std::string config = test::readFile(dir.file("CORV20.INI"));
    // rfind with position 0 tests that the file starts with [Misc].
    EXPECT_EQ(config.rfind("[Misc]", 0), 0u) << config;
    EXPECT_NE(config.find("TabStop=3"), std::string::npos);
}

TEST_F(ScanCommandTest, TabStopAndUserSyntaxComeFromTheConfiguration) {
    // The file is m.mac while the extension is configured as .MAC, so the match ignores case.
    // TabStop=4 turns the tab into four blanks: "    x " is 6 code characters and "-- note" is 7
    // comment characters.
    dir.write("CORV20.INI",
              "[PageLayout]\nTabStop=4\n[Custom]\nCustomExtension=.MAC\nCustomSingle=--\n"
              "CustomStart=<<\nCustomEnd=>>\nCustomUse=1\n");
    dir.write("m.mac", "\tx -- note\n<< a\nb >> y\n");
    ProcessResult result = scan({"--json", "m.mac"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const auto lines = test::splitLines(result.out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find(R"("text":"    x -- note","tags":"NNNNNNCCCCCCC")"), std::string::npos)
        << lines[0];
    // "<< a" opens a block comment that is still open at the line's end. "b >>" closes it, which
    // leaves " y" as code.
    EXPECT_NE(lines[1].find(R"("tags":"CCCC","depth":1)"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(R"("tags":"CCCCNN","depth":0)"), std::string::npos) << lines[2];
}

TEST_F(ScanCommandTest, LanguageOptionOverridesTheFileName) {
    dir.write("p.c", "{ brace } // slash\n");
    // The name and the number must give the same tags: "{ brace }" is 9 comment characters and "//
    // slash" is code.
    for (const std::string lang : {"Pascal", "104"}) {
        ProcessResult result = scan({"--json", "--lang", lang, "p.c"});
        ASSERT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_NE(result.out.find(R"("tags":"CCCCCCCCCNNNNNNNNN")"), std::string::npos)
            << lang << ": " << result.out;
    }
}

// With Generic syntax "//" is not a comment, so every character is N. The note goes to standard
// error, but the exit status stays 0.
TEST_F(ScanCommandTest, UnknownExtensionIsScannedAsGenericWithANote) {
    dir.write("notes.txt", "a // b\n");
    ProcessResult result = scan({"--json", "notes.txt"});
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_NE(result.out.find(R"("tags":"NNNNNN")"), std::string::npos);
    EXPECT_EQ(result.err,
              "corvena: No comment syntax is known for notes.txt; it is scanned as Generic.\n");
}

// A 600-character line is over the 500 limit. The errors appear in argument order, good.c is still
// reported, and the status is 1.
TEST_F(ScanCommandTest, BadFilesAreReportedAndTheRestScanned) {
    dir.write("long.c", std::string(600, 'x') + "\n");
    dir.write("good.c", "ok;\n");
    ProcessResult result = scan({"--json", "missing.c", "long.c", "good.c"});
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.err,
              "corvena: File missing.c does not seem to exist.\n"
              "corvena: Source file long.c contains a line which is longer than 500 characters.  "
              "Print job aborting.\n");
    EXPECT_EQ(result.out,
              R"({"file":"good.c","line":1,"text":"ok;","tags":"NNN","depth":0,"delimiter":0})"
              "\n");
}

TEST_F(ScanCommandTest, BoldOnlyWhenAsked) {
    dir.write("b.c", "a /* c */\n");
    // Output is captured through a pipe, so the default gives no escapes.
    EXPECT_EQ(scan({"b.c"}).out, "a /* c */\n");  // not a terminal
    EXPECT_EQ(scan({"--color=never", "b.c"}).out, "a /* c */\n");
    // SGR 1 turns bold on for the comment and SGR 22 returns to normal intensity.
    EXPECT_EQ(scan({"--color=always", "b.c"}).out, "a \x1b[1m/* c */\x1b[22m\n");
}

TEST_F(ScanCommandTest, ControlBytesNeverReachTheTerminal) {
    dir.write("e.c", "a \x1b[2J b\n");
    ProcessResult result = scan({"--color=always", "e.c"});
    EXPECT_EQ(result.out.find('\x1b'), std::string::npos);
    // Even with --color=always, the ESC byte from the source is shown as U+FFFD (EF BF BD).
    EXPECT_NE(result.out.find("\xEF\xBF\xBD[2J"), std::string::npos);
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    const char* problem;
};

class ScanUsageTest : public ScanCommandTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ScanUsageTest, ExitsWithTwo) {
    // x.c exists, so only the arguments can be at fault.
    dir.write("x.c", "x;\n");
    ProcessResult result = scan(GetParam().args);
    EXPECT_EQ(result.exitStatus, 2);
    EXPECT_NE(result.err.find(GetParam().problem), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("usage: corvena scan"), std::string::npos);
    EXPECT_EQ(result.out, "");
}

// An out-of-range number such as 40000 is reported like an unknown name. "--lang" placed after the
// file with nothing following still needs a value.
INSTANTIATE_TEST_SUITE_P(
    Errors, ScanUsageTest,
    ::testing::Values(UsageCase{"NoFile", {}, "no file given"},
                      UsageCase{"UnknownOption", {"--bogus", "x.c"}, "unknown option '--bogus'"},
                      UsageCase{"ShortOption", {"-j", "x.c"}, "unknown option '-j'"},
                      UsageCase{"UnknownLanguage", {"--lang", "Rust", "x.c"},
                                "unknown language 'Rust'"},
                      UsageCase{"LanguageOutOfRange", {"--lang", "40000", "x.c"},
                                "unknown language '40000'"},
                      UsageCase{"BadColor", {"--color=sometimes", "x.c"}, "--color takes"},
                      UsageCase{"LangWithoutValue", {"x.c", "--lang"}, "needs a value"}),
    [](const auto& info) { return std::string(info.param.name); });

// "--" ends option parsing, so "-odd.c" is taken as a file rather than an unknown option.
TEST_F(ScanCommandTest, DoubleDashAllowsNamesStartingWithDash) {
    dir.write("-odd.c", "x; // y\n");
    ProcessResult result = scan({"--json", "--", "-odd.c"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_NE(result.out.find(R"("file":"-odd.c")"), std::string::npos);
}

}  // namespace
}  // namespace corvena
