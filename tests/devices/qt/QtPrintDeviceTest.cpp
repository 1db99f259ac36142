/*
 * Exercises QtPrintDevice end to end: its measurements and font handles first, then the documents
 * it writes, checked with the external PDF tools pdftotext, pdffonts, pdfinfo, qpdf and pdftoppm
 * run as child processes. Helpers turn those tools' output into text lines, word boxes in device
 * pixels and a gray raster, so positions compare directly with the device units the tests draw in.
 * Drawing follows startDoc, startPage, drawing calls, endPage and endDoc; later tests break that
 * order, make writes fail or abandon the job and check that no file is left. The last tests build
 * the device on a QPrinter instead of PDF options.
 */
#include "devices/qt/QtPrintDevice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QPrinter>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "support/Process.h"

namespace corvena {
namespace {

using test::runProcess;
using test::TempDir;
using testing::ElementsAre;
using testing::HasSubstr;

// Every PDF device here runs at this resolution; the page cases expect it to be 600, and pixels()
// scales points by it.
constexpr int kDpi = QtPrintDevice::kPdfResolution;

// Courier New at 10 points on a 600 dpi device: MulDiv(-600, 10, 72).
LogicalFont courierNew(int height = -83, int weight = 400) {
    LogicalFont font;
    font.Height = height;
    font.Weight = weight;
    font.PitchAndFamily = 0x31;
    font.FaceName = "Courier New";
    return font;
}

// Weight stays at its default; this is the proportional counterpart of courierNew.
LogicalFont arial(int height = -83) {
    LogicalFont font;
    font.Height = height;
    font.PitchAndFamily = 0x22;
    font.FaceName = "Arial";
    return font;
}

/// Runs one of the PDF tools.
test::ProcessResult run(std::vector<std::string> argv) {
    return test::runTool(std::move(argv));
}

// Without deterministic the document carries the time of writing, so only the byte-identity test
// sets it.
std::unique_ptr<QtPrintDevice> pdfDevice(const std::string& path, bool deterministic = false) {
    QtPrintDevice::PdfOptions options;
    options.outputPath = QString::fromStdString(path);
    options.deterministic = deterministic;
    return std::make_unique<QtPrintDevice>(options);
}

// Names only, in directory order; the failure tests use it to show that no partial or temporary
// file is left.
std::vector<std::string> filesIn(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// -layout keeps horizontal spacing, so the leading blanks of an indented code line survive; a
// failing tool records a test failure and gives empty text rather than stopping the test.
std::string pdfText(const std::string& pdf, const std::string& mode = "-layout") {
    const auto result = run({"pdftotext", mode, pdf, "-"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    return result.out;
}

/// The non-blank lines of a page's text, trailing blanks and form feeds removed.
std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string line : test::splitLines(text)) {
        // pdftotext ends each page with a form feed, which otherwise sticks to the front of the
        // next page's first line.
        line.erase(std::remove(line.begin(), line.end(), '\f'), line.end());
        // On an all-blank line find_last_not_of gives npos, npos + 1 wraps to 0 and the whole line
        // is erased, so the check below drops it.
        line.erase(line.find_last_not_of(' ') + 1);
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

/// A word that pdftotext found, its box in device pixels of the 600 dpi page.
struct Word {
    std::string text;
    // All four edges are already scaled from points to device pixels by pixels().
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

/// The number in `attribute="..."` of a line, in device pixels.
double pixels(const std::string& line, const std::string& attribute) {
    const std::size_t at = line.find(attribute + "=\"");
    EXPECT_NE(at, std::string::npos) << line;
    // stod reads the leading number and stops at the closing quote; points become pixels by kDpi /
    // 72, so 120 points gives 1000 pixels.
    return at == std::string::npos
               ? 0
               : std::stod(line.substr(at + attribute.size() + 2)) * kDpi / 72.0;
}

// pdftotext -bbox writes one word element per line with its box in points; page, flow and other
// lines lack a complete element and are skipped.
std::vector<Word> words(const std::string& pdf) {
    const auto result = run({"pdftotext", "-bbox", pdf, "-"});
    EXPECT_EQ(result.exitStatus, 0) << result.err;
    std::vector<Word> found;
    for (const std::string& line : test::splitLines(result.out)) {
        const std::size_t open = line.find("<word ");
        // When open is npos these finds also give npos, so the check below still rejects the line
        // before any substr runs.
        const std::size_t textStart = line.find('>', open);
        const std::size_t textEnd = line.find("</word>", textStart);
        if (open == std::string::npos || textEnd == std::string::npos) {
            continue;
        }
        // The word's text is taken verbatim between the tags, with no decoding of markup escapes.
        found.push_back({line.substr(textStart + 1, textEnd - textStart - 1), pixels(line, "xMin"),
                         pixels(line, "yMin"), pixels(line, "xMax"), pixels(line, "yMax")});
    }
    return found;
}

std::vector<std::string> wordTexts(const std::vector<Word>& found) {
    std::vector<std::string> texts;
    for (const auto& word : found) {
        texts.push_back(word.text);
    }
    return texts;
}

/// One page drawn by `draw` into a finished document.
void writeOnePage(QtPrintDevice& device, const std::function<void(QtPrintDevice&)>& draw,
                  std::string_view name = "TEST.C") {
    // ASSERT in a helper returns only from the helper; the calling test goes on, and its later
    // checks of the file then fail as well.
    ASSERT_GT(device.startDoc(name), 0) << device.lastError();
    ASSERT_GT(device.startPage(), 0) << device.lastError();
    // draw runs between startPage and endPage, so whatever it selects or draws belongs to this one
    // page.
    draw(device);
    ASSERT_GT(device.endPage(), 0) << device.lastError();
    ASSERT_GT(device.endDoc(), 0) << device.lastError();
}

// A Letter portrait page at 600 dpi, 8.5 by 11 inches, is 5100 by 6600 pixels; as a clip box it
// clips nothing on such a page.
const Rect kWholePage{0, 0, 5100, 6600};

// ---------------------------------------------------------------------------
// Measurements

struct PageCase {
    const char* name;
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
    Point page;
};

void PrintTo(const PageCase& row, std::ostream* out) {
    *out << row.name;
}

class QtPdfPageTest : public testing::TestWithParam<PageCase> {};

// A PDF page has no unprintable margin, so the printable size equals the physical size and the
// offset is zero.
TEST_P(QtPdfPageTest, WholePageIsPrintableAt600Dpi) {
    const PageCase& row = GetParam();
    QtPrintDevice::PdfOptions options;
    options.pageSize = QPageSize(row.size);
    options.orientation = row.orientation;
    const QtPrintDevice device(options);
    EXPECT_EQ(device.deviceCaps(DeviceCap::LogPixelsX), 600);
    EXPECT_EQ(device.deviceCaps(DeviceCap::LogPixelsY), 600);
    EXPECT_EQ(device.physicalPageSize(), row.page);
    EXPECT_EQ(device.printingOffset(), (Point{0, 0}));
    EXPECT_EQ(device.deviceCaps(DeviceCap::HorzRes), row.page.x);
    EXPECT_EQ(device.deviceCaps(DeviceCap::VertRes), row.page.y);
}

// Sizes round to the nearest pixel: A4's 595 by 842 points at 600 dpi are 4958.33 and 7016.67,
// giving 4958 and 7017.
INSTANTIATE_TEST_SUITE_P(
    Pages, QtPdfPageTest,
    testing::Values(
        PageCase{"LetterPortrait", QPageSize::Letter, QPageLayout::Portrait, {5100, 6600}},
        PageCase{"LetterLandscape", QPageSize::Letter, QPageLayout::Landscape, {6600, 5100}},
        // Qt's A4 is 595 x 842 points.
        PageCase{"A4Portrait", QPageSize::A4, QPageLayout::Portrait, {4958, 7017}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QtPrintDeviceFonts, CourierNewTenPointIsLiberationMonoWithEqualWidths) {
    QtPrintDevice device(QtPrintDevice::PdfOptions{});
    const FontHandle font = device.createFont(courierNew());
    ASSERT_TRUE(font);
    EXPECT_EQ(device.resolvedFamily(font), "Liberation Mono");
    ASSERT_TRUE(device.selectFont(font));

    const TextMetrics metrics = device.textMetrics();
    // The cell height is exactly ascent plus descent, with no extra leading.
    EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);
    EXPECT_NEAR(metrics.height, 94, 1);  // Courier New's cell is 1.133 em

    // Value-initialised, so any entry charWidths leaves unset stays 0 and fails the checks below.
    CharWidthTable widths{};
    device.charWidths(widths);
    // Only the printable ASCII codes are checked here; 0.6 em of 83 is 49.8, rounded to 50.
    for (int code = 32; code <= 126; ++code) {
        EXPECT_EQ(widths[code], 50) << "code " << code;  // 0.6 em of 83 pixels
    }
    // Windows-1252 letters outside ASCII, and the unassigned 0x81, measure
    // in the same font.
    EXPECT_EQ(widths[0x80], 50);
    EXPECT_EQ(widths[0x81], 50);
    EXPECT_EQ(widths[0xE9], 50);

    // \x80 and \xE9 are Windows-1252 letters and \x81 is unassigned; the extent must equal the sum
    // of the table's integer widths for the same bytes.
    const std::string text = "int main(void) { return '\x80'; } \xE9\x81";
    int sum = 0;
    for (const char byte : text) {
        // char may be signed, so the byte is cast to unsigned char before indexing; \x80 would
        // otherwise index below zero.
        sum += widths[static_cast<unsigned char>(byte)];
    }
    EXPECT_EQ(device.textExtent(text), sum);
    // An empty string has no extent.
    EXPECT_EQ(device.textExtent(""), 0);
}

TEST(QtPrintDeviceFonts, BoldHasTheSameMetricsAsRegular) {
    QtPrintDevice device(QtPrintDevice::PdfOptions{});
    const FontHandle regular = device.createFont(courierNew(-83, 400));
    const FontHandle bold = device.createFont(courierNew(-83, 700));
    ASSERT_TRUE(regular && bold);
    // The bold request resolves to the same family, not to another face.
    EXPECT_EQ(device.resolvedFamily(bold), "Liberation Mono");

    device.selectFont(regular);
    CharWidthTable regularWidths{};
    device.charWidths(regularWidths);
    const TextMetrics regularMetrics = device.textMetrics();
    device.selectFont(bold);
    CharWidthTable boldWidths{};
    device.charWidths(boldWidths);
    // Bold keeps the regular face's ascent, descent and every advance, so a line mixing the two
    // weights keeps its columns.
    EXPECT_EQ(device.textMetrics(), regularMetrics);
    EXPECT_EQ(boldWidths, regularWidths);
}

TEST(QtPrintDeviceFonts, ProportionalFontHasItsOwnWidths) {
    QtPrintDevice device(QtPrintDevice::PdfOptions{});
    const FontHandle font = device.createFont(arial());
    ASSERT_TRUE(font);
    EXPECT_EQ(device.resolvedFamily(font), "Liberation Sans");
    device.selectFont(font);
    CharWidthTable widths{};
    device.charWidths(widths);
    // A proportional face: i is narrower than m, and the extent is still the plain sum of the two
    // widths.
    EXPECT_LT(widths['i'], widths['m']);
    EXPECT_EQ(device.textExtent("mi"), widths['m'] + widths['i']);
}

struct HeightCase {
    const char* name;
    int height;
    int expectedEm;    // 0: not checked
    int expectedCell;  // 0: not checked
};

void PrintTo(const HeightCase& row, std::ostream* out) {
    *out << row.name;
}

class QtFontHeightTest : public testing::TestWithParam<HeightCase> {};

TEST_P(QtFontHeightTest, HeightGivesTheFontSize) {
    const HeightCase& row = GetParam();
    QtPrintDevice device(QtPrintDevice::PdfOptions{});
    const FontHandle font = device.createFont(courierNew(row.height));
    ASSERT_TRUE(font);
    device.selectFont(font);
    // -83 asks for an em of 83 pixels: each M is qRound(49.8) = 50, so ten of them give 500.
    if (row.expectedEm != 0) {
        // Liberation Mono advances are 0.6 em.
        EXPECT_EQ(device.textExtent("MMMMMMMMMM"), 10 * qRound(row.expectedEm * 0.6));
    }
    // A positive 150 asks for the cell, ascent plus descent, to be 150 pixels, within one pixel of
    // rounding.
    if (row.expectedCell != 0) {
        EXPECT_NEAR(device.textMetrics().height, row.expectedCell, 1);
    }
}

// Zero gives the default size: 12 points at 600 dpi is 12 * 600 / 72 = 100 pixels of em.
INSTANTIATE_TEST_SUITE_P(Heights, QtFontHeightTest,
                         testing::Values(HeightCase{"NegativeIsTheEm", -83, 83, 0},
                                         HeightCase{"PositiveIsTheCell", 150, 0, 150},
                                         HeightCase{"ZeroIsTwelvePoints", 0, 100, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The absolute value of the int minimum does not fit an int, and 100000 pixels is past any size
// accepted; a one-pixel em still makes a font.
TEST(QtPrintDeviceFonts, AbsurdHeightsMakeNoFont) {
    QtPrintDevice device(QtPrintDevice::PdfOptions{});
    EXPECT_FALSE(device.createFont(courierNew(std::numeric_limits<int>::min())));
    EXPECT_FALSE(device.createFont(courierNew(100000)));
    EXPECT_TRUE(device.createFont(courierNew(-1)));
}

TEST(QtPrintDeviceFonts, SelectReturnsTheReplacedFontAndRefusesUnknownHandles) {
    QtPrintDevice device(QtPrintDevice::PdfOptions{});
    const FontHandle small = device.createFont(courierNew(-40));
    const FontHandle large = device.createFont(courierNew(-120));
    ASSERT_TRUE(small && large);

    // The first select returns the device's own initial font, which is neither of the two created.
    const FontHandle initial = device.selectFont(small);
    ASSERT_TRUE(initial);
    EXPECT_NE(initial, small);
    EXPECT_NE(initial, large);
    EXPECT_EQ(device.selectFont(large), small);
    const TextMetrics largeMetrics = device.textMetrics();

    // An unknown or null handle gives a null handle back and leaves the large font selected.
    EXPECT_FALSE(device.selectFont(FontHandle{9999}));
    EXPECT_FALSE(device.selectFont(FontHandle{}));
    EXPECT_EQ(device.textMetrics(), largeMetrics);  // still the large font
    // Selecting the initial font again hands back large, restoring the device's starting state.
    EXPECT_EQ(device.selectFont(initial), large);
}

TEST(QtPrintDeviceFonts, DeletedFontIsGoneButSelectedAndInitialFontsStay) {
    QtPrintDevice device(QtPrintDevice::PdfOptions{});
    const FontHandle font = device.createFont(courierNew(-40));
    const FontHandle initial = device.selectFont(font);
    const TextMetrics metrics = device.textMetrics();

    device.deleteFont(font);  // selected: refused
    EXPECT_EQ(device.textMetrics(), metrics);
    // The description is still there, so the font was not deleted while selected.
    EXPECT_TRUE(device.fontDescription(font));

    EXPECT_EQ(device.selectFont(initial), font);
    // Once another font is selected the same delete succeeds, and the handle no longer resolves or
    // selects.
    device.deleteFont(font);
    EXPECT_FALSE(device.fontDescription(font));
    EXPECT_FALSE(device.selectFont(font));

    device.deleteFont(initial);  // the device's own font
    // The device's own initial font survives deleteFont.
    EXPECT_TRUE(device.fontDescription(initial));
}

TEST(QtPrintDeviceFonts, DescriptionIsTheLogicalFontItWasMadeFrom) {
    QtPrintDevice device(QtPrintDevice::PdfOptions{});
    LogicalFont description = courierNew(-42, 700);
    description.Italic = 1;
    description.Underline = 1;
    const FontHandle font = device.createFont(description);
    ASSERT_TRUE(font);
    // Every field, including Italic and Underline, comes back exactly as given to createFont.
    EXPECT_EQ(device.fontDescription(font), description);
    EXPECT_FALSE(device.fontDescription(FontHandle{12345}));
}

// ---------------------------------------------------------------------------
// PDF output

class QtPdfTest : public testing::Test {
protected:
    // Each test writes into its own temporary directory, so filesIn on it shows only what the test
    // itself made.
    TempDir m_dir;
};

TEST_F(QtPdfTest, RegularAndBoldLinesAreEmbeddedAndExtractable) {
    const std::string pdf = m_dir.file("two-fonts.pdf");
    auto device = pdfDevice(pdf);
    const FontHandle regular = device->createFont(courierNew(-83, 400));
    const FontHandle bold = device->createFont(courierNew(-83, 700));
    writeOnePage(*device, [&](QtPrintDevice& d) {
        d.setTextAlign({HorizontalAlign::Left, VerticalAlign::Bottom});
        d.selectFont(regular);
        d.extTextOut({600, 700}, kWholePage, "int main(void)", {});
        d.extTextOut({600, 794}, kWholePage, "{", {});
        const std::string code = "    return 0;";
        d.extTextOut({600, 888}, kWholePage, code, {});
        d.selectFont(bold);
        // "    return 0;" is 13 cells of 50, so the comment starts at 600 + 650 + 50 = 1300, one
        // cell after the code, and pdftotext reads one space between them.
        d.extTextOut({600 + d.textExtent(code) + 50, 888}, kWholePage, "/* done */", {});
        d.selectFont(regular);
        d.extTextOut({600, 982}, kWholePage, "}", {});
    });

    const auto fonts = run({"pdffonts", pdf});
    ASSERT_EQ(fonts.exitStatus, 0) << fonts.err;
    const auto fontLines = test::splitLines(fonts.out);
    ASSERT_EQ(fontLines.size(), 4u) << fonts.out;  // two header lines, two fonts
    int bolds = 0;
    // Index 2 skips pdffonts' two header lines.
    for (std::size_t i = 2; i < fontLines.size(); ++i) {
        EXPECT_THAT(fontLines[i], HasSubstr("LiberationMono"));
        EXPECT_THAT(fontLines[i], testing::ContainsRegex("yes +(yes|no) +yes"))  // emb sub uni
            << fontLines[i];
        // Exactly one of the two embedded fonts is the bold face.
        bolds += fontLines[i].find("Bold") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(bolds, 1);

    // -layout keeps the four leading spaces of the indented line.
    EXPECT_THAT(textLines(pdfText(pdf)),
                ElementsAre("int main(void)", "{", "    return 0; /* done */", "}"));

    const auto check = run({"qpdf", "--check", pdf});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;

    const auto info = run({"pdfinfo", pdf});
    // The title is the name given to startDoc.
    EXPECT_THAT(info.out, testing::ContainsRegex("Title: +TEST.C\n"));
    EXPECT_THAT(info.out, testing::ContainsRegex("Creator: +Corvena\n"));
}

TEST_F(QtPdfTest, FontWithoutTrueTypeOutlinesStillPrints) {
    // Nimbus Mono PS has PostScript (CFF) outlines, which the program's own
    // writer cannot embed: such a document goes through Qt's PDF engine.
    const std::string pdf = m_dir.file("cff.pdf");
    auto device = pdfDevice(pdf);
    LogicalFont nimbus = courierNew(-83, 400);
    nimbus.FaceName = "Nimbus Mono PS";
    const FontHandle font = device->createFont(nimbus);
    ASSERT_TRUE(font);
    ASSERT_EQ(device->resolvedFamily(font), "Nimbus Mono PS")
        << "fonts-urw-base35 provides this font";
    device->selectFont(font);
    writeOnePage(*device, [](QtPrintDevice& d) {
        d.extTextOut({600, 600}, kWholePage, "int main(void)", {});
    });

    EXPECT_THAT(textLines(pdfText(pdf)), ElementsAre("int main(void)"));
    const auto fonts = run({"pdffonts", pdf});
    EXPECT_THAT(fonts.out, HasSubstr("NimbusMonoPS")) << fonts.out;
    const auto info = run({"pdfinfo", pdf});
    // Qt's engine names itself as producer, which shows the document took Qt's path.
    EXPECT_THAT(info.out, testing::ContainsRegex("Producer: +Qt")) << info.out;
    const auto check = run({"qpdf", "--check", pdf});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
}

TEST_F(QtPdfTest, OpenDocumentOfTheOwnWriterRefusesAFontItCannotEmbed) {
    auto device = pdfDevice(m_dir.file("mixed.pdf"));
    ASSERT_GT(device->startDoc("TEST.C"), 0);
    LogicalFont nimbus = courierNew(-83, 400);
    nimbus.FaceName = "Nimbus Mono PS";
    // Once startDoc has begun a document in the program's own writer, a face it cannot embed gets
    // no font, while a TrueType face still does.
    EXPECT_FALSE(device->createFont(nimbus));
    EXPECT_TRUE(device->createFont(courierNew(-83, 700)));
    // abortDoc ends the open document so the device is destroyed without one.
    EXPECT_GT(device->abortDoc(), 0);
}

TEST_F(QtPdfTest, TrueTypeFontsGoThroughTheProgramsOwnWriter) {
    const std::string pdf = m_dir.file("own.pdf");
    auto device = pdfDevice(pdf);
    // If createFont failed, selectFont gets a null handle and refuses it, and the text checks
    // below fail.
    device->selectFont(device->createFont(courierNew()));
    writeOnePage(*device, [](QtPrintDevice& d) {
        d.extTextOut({600, 600}, kWholePage, "int main(void)", {});
    });
    const auto info = run({"pdfinfo", pdf});
    // The producer names the program itself rather than Qt, which shows the document took the
    // program's own writer.
    EXPECT_THAT(info.out, testing::ContainsRegex("Producer: +Corvena")) << info.out;
    const auto fonts = run({"pdffonts", pdf});
    // A subset carries its tag: six capitals and a plus.
    EXPECT_THAT(fonts.out,
                testing::ContainsRegex("[A-Z]{6}\\+LiberationMono-Regular +CID TrueType"))
        << fonts.out;
}

TEST_F(QtPdfTest, Windows1252BytesComeOutAsTheirCharacters) {
    const std::string pdf = m_dir.file("ansi.pdf");
    auto device = pdfDevice(pdf);
    device->selectFont(device->createFont(courierNew()));
    writeOnePage(*device, [](QtPrintDevice& d) {
        // In the default encoding bytes read as Windows-1252, so E9, 80, 93 and 94 must come out
        // as é, the euro sign and curly quotes, as the expected line shows.
        d.extTextOut({600, 600}, kWholePage, "caf\xE9 \x80 5 \x93quoted\x94", {});
    });
    EXPECT_THAT(textLines(pdfText(pdf)), ElementsAre("café € 5 “quoted”"));
}

// Cells of Courier New at 600 dpi: 50 pixels.
TEST(QtPrintDeviceUtf8, CharactersTakeTheirCellsInAFixedPitchFont) {
    QtPrintDevice device(QtPrintDevice::PdfOptions{});
    device.selectFont(device.createFont(courierNew()));
    EXPECT_EQ(device.charWidth(U'a'), 50);
    EXPECT_EQ(device.charWidth(U'\u00E9'), 50);
    EXPECT_EQ(device.charWidth(U'\u0416'), 50);   // Cyrillic, the font's own
    EXPECT_EQ(device.charWidth(U'\u65E5'), 100);  // from a fallback face, two cells
    EXPECT_EQ(device.charWidth(U'\U0001F600'), 100);
    EXPECT_EQ(device.charWidth(U'\u0301'), 0);       // combining acute
    EXPECT_EQ(device.charWidth(U'\U0010FFFD'), 50);  // no font has it: the box, one cell
    // charWidth takes code points whatever the encoding, but textExtent reads bytes, so UTF-8 must
    // be switched on first.
    device.setTextEncoding(TextEncoding::Utf8);
    // a is 50, é 50, the ideograph 100, and e with a combining acute 50 + 0, giving 250.
    EXPECT_EQ(device.textExtent("a\xC3\xA9\xE6\x97\xA5"
                                "e\xCC\x81"),
              50 + 50 + 100 + 50);
}

TEST(QtPrintDeviceUtf8, ProportionalFontGivesEachFaceItsOwnAdvance) {
    QtPrintDevice device(QtPrintDevice::PdfOptions{});
    device.selectFont(device.createFont(arial()));
    // The ideograph comes from a fallback face with the em as its advance.
    EXPECT_NEAR(device.charWidth(U'\u65E5'), 83, 1);
    EXPECT_LT(device.charWidth(U'\u0456'), device.charWidth(U'\u0416'));  // i narrower than Zhe
}

TEST_F(QtPdfTest, Utf8TextEmbedsTheFallbackFacesAndComesBackAsItsText) {
    const std::string pdf = m_dir.file("utf8.pdf");
    auto device = pdfDevice(pdf);
    const FontHandle regular = device->createFont(courierNew(-83, 400));
    const FontHandle bold = device->createFont(courierNew(-83, 700));
    const std::string lines[] = {
        "/* \xC3\x87"
        "a va, gar\xC3\xA7on ? */",
        "// \xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 "
        "\xD0\x9C\xD0\xB8\xD1\x80",
        "/* \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E */",
        "puts(\"\xF0\x9F\x98\x80\");",
        "box: \xF4\x8F\xBF\xBD \xF4\x8F\xBF\xBC",
    };
    writeOnePage(*device, [&](QtPrintDevice& d) {
        d.setTextEncoding(TextEncoding::Utf8);
        d.setTextAlign({HorizontalAlign::Left, VerticalAlign::Bottom});
        int y = 700;
        for (const std::string& line : lines) {
            // Lines starting with a slash, the comments, are set bold, so both weights and the
            // fallback faces appear.
            d.selectFont(line[0] == '/' ? bold : regular);
            d.extTextOut({600, y}, kWholePage, line, {});
            y += 100;
        }
    });

    const auto fonts = run({"pdffonts", pdf});
    ASSERT_EQ(fonts.exitStatus, 0) << fonts.err;
    // The print font in two weights, the Japanese face and the emoji's face,
    // each embedded as a TrueType subset.
    EXPECT_THAT(fonts.out,
                testing::ContainsRegex("\\+IPAGothic[^\n]*CID TrueType[^\n]*yes yes yes"))
        << fonts.out;
    EXPECT_THAT(fonts.out,
                testing::ContainsRegex("\\+DejaVuSans[^\n]*CID TrueType[^\n]*yes yes yes"))
        << fonts.out;
    // Two header lines plus the four fonts the comment above names, with no other face embedded.
    EXPECT_EQ(test::splitLines(fonts.out).size(), 2u + 4u) << fonts.out;

    // Every glyph maps back to its character, the boxes of characters no
    // font has included.
    EXPECT_THAT(textLines(pdfText(pdf)),
                ElementsAre(lines[0], lines[1], lines[2], lines[3], lines[4]));
    const auto check = run({"qpdf", "--check", pdf});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
}

TEST_F(QtPdfTest, FallbackFacesAlsoDrawThroughQtsOwnEngine) {
    // The path of system printers: glyph runs through QPainter, one per face.
    // Qt's engine says each glyph's own width, so text extraction finds a
    // gap between ideographs set in two cells; and it maps back only
    // characters of the Basic Multilingual Plane.
    const std::string pdf = m_dir.file("cff-utf8.pdf");
    auto device = pdfDevice(pdf);
    LogicalFont nimbus = courierNew(-83, 400);
    nimbus.FaceName = "Nimbus Mono PS";
    device->selectFont(device->createFont(nimbus));
    writeOnePage(*device, [&](QtPrintDevice& d) {
        d.setTextEncoding(TextEncoding::Utf8);
        d.extTextOut({600, 600}, kWholePage, "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", {});
    });
    // The space between the two ideographs is the gap described above, not a character drawn.
    EXPECT_THAT(textLines(pdfText(pdf)), ElementsAre("caf\xC3\xA9 \xE6\x97\xA5 \xE6\x9C\xAC"));
    const auto fonts = run({"pdffonts", pdf});
    EXPECT_THAT(fonts.out, HasSubstr("IPAGothic")) << fonts.out;
    EXPECT_THAT(fonts.out, HasSubstr("NimbusMonoPS")) << fonts.out;
}

TEST_F(QtPdfTest, WideCharactersSitInTheirCells) {
    const std::string pdf = m_dir.file("cells.pdf");
    auto device = pdfDevice(pdf);
    device->selectFont(device->createFont(courierNew()));
    // Advances per byte: a character's at its first byte.
    const std::vector<std::int16_t> advances = {100, 0, 0, 50, 100, 0, 0, 50};
    writeOnePage(*device, [&](QtPrintDevice& d) {
        d.setTextEncoding(TextEncoding::Utf8);
        d.extTextOut({1000, 1000}, kWholePage, "\xE6\x97\xA5 \xE6\x9C\xACx", advances);
    });
    const auto found = words(pdf);
    // The second ideograph and x touch, so pdftotext reads them as one word.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "\xE6\x97\xA5");
    // The ideograph (an em of 83) is centred in its two cells of 50.
    EXPECT_NEAR(found[0].left, 1000 + 8, 1);
    EXPECT_EQ(found[1].text, "\xE6\x9C\xACx");
    // (100 - 83) / 2 is 8.5, the same centring offset, now from 1150.
    EXPECT_NEAR(found[1].left, 1150 + 8, 1);
}

TEST_F(QtPdfTest, CharactersSitAtTheGivenAdvances) {
    const std::string pdf = m_dir.file("advances.pdf");
    auto device = pdfDevice(pdf);
    device->selectFont(device->createFont(courierNew()));
    // Each advance moves the next character: B at 1000 + 600, C at 1600 + 1200 = 2800, D at 2800 +
    // 300 = 3100; the last advance places nothing.
    const std::vector<std::int16_t> advances = {600, 1200, 300, 50};
    writeOnePage(*device, [&](QtPrintDevice& d) {
        d.extTextOut({1000, 1000}, kWholePage, "ABCD", advances);
    });
    const auto found = words(pdf);
    ASSERT_THAT(wordTexts(found), ElementsAre("A", "B", "C", "D"));
    const double expected[] = {1000, 1600, 2800, 3100};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(found[k].left, expected[k], 0.5) << found[k].text;
    }
}

TEST_F(QtPdfTest, WithoutAdvancesCharactersUseTheIntegerWidths) {
    const std::string pdf = m_dir.file("widths.pdf");
    auto device = pdfDevice(pdf);
    // A proportional font whose fractional widths would drift: 'i' and 'l'
    // are 0.222 em, 18.4 pixels.
    device->selectFont(device->createFont(arial()));
    const std::string text = "illicit lilliputian illusion";
    int lastWordLeft = 1000;
    writeOnePage(*device, [&](QtPrintDevice& d) {
        // The extent of the first two words and their spaces is taken inside draw, with the font
        // selected; the last word lands there only if each glyph steps by its integer width rather
        // than the fractional one.
        lastWordLeft += d.textExtent(text.substr(0, text.rfind(' ') + 1));
        d.extTextOut({1000, 1000}, kWholePage, text, {});
    });
    const auto found = words(pdf);
    ASSERT_THAT(wordTexts(found), ElementsAre("illicit", "lilliputian", "illusion"));
    EXPECT_NEAR(found[2].left, lastWordLeft, 0.5);
}

struct AlignCase {
    const char* name;
    HorizontalAlign horizontal;
    int expectedLeft;  // of "ABCD", 200 pixels wide, drawn at x = 3000
};

void PrintTo(const AlignCase& row, std::ostream* out) {
    *out << row.name;
}

class QtTextAlignTest : public testing::TestWithParam<AlignCase> {};

TEST_P(QtTextAlignTest, RunIsPlacedAroundTheReferencePoint) {
    const AlignCase& row = GetParam();
    // Not a fixture, so each case makes its own directory.
    TempDir dir;
    const std::string pdf = dir.file("align.pdf");
    auto device = pdfDevice(pdf);
    device->selectFont(device->createFont(courierNew()));
    writeOnePage(*device, [&](QtPrintDevice& d) {
        d.setTextAlign({row.horizontal, VerticalAlign::Top});
        d.extTextOut({3000, 1000}, kWholePage, "ABCD", {});
    });
    const auto found = words(pdf);
    ASSERT_THAT(wordTexts(found), ElementsAre("ABCD"));
    EXPECT_NEAR(found[0].left, row.expectedLeft, 0.5);
}

// "ABCD" is 4 cells of 50, 200 pixels: centred at 3000 it starts at 2900, right-aligned at 2800.
INSTANTIATE_TEST_SUITE_P(Horizontal, QtTextAlignTest,
                         testing::Values(AlignCase{"Left", HorizontalAlign::Left, 3000},
                                         AlignCase{"Center", HorizontalAlign::Center, 2900},
                                         AlignCase{"Right", HorizontalAlign::Right, 2800}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QtPdfTest, TopAndBottomAlignmentPutTheCellAtY) {
    const std::string pdf = m_dir.file("valign.pdf");
    auto device = pdfDevice(pdf);
    device->selectFont(device->createFont(courierNew()));
    writeOnePage(*device, [](QtPrintDevice& d) {
        d.setTextAlign({HorizontalAlign::Left, VerticalAlign::Top});
        d.extTextOut({1000, 1000}, kWholePage, "top", {});
        d.setTextAlign({HorizontalAlign::Left, VerticalAlign::Bottom});
        d.extTextOut({2000, 1000}, kWholePage, "bottom", {});
    });
    const auto found = words(pdf);
    ASSERT_THAT(wordTexts(found), ElementsAre("top", "bottom"));
    // pdftotext boxes span the font's ascent and descent, unrounded.
    EXPECT_NEAR(found[0].top, 1000, 1.0);
    EXPECT_NEAR(found[1].bottom, 1000, 1.0);
}

TEST_F(QtPdfTest, GlyphsOutsideTheClipBoxAreNotInTheFile) {
    const std::string pdf = m_dir.file("clip.pdf");
    auto device = pdfDevice(pdf);
    device->selectFont(device->createFont(courierNew()));
    writeOnePage(*device, [](QtPrintDevice& d) {
        d.setTextAlign({HorizontalAlign::Left, VerticalAlign::Bottom});
        // Cells of 50 pixels from x = 1000: C starts at 1100, F at 1250.
        d.extTextOut({1000, 1000}, {1100, 900, 1250, 1001}, "ABCDEFGH", {});
        // A box above the text's cell.
        d.extTextOut({1000, 2000}, {0, 1000, 5100, 1900}, "hidden", {});
        // A box that ends before the run starts.
        d.extTextOut({1000, 3000}, {0, 2900, 1000, 3001}, "gone", {});
    });
    // B's cell ends at 1100 and F's begins at 1250, at the box's edges, so only C, D and E are
    // kept; nothing of the other two runs shows, since their cells lie outside their boxes.
    EXPECT_THAT(textLines(pdfText(pdf)), ElementsAre("CDE"));
}

/// A part of a page rendered in gray at the device's resolution; pixels are
/// addressed in device units.
class RenderedArea {
public:
    // Rendering at kDpi makes one raster pixel one device unit, so -x, -y, -W and -H crop exactly
    // the area in device units.
    RenderedArea(const std::string& pdf, const std::string& workDir, Rect area) : m_area(area) {
        const std::string prefix = workDir + "/rendered";
        const auto render = run({"pdftoppm", "-r", std::to_string(kDpi), "-gray", "-singlefile",
                                 "-x", std::to_string(area.left), "-y", std::to_string(area.top),
                                 "-W", std::to_string(area.right - area.left), "-H",
                                 std::to_string(area.bottom - area.top), pdf, prefix});
        EXPECT_EQ(render.exitStatus, 0) << render.err;
        m_image = test::readFile(prefix + ".pgm");
        // A binary PGM header: P5, width, height and the maximum gray value 255, followed by one
        // byte per pixel.
        const std::string header = "P5\n" + std::to_string(area.right - area.left) + " " +
                                   std::to_string(area.bottom - area.top) + "\n255\n";
        EXPECT_EQ(m_image.compare(0, header.size(), header), 0);
        m_offset = header.size();
        // The size check confirms exactly one byte per pixel after the header.
        EXPECT_EQ(m_image.size(), m_offset + static_cast<std::size_t>((area.right - area.left) *
                                                                      (area.bottom - area.top)));
    }

    bool dark(int x, int y) const {
        const std::size_t index =
            m_offset + static_cast<std::size_t>((y - m_area.top) * (m_area.right - m_area.left) +
                                                (x - m_area.left));
        // Gray below 128 counts as ink; an index past the image gives false rather than reading
        // beyond it.
        return index < m_image.size() && static_cast<unsigned char>(m_image[index]) < 128;
    }

private:
    Rect m_area;
    std::string m_image;
    std::size_t m_offset = 0;
};

TEST_F(QtPdfTest, RuleIsOneDevicePixelOnItsRow) {
    const std::string pdf = m_dir.file("rule.pdf");
    auto device = pdfDevice(pdf);
    writeOnePage(*device, [](QtPrintDevice& d) { d.drawLine({1000, 1500}, {2000, 1500}); });
    const RenderedArea area(pdf, m_dir.path(), {990, 1490, 2010, 1510});
    std::vector<int> darkRows;
    for (int y = 1490; y < 1510; ++y) {
        if (area.dark(1500, y)) {
            darkRows.push_back(y);
        }
    }
    // At x = 1500 only row 1500 is dark: the rule is one pixel thick and sits on its own row, not
    // between two.
    EXPECT_THAT(darkRows, ElementsAre(1500));
    EXPECT_TRUE(area.dark(1000, 1500));  // the first pixel is drawn
    EXPECT_FALSE(area.dark(995, 1500));
    // Five pixels past each end stays blank.
    EXPECT_FALSE(area.dark(2005, 1500));
}

TEST_F(QtPdfTest, UnderlineRunsUnderTheTextOnly) {
    const std::string pdf = m_dir.file("underline.pdf");
    auto device = pdfDevice(pdf);
    LogicalFont underlined = courierNew();
    underlined.Underline = 1;
    device->selectFont(device->createFont(underlined));
    writeOnePage(*device, [](QtPrintDevice& d) {
        d.setTextAlign({HorizontalAlign::Left, VerticalAlign::Bottom});
        d.extTextOut({2000, 1000}, kWholePage, "xxxx", {});  // no ink below the baseline
    });
    // The underline lies between the baseline (1000 - descent, 975) and the
    // cell's bottom; look for its ink left of, under and right of the text.
    const RenderedArea area(pdf, m_dir.path(), {1000, 978, 3000, 1000});
    auto inkInColumns = [&](int from, int to) {
        for (int x = from; x < to; ++x) {
            for (int y = 978; y < 1000; ++y) {
                if (area.dark(x, y)) {
                    return true;
                }
            }
        }
        return false;
    };
    // The text spans 2000 to 2200; margins of 10 pixels on each side keep antialiasing at the
    // underline's ends from deciding any of the three checks.
    EXPECT_FALSE(inkInColumns(1000, 1990));
    EXPECT_TRUE(inkInColumns(2010, 2190));
    EXPECT_FALSE(inkInColumns(2210, 3000));
}

TEST_F(QtPdfTest, DeterministicDocumentsAreByteIdentical) {
    auto write = [&](const std::string& name) {
        const std::string pdf = m_dir.file(name);
        // Both documents are written deterministically from the same input, so any byte that
        // differs points to something time- or run-dependent.
        auto device = pdfDevice(pdf, true);
        device->selectFont(device->createFont(courierNew()));
        writeOnePage(*device, [](QtPrintDevice& d) {
            d.extTextOut({600, 600}, kWholePage, "same input", {});
        });
        return pdf;
    };
    const std::string first = write("first.pdf");
    const std::string second = write("second.pdf");
    const std::string bytes = test::readFile(first);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes, test::readFile(second));

    // The date is the fixed one, not the time of writing.
    const auto info = run({"pdfinfo", "-isodates", first});
    EXPECT_THAT(info.out, testing::ContainsRegex("CreationDate: +2000-01-01T00:00:00"));
    const auto check = run({"qpdf", "--check", first});
    EXPECT_EQ(check.exitStatus, 0) << check.out << check.err;
}

TEST_F(QtPdfTest, PagesAndASecondDocumentOnTheSameDevice) {
    const std::string first = m_dir.file("first.pdf");
    auto device = pdfDevice(first);
    device->selectFont(device->createFont(courierNew()));
    ASSERT_GT(device->startDoc("FIRST"), 0);
    for (const char* text : {"page one", "page two", "page three"}) {
        ASSERT_GT(device->startPage(), 0);
        device->extTextOut({600, 600}, kWholePage, text, {});
        ASSERT_GT(device->endPage(), 0);
    }
    ASSERT_GT(device->endDoc(), 0);

    const std::string second = m_dir.file("second.pdf");
    // The output path can change between documents on the same device.
    device->setOutputPath(QString::fromStdString(second));
    writeOnePage(*device, [](QtPrintDevice& d) {
        d.extTextOut({600, 600}, kWholePage, "other", {});
    });

    EXPECT_THAT(run({"pdfinfo", first}).out, testing::ContainsRegex("Pages: +3\n"));
    // pdftotext ends each page's text with a newline and a form feed; three pages give three.
    EXPECT_EQ(pdfText(first), "page one\n\fpage two\n\fpage three\n\f");
    EXPECT_EQ(pdfText(second), "other\n\f");
}

TEST_F(QtPdfTest, EachDocumentGoesToTheFileNamedForIt) {
    QtPrintDevice::PdfOptions options;
    std::vector<std::string> asked;
    // Called once per startDoc with that document's name, which decides the file it writes.
    options.outputPathFor = [&](std::string_view name) {
        asked.emplace_back(name);
        return QString::fromStdString(m_dir.file(std::string(name) + ".pdf"));
    };
    QtPrintDevice device(options);
    const std::string utf8Name = "caf\xC3\xA9.c";
    writeOnePage(
        device,
        [](QtPrintDevice& d) {
            d.extTextOut({600, 600}, kWholePage, "one", {});
        },
        "MAIN.C");
    writeOnePage(
        device,
        [](QtPrintDevice& d) {
            d.extTextOut({600, 600}, kWholePage, "two", {});
        },
        utf8Name);
    // Each name arrives exactly as passed, UTF-8 bytes included, and in the order of the
    // documents.
    EXPECT_THAT(asked, ElementsAre("MAIN.C", utf8Name));
    EXPECT_EQ(pdfText(m_dir.file("MAIN.C.pdf")), "one\n\f");
    EXPECT_EQ(pdfText(m_dir.file(utf8Name + ".pdf")), "two\n\f");
    // The title keeps the UTF-8 name as well.
    EXPECT_THAT(run({"pdfinfo", m_dir.file(utf8Name + ".pdf")}).out,
                testing::ContainsRegex("Title: +" + utf8Name + "\n"));
}

// ---------------------------------------------------------------------------
// Failures leave no file behind

TEST_F(QtPdfTest, StartDocIntoAMissingFolderFailsWithTheReason) {
    const std::string missing = m_dir.file("missing");
    auto device = pdfDevice(missing + "/TEST.C.pdf");
    // Failure is a negative return, with lastError holding the system's reason.
    EXPECT_LT(device->startDoc("TEST.C"), 0);
    EXPECT_THAT(device->lastError(), HasSubstr("No such file or directory"));
    // The missing folder is not created on the way.
    EXPECT_FALSE(std::filesystem::exists(missing));
    EXPECT_TRUE(filesIn(m_dir.path()).empty());
    // Nothing was started, so there is nothing to end.
    EXPECT_LT(device->startPage(), 0);
    EXPECT_LT(device->endDoc(), 0);
}

TEST_F(QtPdfTest, StartDocWithoutAFileFails) {
    QtPrintDevice device(QtPrintDevice::PdfOptions{});
    // Without an output path or a path callback startDoc has nowhere to write.
    EXPECT_LT(device.startDoc("TEST.C"), 0);
    EXPECT_FALSE(device.lastError().empty());
}

TEST_F(QtPdfTest, AbortDocRemovesThePartialFileAndKeepsAnOlderOne) {
    const std::string pdf = m_dir.file("TEST.C.pdf");
    // An older file already has the target's name.
    std::ofstream(pdf) << "older document";
    auto device = pdfDevice(pdf);
    ASSERT_GT(device->startDoc("TEST.C"), 0);
    ASSERT_GT(device->startPage(), 0);
    device->extTextOut({600, 600}, kWholePage, "partial", {});
    ASSERT_GT(device->endPage(), 0);
    ASSERT_GT(device->startPage(), 0);
    // Aborting with a page still open must also succeed.
    EXPECT_GT(device->abortDoc(), 0);
    EXPECT_THAT(filesIn(m_dir.path()), ElementsAre("TEST.C.pdf"));
    // The older file's bytes survive, so the partial document never replaced it.
    EXPECT_EQ(test::readFile(pdf), "older document");
    // After an abort no document is open, so endDoc fails.
    EXPECT_LT(device->endDoc(), 0);
}

TEST_F(QtPdfTest, DestroyingTheDeviceWithAnOpenDocumentRemovesTheFile) {
    {
        auto device = pdfDevice(m_dir.file("TEST.C.pdf"));
        ASSERT_GT(device->startDoc("TEST.C"), 0);
        ASSERT_GT(device->startPage(), 0);
        device->extTextOut({600, 600}, kWholePage, "partial", {});
    }
    // The device's destructor removes the document it left open.
    EXPECT_TRUE(filesIn(m_dir.path()).empty());
}

TEST_F(QtPdfTest, AbortProcAnsweringFalseAbandonsTheDocument) {
    auto device = pdfDevice(m_dir.file("TEST.C.pdf"));
    int calls = 0;
    device->setAbortProc([&] { return ++calls < 2; });  // cancel during the second page
    ASSERT_GT(device->startDoc("TEST.C"), 0);
    ASSERT_GT(device->startPage(), 0);
    EXPECT_GT(device->endPage(), 0);
    // The abort procedure is asked once at each endPage.
    EXPECT_EQ(calls, 1);
    ASSERT_GT(device->startPage(), 0);
    // Its false answer on the second call fails this endPage and removes the document.
    EXPECT_LT(device->endPage(), 0);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(device->lastError().empty());
    EXPECT_TRUE(filesIn(m_dir.path()).empty());
    EXPECT_LT(device->endDoc(), 0);  // the document is gone
}

// Runs with the process's file size limit lowered, so that writes fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // With SIGXFSZ ignored, a write past the limit fails with EFBIG, File too large, instead
        // of ending the process.
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit changes; the hard limit stays as saved.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the saved limit and the previous signal handler, in that order.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }
    // Not copyable: a copy would restore the limits a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

TEST_F(QtPdfTest, WriteFailureMakesEndDocFailAndLeavesNoFile) {
    auto device = pdfDevice(m_dir.file("TEST.C.pdf"));
    device->selectFont(device->createFont(courierNew()));
    int result = 0;
    {
        const FileSizeLimit limit(2000);  // the embedded font alone is larger
        ASSERT_GT(device->startDoc("TEST.C"), 0);
        ASSERT_GT(device->startPage(), 0);
        device->extTextOut({600, 600}, kWholePage, "more than the disk takes", {});
        // The endPage result is ignored; the failure may surface here or at endDoc, and only
        // endDoc is checked.
        device->endPage();
        // endDoc runs inside the scope, so the final writes happen under the lowered limit.
        result = device->endDoc();
    }
    EXPECT_LT(result, 0);
    EXPECT_THAT(device->lastError(), HasSubstr("File too large"));
    EXPECT_TRUE(filesIn(m_dir.path()).empty());
}

TEST_F(QtPdfTest, WriteFailureMakesAnEndPageFail) {
    auto device = pdfDevice(m_dir.file("TEST.C.pdf"));
    device->selectFont(device->createFont(courierNew()));
    int failedPage = 0;
    {
        const FileSizeLimit limit(1500);
        ASSERT_GT(device->startDoc("TEST.C"), 0);
        // At most 20 pages; the loop stops at the first endPage that reports the write failure.
        for (int page = 1; page <= 20 && failedPage == 0; ++page) {
            ASSERT_GT(device->startPage(), 0);
            device->extTextOut({600, 600}, kWholePage, "a line of text on every page", {});
            if (device->endPage() < 0) {
                failedPage = page;
            }
        }
    }
    // Some page's write failed before the document was ended.
    EXPECT_GT(failedPage, 0);
    EXPECT_THAT(device->lastError(), HasSubstr("File too large"));
    device.reset();  // the job stops without ending the document
    EXPECT_TRUE(filesIn(m_dir.path()).empty());
}

// ---------------------------------------------------------------------------
// The printer path

TEST_F(QtPdfTest, PrinterDeviceTakesItsMeasurementsFromThePrinter) {
    const std::string pdf = m_dir.file("printer.pdf");
    // HighResolution has the printer use its own resolution, set to 300 below, rather than the
    // screen's.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(pdf));
    printer->setResolution(300);
    printer->setPageSize(QPageSize(QPageSize::A4));
    // The device takes ownership of the printer.
    QtPrintDevice device(std::move(printer));
    // A device built on a QPrinter is not the PDF device even though this printer writes PDF.
    EXPECT_FALSE(device.isPdf());
    EXPECT_EQ(device.deviceCaps(DeviceCap::LogPixelsX), 300);
    EXPECT_EQ(device.deviceCaps(DeviceCap::LogPixelsY), 300);
    EXPECT_EQ(device.physicalPageSize(), (Point{2479, 3508}));  // 595 x 842 points
    const Point offset = device.printingOffset();
    // The printable size is the page less equal margins, the offset on each side.
    EXPECT_EQ(device.deviceCaps(DeviceCap::HorzRes), 2479 - 2 * offset.x);
    // 842 points at 300 dpi is 3508.3 pixels, rounded to 3508, as the page size above shows.
    EXPECT_EQ(device.deviceCaps(DeviceCap::VertRes), 3508 - 2 * offset.y);

    // An em of 42 at 300 dpi is about 10 points, the same size as -83 at 600.
    device.selectFont(device.createFont(courierNew(-42)));
    writeOnePage(device, [](QtPrintDevice& d) {
        d.extTextOut({300, 300}, {0, 0, 2480, 3508}, "through the printer", {});
    });
    EXPECT_THAT(textLines(pdfText(pdf)), ElementsAre("through the printer"));
}

TEST_F(QtPdfTest, PrinterThatCannotStartNamesItsTarget) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(m_dir.file("missing/printer.pdf")));
    QtPrintDevice device(std::move(printer));
    EXPECT_LT(device.startDoc("TEST.C"), 0);
    // The error names the output path the printer could not open.
    EXPECT_THAT(device.lastError(), HasSubstr(m_dir.file("missing/printer.pdf")));
    EXPECT_TRUE(filesIn(m_dir.path()).empty());
}

TEST_F(QtPdfTest, AbandonedPrinterDocumentLeavesNoFile) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(m_dir.file("printer.pdf")));
    QtPrintDevice device(std::move(printer));
    ASSERT_GT(device.startDoc("TEST.C"), 0);
    ASSERT_GT(device.startPage(), 0);
    // Aborting a printer document also removes its file.
    EXPECT_GT(device.abortDoc(), 0);
    EXPECT_TRUE(filesIn(m_dir.path()).empty());
}

}  // namespace
}  // namespace corvena
