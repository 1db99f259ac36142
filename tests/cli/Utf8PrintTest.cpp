// Sources in UTF-8 through the real program: the fixtures of tests/data/utf8
// (comments in French, German, Polish, Greek, Russian and Japanese, a string
// with an emoji, a byte-order mark, CR LF lines) on the test device, in PDF
// files and in the scan; and what bad UTF-8 gets.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TestNames.h"
#include "support/TraceReader.h"

namespace corvena {
namespace {

using test::ProcessResult;
using test::TempDir;

const std::string kFixtures = std::string(CORVENA_TEST_DATA_DIR) + "/utf8";

class Utf8PrintTest : public ::testing::Test {
protected:
    Utf8PrintTest() {
        std::filesystem::copy_file(kFixtures + "/greetings.c", dir.file("greetings.c"));
        std::filesystem::copy_file(kFixtures + "/bom-crlf.c", dir.file("bom-crlf.c"));
    }

    ProcessResult run(const std::string& command, std::vector<std::string> args) {
        std::vector<std::string> argv{CORVENA_EXE, command, "--config", dir.file("CORV20.INI")};
        if (command == "print") {
            argv.insert(argv.end(), {"--quiet", "--today", "2026-01-02"});
        }
        argv.insert(argv.end(), args.begin(), args.end());
        return test::runProcess(argv, dir.path());
    }

    /// Prints to a fresh trace and returns its operations.
    std::vector<nlohmann::json> printTrace(std::vector<std::string> args, int status = 0) {
        const std::string trace = dir.file("out.trace");
        std::filesystem::remove(trace);
        args.insert(args.begin(), {"--trace", trace});
        const ProcessResult result = run("print", args);
        EXPECT_EQ(result.exitStatus, status) << result.err;
        lastError = result.err;
        return test::traceOps(test::readFile(trace));
    }

    TempDir dir;
    std::string lastError;  ///< standard error of the last printTrace()
};

/// The body's text operations: their weight (400 code, 700 comment), text
/// and advances.
struct BodyRun {
    int weight;
    std::string text;
    std::vector<int> adv;
    friend bool operator==(const BodyRun&, const BodyRun&) = default;
};

std::vector<BodyRun> bodyRuns(const std::vector<nlohmann::json>& ops) {
    std::vector<BodyRun> runs;
    for (const auto& op : ops) {
        if (op["op"] == "text" && op["valign"] == "bottom") {
            runs.push_back({op["font"]["weight"], op["text"], op["adv"].get<std::vector<int>>()});
        }
    }
    return runs;
}

/// Advances of 25 (one cell of Courier New 10 pt at 300 dpi) for ASCII and
/// other characters of one cell, 50 where `wide` says.
std::vector<int> cells(const std::string& pattern) {
    std::vector<int> adv;
    for (const char c : pattern) {
        adv.push_back(c == 'W' ? 50 : c == '0' ? 0 : 25);
    }
    return adv;
}

TEST_F(Utf8PrintTest, TraceCarriesTheCharactersTheirFontsAndAdvances) {
    const auto ops = printTrace({"greetings.c", "bom-crlf.c"});
    const std::string golden = kFixtures + "/fixtures.trace";
    std::string trace;
    for (const auto& op : ops) {
        trace += op.dump() + "\n";
    }
    if (std::getenv("CORVENA_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::copy_file(dir.file("out.trace"), golden,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(test::readFile(dir.file("out.trace")), test::readFile(golden));

    const std::vector<BodyRun> runs = bodyRuns(ops);
    auto has = [&runs](const BodyRun& run) {
        return std::find(runs.begin(), runs.end(), run) != runs.end();
    };
    // German: the identifier with its umlaut is code, the comment after it bold.
    EXPECT_TRUE(has({400, "static int größe = 42; ", cells("NNNNNNNNNNNNNNNNNNNNNNN")}));
    EXPECT_TRUE(has({700, "/* Bezeichner bleibt Code */", cells(std::string(28, 'N'))}));
    EXPECT_TRUE(has({700, "/* Polski: zażółć gęślą jaźń. */", cells(std::string(32, 'N'))}));
    EXPECT_TRUE(has({700, "/* Ελληνικά: Καλημέρα κόσμε. */", cells(std::string(31, 'N'))}));
    EXPECT_TRUE(
        has({700, "// Русский: Съешь же ещё этих мягких булок.", cells(std::string(43, 'N'))}));
    // Japanese: each ideograph and kana takes two cells.
    EXPECT_TRUE(has({700, "/* 日本語: こんにちは、世界。 */", cells("NNNWWWNNWWWWWWWWWNNN")}));
    // The emoji in a string is code and wide; the tab before it is three blanks.
    EXPECT_TRUE(
        has({400, "puts(\"Emoji: 😀 in a string\"); ", cells("NNNNNNNNNNNNNWNNNNNNNNNNNNNNNN")}));
    // The byte-order mark is gone and CR LF ends lines.
    EXPECT_TRUE(
        has({700, "/* Ein Kommentar mit Umlauten: äöü ÄÖÜ ß. */", cells(std::string(44, 'N'))}));
    EXPECT_TRUE(has({700, "/* Ωμέγα */", cells(std::string(11, 'N'))}));
    // Both documents are named as their files.
    EXPECT_EQ(test::summariesStartingWith(test::readFile(dir.file("out.trace")), "startdoc"),
              (std::vector<std::string>{"startdoc bom-crlf.c", "startdoc greetings.c"}));
}

/// Blanks leave no glyph, so pdftotext finds them from the gaps between
/// glyphs and may give a run of them inside a line as one: such runs
/// compare as one blank.
std::string collapseInnerBlanks(const std::string& line) {
    std::string out;
    const std::size_t text = line.find_first_not_of(' ');
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (i > text && line[i] == ' ' && out.back() == ' ') {
            continue;
        }
        out += line[i];
    }
    return out;
}

/// A source as the program prints it: UTF-8, no byte-order mark, lines
/// without their ends, tabs expanded to stops of 3, trailing blanks gone.
std::vector<std::string> sourceLines(std::string text) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
        text.erase(0, 3);
    }
    std::vector<std::string> lines;
    for (std::string line : test::splitLines(text)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::string expanded;
        std::size_t column = 0;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '\t') {
                const std::size_t stop = (column / 3 + 1) * 3;
                expanded.append(stop - column, ' ');
                column = stop;
            } else {
                expanded += line[i];
                column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 ? 1 : 0;
            }
        }
        expanded.erase(expanded.find_last_not_of(' ') + 1);
        lines.push_back(collapseInnerBlanks(expanded));
    }
    return lines;
}

