#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devices/pdf/BackgroundCompressor.h"
#include "devices/pdf/TrueTypeFont.h"

namespace corvena {

class Deflater;

/// Takes the next bytes of a PDF file; false when they could not be written.
using PdfSink = std::function<bool(std::string_view bytes)>;

/// A font at one size, as drawn through the writer.
struct PdfFont {
    std::shared_ptr<const TrueTypeFont> program;
    /// The font's PostScript-style name, without a subset tag.
    std::string name;
    /// The em in device units.
    double size = 0;
    bool bold = false;
    bool italic = false;
};

struct PdfDocumentInfo {
    std::u16string title;
    std::string creator;
    /// A PDF date, "D:YYYYMMDDHHmmSSZ" or with an offset.
    std::string creationDate;
    /// Device units per inch; device y grows downward from the page's top.
    int resolution = 600;
    /// 1 to 9, zlib's levels. The fastest is the default: at 6 files are
    /// about an eighth smaller but take twice as long to write.
    int compression = 1;
    /// Page contents compressed on another core where there is one (see
    /// BackgroundCompressor); the file is the same either way.
    bool compressInBackground = true;
};

/// One glyph of a run: the glyph, the device x where it starts, its advance
/// in device units (the file says these, not the font's own; one glyph of a
/// font always has the same), and the character it shows, which text
/// extraction gives back (0: none).
struct PdfGlyphPlacement {
    std::uint16_t glyph = 0;
    int x = 0;
    int width = 0;
    char32_t character = 0;
};

/// Writes one PDF document straight to a sink, page by page, so memory stays
/// flat however long the document. Text is drawn as runs of glyphs at the
/// program's own positions; fonts are embedded as subsets when the document
/// ends.
///
/// Every glyph drawn with a character maps back to it (the font's ToUnicode
/// map), so text extraction gives the text back: a glyph's code is its
/// number, and a glyph that shows a second character, or the font's missing
/// glyph 0 showing a character, gets a code of its own past the font's
/// glyphs (a CIDToGIDMap then leads each code to its glyph).
///
/// A number no reader could take (NaN, an infinity, or a magnitude past
/// 1e15) is never written: the drawing that brings one, directly or through
/// the font size or resolution, is refused and the writer fails, as when the
/// sink fails. Once failed, the writer sends the sink nothing more, so the
/// caller learns of a bad document from endPage(), finish() and failed()
/// rather than getting a corrupt file. After finish() the writer takes
/// nothing more: drawing is ignored, and endPage() and finish() return false.
///
/// Files up to 10 GB end in a classic cross-reference table; past that its
/// ten-digit offsets cannot hold an object's place, and the file ends in a
/// cross-reference stream instead, with the catalog raising the version to
/// 1.5.
class PdfWriter {
public:
    /// firstOffset is the offset the first byte counts as: 0 but in tests that
    /// need the offsets of files too large to write.
    PdfWriter(PdfSink sink, PdfDocumentInfo info, std::uint64_t firstOffset = 0);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    /// The whole sheet, in points; device units start at its top left.
    void beginPage(double widthPoints, double heightPoints);
    /// Draws the glyphs on the baseline in the font; the writer keeps the
    /// font until the document ends, where it embeds it. A font without a
    /// positive size draws nothing.
    void showGlyphs(const std::shared_ptr<const PdfFont>& font, int baseline,
                    std::span<const PdfGlyphPlacement> glyphs);
    /// Limits the next drawing to the box until endClip().
    void beginClip(int left, int top, int right, int bottom);
    void endClip();
    /// A rule one device unit wide between the points.
    void line(double x1, double y1, double x2, double y2);
    void fillRect(double left, double top, double width, double height);
    /// False when the page could not be written.
    bool endPage();
    /// Writes the fonts and the file's structure; false when the file is not
    /// complete, and for every call after the first.
    bool finish();
    /// True once the sink has refused bytes or a drawing brought a number
    /// that cannot be written.
    bool failed() const { return m_failed; }

private:
    struct FontUse;
    /// A page drawn, its content still being compressed.
    struct PendingPage {
        int contents = 0;
        int page = 0;
        std::string object;  // the page object's dictionary and its end
        BackgroundCompressor::Ticket stream;
    };

    /// False while drawing is taken: before finish() and without a failure.
    bool closed() const { return m_finished || m_failed; }
    /// False, and the writer failed, when a number is NaN, infinite or too
    /// large to write.
    bool writable(std::initializer_list<double> values);
    /// Fails the writer for a number that is not writable.
    void appendNumbers(std::string& out, std::initializer_list<double> values);
    void write(std::string_view bytes);
    void flush();
    int newObject();
    void beginObject(int number);
    void writeStream(int number, std::string_view dictionary, std::string_view data, bool compress);
    void writeStreamObject(int number, std::string_view dictionary, std::string_view body,
                           bool compressed);
    void writePage(const PendingPage& page);
    /// Writes the pages whose content is compressed, in order; all: waits
    /// for every one.
    void writePendingPages(bool all);
    void leaveText();
    FontUse& useOf(const std::shared_ptr<const PdfFont>& font);
    /// The code that shows the glyph with its character, claimed at its first use.
    std::uint16_t codeOf(FontUse& use, const PdfGlyphPlacement& glyph);
    void writeFont(FontUse& use);
    void writeCidFont(int number, const FontUse& use, const std::string& name, int descriptor);
    void writeFontDescriptor(int number, const PdfFont& font, const std::string& name,
                             int fontFile);
    void writeResources();
    void writePageTree();
    std::string catalogObject(bool crossReferenceStream) const;
    void writeInfo(int number);
    void writeCrossReferenceTable(int info);
    void writeCrossReferenceStream(int info);

    PdfSink m_sink;
    PdfDocumentInfo m_info;
    std::string m_buffer;
    /// The offset of the next byte.
    std::uint64_t m_written = 0;
    bool m_failed = false;
    bool m_finished = false;
    std::unique_ptr<Deflater> m_deflater;
    std::vector<std::uint64_t> m_offsets;  // by object number; 0 is unused
    int m_catalogObject = 0;
    int m_pagesObject = 0;
    int m_resourcesObject = 0;
    std::vector<int> m_pages;
    std::deque<PendingPage> m_pending;
    std::vector<std::unique_ptr<FontUse>> m_fonts;

    // the page being drawn
    bool m_inPage = false;
    double m_pageWidth = 0;
    double m_pageHeight = 0;
    std::string m_content;
    bool m_inText = false;
    const FontUse* m_textFont = nullptr;
    std::string m_compressed;
};

}  // namespace corvena
