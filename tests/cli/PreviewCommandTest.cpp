/*
 * Checks print --preview images, which draws each page of a source as a PNG file instead of
 * writing a PDF. The images are compared with pdftoppm renderings of the PDF that the same source
 * prints to, using test::inkDifference; the tests also check how sources that share a name are
 * numbered and which preview options are refused. PreviewCommandTest runs print quietly in a fresh
 * temporary directory with no print queue and Letter as the system paper.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/PageImages.h"
#include "support/Process.h"

namespace corvena {
namespace {

using test::ProcessResult;
using test::TempDir;

// No reachable CUPS, and PAPERSIZE set to letter, so the page size does not depend on the machine.
const std::map<std::string, std::string> kSystem{{"CUPS_SERVER", "/nonexistent.sock"},
                                                 {"PAPERSIZE", "letter"}};

class PreviewCommandTest : public testing::Test {
protected:
    ProcessResult print(std::vector<std::string> args) {
        // Each run reads and writes the configuration in the temporary directory and stays quiet;
        // the test's arguments come after these.
        std::vector<std::string> argv{CORVENA_EXE, "print", "--config", dir.file("CORV20.INI"),
                                      "--quiet"};
        argv.insert(argv.end(), args.begin(), args.end());
        return test::runProcess(argv, dir.path(), kSystem);
    }

    TempDir dir;
};

TEST_F(PreviewCommandTest, ThePageImagesAreThePdfsPages) {
    std::string source = "/* A listing of two pages. */\n";
    // A comment line and 80 declarations fill exactly two pages, as the checks for the absent
    // third images confirm.
    for (int i = 0; i < 80; ++i) {
        source += "int value" + std::to_string(i) + " = " + std::to_string(i * 7) + "; /* note " +
                  std::to_string(i) + " */\n";
    }
    dir.write("two.c", source);
    // The preview and the PDF come from the same source and paper, and the preview is drawn at the
    // same 100 dpi that pdftoppm uses below.
    ProcessResult drawn = print({"--preview", "images", "--preview-dpi", "100", "two.c"});
    ASSERT_EQ(drawn.exitStatus, 0) << drawn.err;
    ProcessResult printed = print({"--output", "pdf", "two.c"});
    ASSERT_EQ(printed.exitStatus, 0) << printed.err;
    // pdftoppm with -png writes ref-1.png and ref-2.png beside the prefix it is given.
    test::runTool({"pdftoppm", "-r", "100", "-png", dir.file("pdf/two.c.pdf"), dir.file("ref")});

    const QImage first(QString::fromStdString(dir.file("images/two.c-1.png")));
    const QImage second(QString::fromStdString(dir.file("images/two.c-2.png")));
    const QImage firstRef(QString::fromStdString(dir.file("ref-1.png")));
    const QImage secondRef(QString::fromStdString(dir.file("ref-2.png")));
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    ASSERT_FALSE(firstRef.isNull());
    ASSERT_FALSE(secondRef.isNull());
    EXPECT_FALSE(std::filesystem::exists(dir.file("images/two.c-3.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("ref-3.png")));
    // Each dimension may differ by one pixel.
    EXPECT_NEAR(first.width(), firstRef.width(), 1);
    EXPECT_NEAR(first.height(), firstRef.height(), 1);
    // The same glyphs at the same places: only their edges' shading differs.
    EXPECT_LT(test::inkDifference(first, firstRef), 0.001);
    EXPECT_LT(test::inkDifference(second, secondRef), 0.001);
    // The measure tells pages apart.
    EXPECT_GT(test::inkDifference(first, secondRef), 0.005);
}

TEST_F(PreviewCommandTest, SourcesOfOneNameGetImagesOfTheirOwn) {
    std::filesystem::create_directories(dir.file("a"));
    std::filesystem::create_directories(dir.file("b"));
    dir.write("a/main.c", "int a;\n");
    dir.write("b/main.c", "int b;\n");
    ProcessResult drawn = print({"--preview", "images", "a/main.c", "b/main.c"});
    ASSERT_EQ(drawn.exitStatus, 0) << drawn.err;
    EXPECT_TRUE(std::filesystem::exists(dir.file("images/main.c-1.png")));
    // The second main.c gets " (2)" before its page number, so neither set of images overwrites
    // the other.
    EXPECT_TRUE(std::filesystem::exists(dir.file("images/main.c (2)-1.png")));
    // A preview run writes no PDF beside the sources.
    EXPECT_FALSE(std::filesystem::exists(dir.file("main.c.pdf")));
}

TEST_F(PreviewCommandTest, BadPreviewOptionsAreUsageErrors) {
    dir.write("a.c", "int a;\n");
    // Each of these is refused with status 2: preview with --output or --trace, --preview-dpi
    // without --preview, and the resolutions 5 and 1e3. The failure label is args[1], the second
    // word of each case.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--preview", "images", "--output", "pdf", "a.c"},
             {"--preview", "images", "--trace", "t.trace", "a.c"},
             {"--preview-dpi", "100", "a.c"},
             {"--preview", "images", "--preview-dpi", "5", "a.c"},
             {"--preview", "images", "--preview-dpi", "1e3", "a.c"}}) {
        EXPECT_EQ(print(args).exitStatus, 2) << args[1];
    }
    dir.write("plain", "a file\n");
    // plain is a file, so the image folder under it cannot be made; the run fails with status 3
    // and gives the system's reason.
    ProcessResult blocked = print({"--preview", "plain/images", "a.c"});
    EXPECT_EQ(blocked.exitStatus, 3);
    EXPECT_EQ(blocked.err,
              "corvena: The folder plain/images for the page images could not be made: "
              "Not a directory.\n");
}

}  // namespace
}  // namespace corvena