/// The body of a one-page PDF as pdftotext -layout gives it: without the
/// header's first line and the footer, trailing blanks and blank lines at
/// the end removed.
std::vector<std::string> pdfBody(const std::string& pdf) {
    const ProcessResult text = test::runTool({"pdftotext", "-layout", pdf, "-"});
    EXPECT_EQ(text.exitStatus, 0) << text.err;
    std::vector<std::string> lines;
    for (std::string line : test::splitLines(text.out)) {
        line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
        line.erase(line.find_last_not_of(' ') + 1);
        lines.push_back(collapseInnerBlanks(line));
    }
    // The footer's page number, then the blank lines above it.
    while (!lines.empty() &&
           (lines.back().empty() || lines.back().find("Page 1") != std::string::npos)) {
        lines.pop_back();
    }
    if (!lines.empty()) {
        lines.erase(lines.begin());  // title and date
    }
    return lines;
}

TEST_F(Utf8PrintTest, PdfTextIsTheSourceTextAndTheJapaneseFaceIsEmbedded) {
    const std::string out = dir.file("out");
    ::mkdir(out.c_str(), 0755);
    const ProcessResult result = run("print", {"--output", out, "greetings.c", "bom-crlf.c"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.err, "");
    for (const std::string name : {"greetings.c", "bom-crlf.c"}) {
        SCOPED_TRACE(name);
        const std::string pdf = out + "/" + name + ".pdf";
        EXPECT_EQ(pdfBody(pdf), sourceLines(test::readFile(kFixtures + "/" + name)));
        EXPECT_EQ(test::runTool({"qpdf", "--check", pdf}).exitStatus, 0);
    }
    // Liberation Mono in two weights, IPAGothic for the Japanese line and
    // DejaVu Sans for the emoji: every one embedded as a TrueType subset with
    // its map back to the characters.
    const ProcessResult fonts = test::runTool({"pdffonts", out + "/greetings.c.pdf"});
    std::map<std::string, std::string> rows;
    for (const std::string& line : test::splitLines(fonts.out)) {
        const std::size_t plus = line.find('+');
        if (plus == 6) {
            rows[line.substr(plus + 1, line.find(' ') - plus - 1)] = line;
        }
    }
    for (const std::string face : {"LiberationMono-Regular", "LiberationMono-Bold",
                                   "IPAGothic-Regular", "DejaVuSans-Book"}) {
        ASSERT_TRUE(rows.count(face)) << face << " missing:\n" << fonts.out;
        EXPECT_NE(rows[face].find("CID TrueType      Identity-H       yes yes yes"),
                  std::string::npos)
            << rows[face];
    }
    EXPECT_EQ(rows.size(), 4u) << fonts.out;
}

TEST_F(Utf8PrintTest, ScanJsonCarriesCharactersAndOneTagEach) {
    const ProcessResult result = run("scan", {"--json", "greetings.c", "bom-crlf.c"});
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    const auto lines = test::splitLines(result.out);
    ASSERT_EQ(lines.size(), 16u + 3u);
    auto line = [&lines](std::size_t index) { return nlohmann::json::parse(lines[index]); };
    EXPECT_EQ(line(6)["text"], "static int größe = 42; /* Bezeichner bleibt Code */");
    EXPECT_EQ(line(6)["tags"], std::string(23, 'N') + std::string(28, 'C'));
    EXPECT_EQ(line(10)["text"], "/* 日本語: こんにちは、世界。 */");
    EXPECT_EQ(line(10)["tags"], std::string(20, 'C'));
    EXPECT_EQ(line(13)["text"], "   puts(\"Emoji: 😀 in a string\"); // tab before");
    EXPECT_EQ(line(13)["tags"], std::string(33, 'N') + std::string(13, 'C'));
    EXPECT_EQ(line(16)["file"], "bom-crlf.c");
    EXPECT_EQ(line(16)["text"], "/* Ein Kommentar mit Umlauten: äöü ÄÖÜ ß. */");

    // Read byte for byte, the same line is bytes, each with its tag.
    const ProcessResult bytes =
        run("scan", {"--json", "--encoding", "windows-1252", "greetings.c"});
    const auto asBytes = nlohmann::json::parse(test::splitLines(bytes.out)[6]);
    EXPECT_EQ(asBytes["text"],
              "static int gr\u00C3\u00B6\u00C3\u009Fe = 42; /* Bezeichner bleibt Code */");
    EXPECT_EQ(asBytes["tags"], std::string(25, 'N') + std::string(28, 'C'));
}

TEST_F(Utf8PrintTest, EncodingComesFromTheOptionOrTheConfiguration) {
    // Windows-1252 reads the bytes of the letters as two characters each and
    // asks about the first byte above 127.
    ASSERT_EQ(run("scan", {"greetings.c"}).exitStatus, 0);  // makes the configuration
    const std::string defaults = test::readFile(dir.file("CORV20.INI"));
    for (const bool fromConfiguration : {false, true}) {
        SCOPED_TRACE(fromConfiguration ? "configuration" : "option");
        dir.write("CORV20.INI",
                  defaults + (fromConfiguration ? "[Platform]\nEncoding=Windows-1252\n" : ""));
        std::vector<std::string> args{"--binary", "print", "bom-crlf.c"};
        if (!fromConfiguration) {
            args.insert(args.begin(), {"--encoding", "windows-1252"});
        }
        const std::string trace = dir.file("w.trace");
        std::filesystem::remove(trace);
        args.insert(args.begin(), {"--trace", trace});
        const ProcessResult result = run("print", args);
        EXPECT_EQ(result.exitStatus, 0) << result.err;
        EXPECT_NE(result.err.find("Character found is ASCII 239."), std::string::npos)
            << result.err;
        const auto runs = bodyRuns(test::traceOps(test::readFile(trace)));
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs[0].text.substr(0, 6), "\u00EF\u00BB\u00BF");  // the mark, as bytes
    }
    const ProcessResult bad = run("print", {"--encoding", "latin-9", "greetings.c"});
    EXPECT_EQ(bad.exitStatus, 2);
    EXPECT_NE(bad.err.find("--encoding takes auto, utf-8 or windows-1252, not 'latin-9'"),
              std::string::npos)
        << bad.err;
    EXPECT_EQ(run("scan", {"--encoding", "", "greetings.c"}).exitStatus, 2);
}

// ---------------------------------------------------------------------------
// Bad UTF-8: every case prints, or is refused with a message that says why;
// none crashes, hangs or loses a line.

struct BadCase {
    const char* name;
    std::string file;
    std::string bytes;
    std::vector<std::string> options;
    int status;
    std::string error;  ///< what standard error must hold; empty: nothing
    /// The body's text, all runs joined, when the source printed.
    std::string printed;
};

void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

class Utf8BadInput : public Utf8PrintTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(Utf8BadInput, PrintsOrIsRefusedWithItsMessage) {
    const BadCase& c = GetParam();
    dir.write(c.file, c.bytes);
    std::vector<std::string> args = c.options;
    args.push_back(c.file);
    const auto ops = printTrace(args, c.status);
    if (c.error.empty()) {
        EXPECT_EQ(lastError, "");
    } else {
        EXPECT_NE(lastError.find(c.error), std::string::npos) << lastError;
    }
    std::string printed;
    for (const BodyRun& run : bodyRuns(ops)) {
        printed += run.text;
    }
    EXPECT_EQ(printed, c.printed);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back()["op"], c.status == 0 ? "enddoc" : "abortdoc");
}

std::string repeat(const std::string& text, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

const std::string kBinary = "Source file might be binary (non-text).  Character found is ASCII ";
const std::string kTooLong = "contains a line which is longer than 500 characters.  Print job";
const std::string kEmoji = "\xF0\x9F\x98\x80";
const std::string kReplacement = "\xEF\xBF\xBD";

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8BadInput,
    ::testing::Values(
        // Not UTF-8 as a whole: read byte for byte as ever, asked about.
        BadCase{"overlong encoding is no utf8",
                "o.c",
                "/* caf\xC0\xAF */\nint x;\n",
                {},
                1,
                kBinary + "192.",
                ""},
        BadCase{"overlong encoding printed anyway as bytes",
                "o.c",
                "/* caf\xC0\xAF */\nint x;\n",
                {"--binary", "print"},
                0,
                kBinary + "192.",
                "/* caf\u00C0\u00AF */int x;"},
        BadCase{"overlong encoding read as utf8 is one box a byte",
                "o.c",
                "/* caf\xC0\xAF */\nint x;\n",
                {"--encoding", "utf-8", "--binary", "print"},
                0,
                kBinary + "192.",
                "/* caf" + kReplacement + kReplacement + " */int x;"},
        BadCase{"lone surrogate",
                "s.c",
                "/* \xED\xA0\x80 */\n",
                {"--encoding", "utf-8"},
                1,
                kBinary + "237.",
                ""},
        BadCase{"sequence cut by the end of the file",
                "e.c",
                "int x; /* \xE6\x97",
                {"--encoding", "utf-8", "--binary", "print"},
                0,
                kBinary + "230.",
                "int x; /* " + kReplacement + kReplacement},
        BadCase{
            "c1 control in utf8", "c.c", "/* \xC3\xA9 \xC2\x85 */\n", {}, 1, kBinary + "133.", ""},
        BadCase{"byte order mark alone", "b.c", "\xEF\xBB\xBF", {}, 0, "", ""},
        BadCase{"line of 500 four-byte characters",
                "w.c",
                "ok;\n" + repeat(kEmoji, 500) + "\n",
                {},
                1,
                "Source file w.c " + kTooLong,
                "ok;"},
        BadCase{"line of 499 four-byte characters",
                "w.c",
                repeat(kEmoji, 499) + "\n",
                {},
                0,
                "",
                repeat(kEmoji, 499)},
        BadCase{"right-to-left comment",
                "r.c",
                "x = 1; // \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\n",
                {},
                0,
                "",
                "x = 1; // \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},
        BadCase{"combining marks in a comment",
                "m.c",
                "/* e\xCC\x81t\xCC\x88 */\n",
                {},
                0,
                "",
                "/* e\xCC\x81t\xCC\x88 */"},
        BadCase{"file name that is no utf8",
                "caf\xE9.c",
                "/* \xC3\xA9t\xC3\xA9 */\n",
                {},
                0,
                "",
                "/* \xC3\xA9t\xC3\xA9 */"}),
    [](const auto& info) { return test::testName(info.param.name); });

TEST_F(Utf8PrintTest, InvalidUtf8AfterTenMegabytesIsReadAsBytesAndSaysSo) {
    std::string bytes;
    std::size_t lines = 0;
    while (bytes.size() < 10'000'000) {
        bytes += "int caf\xC3\xA9; /* \xE6\x97\xA5\xE6\x9C\xAC */\n";
        ++lines;
    }
    bytes += "int last = \xFF;\n";
    dir.write("big.c", bytes);
    // As a whole it is no UTF-8: bytes, asked about at its first letter.
    const ProcessResult refused = run("print", {"--trace", "/dev/null", "big.c"});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_NE(refused.err.find(kBinary + "195."), std::string::npos) << refused.err;
    // Read as UTF-8, every line comes out, the bad byte as a box.
    const ProcessResult scanned = run("scan", {"--json", "--encoding", "utf-8", "big.c"});
    EXPECT_EQ(scanned.exitStatus, 0) << scanned.err;
    const auto out = test::splitLines(scanned.out);
    ASSERT_EQ(out.size(), lines + 1);
    EXPECT_EQ(nlohmann::json::parse(out.back())["text"], "int last = " + kReplacement + ";");
    EXPECT_EQ(nlohmann::json::parse(out.front())["text"], "int caf\xC3\xA9; /* 日本 */");
}

TEST_F(Utf8PrintTest, NameThatIsNoUtf8IsShownAsItsWindowsCharacters) {
    dir.write("b\xE9te.c", "/* caf\xC3\xA9 */\n");
    const auto ops = printTrace({"b\xE9te.c"});
    EXPECT_EQ(ops[0]["name"], "b\u00E9te.c");
    EXPECT_EQ(ops[2]["text"], "b\u00E9te.c");  // the title
    EXPECT_EQ(bodyRuns(ops)[0].text, "/* caf\xC3\xA9 */");
}

}  // namespace
}  // namespace corvena
