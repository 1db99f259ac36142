/*
 * Puts the program's printing on Qt in one of three modes: PDF files, a QPrinter, or page images
 * on screen. Each constructor sets the device measures and then makes the initial font, which
 * needs the vertical resolution. Documents follow the state order Idle, InDocument, InPage,
 * enforced by startDoc, startPage, endPage and endDoc, and any failure records its reason through
 * fail(). Text goes from forEachCharacter through placeGlyphs into m_placed, then drawPlacedGlyphs
 * sends it either to the program's own PdfWriter or to a QPainter. The own writer is used for a
 * PDF document only when every font held at startDoc has a PDF font; otherwise the document goes
 * through QPdfWriter.
 */
#include "devices/qt/QtPrintDevice.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGlyphRun>
#include <QList>
#include <QMarginsF>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QPen>
#include <QPointF>
#include <QPrinter>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/base/TextEncoding.h"
#include "devices/qt/Windows1252.h"

namespace corvena {
namespace {

// The creation date of deterministic files; no longer than any date Qt
// writes, so it can take that date's place.
constexpr QByteArrayView kFixedCreationDate = "D:20000101000000Z";

// Cosmetic means the width stays one device pixel whatever the painter's scale, as on the scaled
// screen images. Flat caps end the rule exactly at its endpoints instead of half a pixel past
// them.
QPen rulePen() {
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// Overlap of the half-open ranges [start, end) and [low, high); ranges that only touch do not
// count, so 10..20 against 20..30 is false.
bool intersects(int start, int end, int low, int high) {
    return start < high && end > low;
}

// What text extraction gives for a character: nothing for a control.
char32_t extractedAs(char32_t code) {
    // C0 controls (0x00 to 0x1F), DEL and the C1 controls (0x80 to 0x9F) give 0; every other code
    // is returned unchanged.
    return code < 0x20 || (code >= 0x7F && code < 0xA0) ? 0 : code;
}

// Builds a PDF date string, D:YYYYMMDDHHmmSS followed by Z for UTC or a signed offset such as
// +01'30' for an offset of 5400 seconds.
std::string pdfDate(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    QString text = time.toString(QStringLiteral("'D:'yyyyMMddHHmmss"));
    if (offset == 0) {
        return (text + u'Z').toStdString();
    }
    // The sign is written separately, so the offset is made positive here; leftover seconds are
    // dropped, and -18000 seconds gives -05'00'.
    const int minutes = std::abs(offset) / 60;
    text += offset > 0 ? u'+' : u'-';
    text += QStringLiteral("%1'%2'")
                .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return text.toStdString();
}

}  // namespace

// A QPdfWriter is made at once so m_device is never null in PDF mode. The page has no margins, so
// printable equals physical and the offset is zero; Letter at 600 dpi gives 5100 by 6600.
QtPrintDevice::QtPrintDevice(PdfOptions options) : m_pdf(std::move(options)) {
    configurePdfWriter(QString());
    const QRect page =
        QPageLayout(m_pdf.pageSize, m_pdf.orientation, QMarginsF()).fullRectPixels(kPdfResolution);
    m_resolutionX = kPdfResolution;
    m_resolutionY = kPdfResolution;
    m_physicalPage = {page.width(), page.height()};
    m_printable = m_physicalPage;
    m_printingOffset = {0, 0};
    // Must come after the resolution is set, because the initial font's height is derived from
    // m_resolutionY.
    createInitialFont();
}

// Copies another device's measures so pages can be laid out exactly as they would print there.
// Only the resolutions are checked; zero or negative in either one gives no options.
std::optional<QtPrintDevice::ScreenOptions> QtPrintDevice::screenOptionsLike(
    const PrintDevice& printer) {
    ScreenOptions options;
    options.resolutionX = printer.deviceCaps(DeviceCap::LogPixelsX);
    options.resolutionY = printer.deviceCaps(DeviceCap::LogPixelsY);
    options.physicalPage = printer.physicalPageSize();
    options.printingOffset = printer.printingOffset();
    options.printable = {printer.deviceCaps(DeviceCap::HorzRes),
                         printer.deviceCaps(DeviceCap::VertRes)};
    if (options.resolutionX <= 0 || options.resolutionY <= 0) {
        return std::nullopt;
    }
    return options;
}

// The device is made only to read its measures and is freed on return.
std::optional<QtPrintDevice::ScreenOptions> QtPrintDevice::screenOptionsLike(
    PrinterStore& printer) {
    const std::unique_ptr<PrintDevice> device = printer.createPrinterDC();
    if (!device) {
        return std::nullopt;
    }
    return screenOptionsLike(*device);
}

// m_device stays null here; each page is painted on the image the caller supplies in
// beginScreenPage.
QtPrintDevice::QtPrintDevice(ScreenOptions options)
    : m_screen(std::move(options)), m_mode(Mode::Screen) {
    m_resolutionX = m_screen.resolutionX;
    m_resolutionY = m_screen.resolutionY;
    m_physicalPage = m_screen.physicalPage;
    m_printingOffset = m_screen.printingOffset;
    m_printable = m_screen.printable;
    createInitialFont();
}

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer)
    : m_printer(std::move(printer)), m_mode(Mode::Printer) {
    if (!m_printer) {
        // With no printer given, a high-resolution printer with Qt's defaults is used.
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    // Everything the printer can reach is printable; the program keeps its
    // own margins inside that area.
    m_printer->setFullPage(false);
    // Setting the margins to the layout's minimum makes pageRect the whole reachable area, which
    // the offset and printable size below are taken from.
    const QPageLayout layout = m_printer->pageLayout();
    m_printer->setPageMargins(layout.minimumMargins(), layout.units());
    m_device = m_printer.get();
    m_resolutionX = m_printer->logicalDpiX();
    m_resolutionY = m_printer->logicalDpiY();
    const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
    const QRectF printable = m_printer->pageRect(QPrinter::DevicePixel);
    m_physicalPage = {qRound(paper.width()), qRound(paper.height())};
    // The offset is where the printable area starts on the paper, in device pixels, rounded to
    // whole pixels.
    m_printingOffset = {qRound(printable.left() - paper.left()),
                        qRound(printable.top() - paper.top())};
    m_printable = {m_printer->width(), m_printer->height()};
    createInitialFont();
}

// An open document is dropped so that an unfinished PDF does not replace its target and the
// painter is not left active.
QtPrintDevice::~QtPrintDevice() {
    if (m_state != State::Idle) {
        abandonDocument();
    }
}

void QtPrintDevice::setOutputPath(const QString& path) {
    m_pdf.outputPath = path;
}

void QtPrintDevice::setDeterministic(bool deterministic) {
    m_pdf.deterministic = deterministic;
}

// An unknown handle gives an empty string.
QString QtPrintDevice::resolvedFamily(FontHandle font) const {
    const auto found = m_fonts.find(font.id);
    return found == m_fonts.end() ? QString() : found->second->raw.familyName();
}

// Any capability not listed gives 0.
int QtPrintDevice::deviceCaps(DeviceCap cap) const {
    switch (cap) {
        case DeviceCap::LogPixelsX:
            return m_resolutionX;
        case DeviceCap::LogPixelsY:
            return m_resolutionY;
        case DeviceCap::HorzRes:
            return m_printable.x;
        case DeviceCap::VertRes:
            return m_printable.y;
    }
    return 0;
}

void QtPrintDevice::setAbortProc(AbortProc proc) {
    m_abortProc = std::move(proc);
}

// Returns 1 on success and -1 after fail(). The screen mode only resets its page counter. The PDF
// mode opens the output first, then picks its own writer when all fonts can be embedded; otherwise
// it uses Qt's writer through the painter.
int QtPrintDevice::startDoc(std::string_view documentName) {
    if (m_state != State::Idle) {
        return fail("A document is already open on this device.");
    }
    const QString title = nameToQString(documentName);
    if (isScreen()) {
        m_screenPage = 0;
        m_screenDocument = std::string(documentName);
        m_state = State::InDocument;
        return 1;
    }
    if (isPdf()) {
        // outputPathFor, when set, wins over outputPath and is asked again for every document.
        const QString path =
            m_pdf.outputPathFor ? m_pdf.outputPathFor(documentName) : m_pdf.outputPath;
        if (path.isEmpty()) {
            return fail("No file was given for the document.");
        }
        if (!m_output.start(path)) {
            return fail(m_output.error().toStdString());
        }
        // The check covers every font held at this moment, including the initial font; a single
        // font without a PDF font sends the whole document through QPdfWriter.
        if (fontsEmbeddable()) {
            m_pdfWriter = std::make_unique<PdfWriter>(
                [this](std::string_view bytes) {
                    const auto size = static_cast<qint64>(bytes.size());
                    return m_output.write(bytes.data(), size) == size;
                },
                documentInfo(title));
            m_state = State::InDocument;
            return 1;
        }
        // A fresh QPdfWriter carries this document's title. It replaces m_device, so it has to run
        // before the painter begins on it.
        configurePdfWriter(title);
        if (m_pdf.deterministic) {
            // The header carries the creation date; fix it before it is written.
            m_output.hold();
        }
    } else {
        m_printer->setDocName(title);
        m_printer->setCreator(QStringLiteral("Corvena"));
    }
    // For PDF, beginning the painter is what makes QPdfWriter write its header and start the first
    // page.
    if (!m_painter.begin(m_device)) {
        if (isPdf()) {
            m_output.discard();
            return fail("The PDF file could not be started.");
        }
        const QString target = m_printer->outputFileName().isEmpty() ? m_printer->printerName()
                                                                     : m_printer->outputFileName();
        return fail("The document could not be started on " + target.toStdString() + ".");
    }
    if (isPdf() && m_pdf.deterministic) {
        // The held header is patched in memory and only then released to the file.
        fixPdfCreationDate(m_output.held(), kFixedCreationDate);
        m_output.releaseHeld();
    }
    // QPainter::begin resets the painter's state, so the pen is set after every begin.
    m_painter.setPen(rulePen());
    m_state = State::InDocument;
    // Tells startPage that begin already made the first page.
    m_firstPage = true;
    return 1;
}

int QtPrintDevice::startPage() {
    if (m_state != State::InDocument) {
        return fail(m_state == State::Idle ? "No document is open." : "A page is already started.");
    }
    if (isScreen()) {
        beginScreenPage();
        m_state = State::InPage;
        return 1;
    }
    if (m_pdfWriter) {
        // The own writer measures pages in points, not device pixels; Letter is 612 by 792.
        const QRect sheet =
            QPageLayout(m_pdf.pageSize, m_pdf.orientation, QMarginsF()).fullRectPoints();
        m_pdfWriter->beginPage(sheet.width(), sheet.height());
        m_state = State::InPage;
        return 1;
    }
    // Beginning the painter made the first page.
    if (!std::exchange(m_firstPage, false) && !m_device->newPage()) {
        return fail("A new page could not be started.");
    }
    m_state = State::InPage;
    return 1;
}

// The state returns to InDocument before any failure check, so after a -1 here the caller can
// still end or abort the document.
int QtPrintDevice::endPage() {
    if (m_state != State::InPage) {
        return fail(m_state == State::Idle ? "No document is open." : "No page is started.");
    }
    m_state = State::InDocument;
    if (isScreen()) {
        // The painter is ended before pageDone so the image is complete when the callback reads
        // it; pageDone runs even when the page had no image.
        if (m_painter.isActive()) {
            m_painter.end();
        }
        if (m_screen.pageDone) {
            m_screen.pageDone(m_screenDocument, m_screenPage);
        }
    }
    if (m_abortProc) {
        const AbortProc proc = m_abortProc;  // the procedure may replace itself
        // A false return abandons the document outright, leaving the device Idle.
        if (!proc()) {
            abandonDocument();
            return fail("Printing was cancelled.");
        }
    }
    // Only the own writer writes a page here; it fails with the output's own error when the output
    // is what failed.
    if (m_pdfWriter && !m_pdfWriter->endPage()) {
        return fail(m_output.failed() ? m_output.error().toStdString()
                                      : "The page could not be written.");
    }
    // Qt writes a page when the next one starts, so a write error shows here
    // one page late; the document is then left to be abandoned.
    if (isPdf() && m_output.failed()) {
        return fail(m_output.error().toStdString());
    }
    // A printer in its error state fails the page, but the document stays open.
    if (m_mode == Mode::Printer && m_printer->printerState() == QPrinter::Error) {
        return fail("The printer reported an error.");
    }
    return 1;
}

// The state is Idle before any step that can fail, so a failing endDoc still closes the document.
int QtPrintDevice::endDoc() {
    if (m_state == State::Idle) {
        return fail("No document is open.");
    }
    m_state = State::Idle;
    if (isScreen()) {
        return 1;
    }
    if (m_pdfWriter) {
        const bool finished = m_pdfWriter->finish();
        m_pdfWriter.reset();
        // A writer that could not finish leaves its partial file discarded instead of committed.
        if (!finished) {
            const std::string reason = m_output.failed() ? m_output.error().toStdString()
                                                         : "The PDF file could not be completed.";
            m_output.discard();
            return fail(reason);
        }
        // Committing is what replaces an existing file of the same name, only once the document is
        // whole.
        if (!m_output.commit()) {
            return fail(m_output.error().toStdString());
        }
        return 1;
    }
    // Ending the painter on QPdfWriter writes the last page and the trailer into m_output before
    // commit.
    const bool ended = m_painter.end();
    if (isPdf()) {
        if (!m_output.commit()) {
            return fail(m_output.error().toStdString());
        }
        return 1;
    }
    // A printer document fails if the painter could not end or the printer reports an error.
    if (!ended || m_printer->printerState() == QPrinter::Error) {
        return fail("The printer could not complete the document.");
    }
    return 1;
}

// Only an open document can be aborted; whatever it produced is dropped.
int QtPrintDevice::abortDoc() {
    if (m_state == State::Idle) {
        return fail("No document is open.");
    }
    abandonDocument();
    return 1;
}

FontHandle QtPrintDevice::createFont(const LogicalFont& font) {
    // A face that is gone (uninstalled since it was chosen) is not quietly
    // drawn in the system's fallback font: the font cannot be made.
    if (!isFaceInstalled(font.FaceName)) {
        // An empty handle means no font, as from addFont.
        return {};
    }
    return addFont(makeFont(font));
}

// Ids start at 1 and only grow, so a deleted font's id is never given out again.
FontHandle QtPrintDevice::addFont(std::unique_ptr<DeviceFont> made) {
    // The open document's writer can only draw what it can embed.
    if (!made || (m_pdfWriter && !made->pdf)) {
        return {};
    }
    const int id = m_nextFontId++;
    m_fonts.emplace(id, std::move(made));
    return FontHandle{id};
}

// Returns the previous selection. An empty or unknown handle gives an empty handle and leaves the
// selection as it was.
FontHandle QtPrintDevice::selectFont(FontHandle font) {
    if (!font || m_fonts.find(font.id) == m_fonts.end()) {
        return {};
    }
    return std::exchange(m_selectedFont, font);
}

// Unknown ids are ignored, since erasing an absent key does nothing.
void QtPrintDevice::deleteFont(FontHandle font) {
    // Like a printer driver, the device keeps its own font and the selected one.
    if (font == m_initialFont || font == m_selectedFont) {
        return;
    }
    m_fonts.erase(font.id);
}

std::optional<LogicalFont> QtPrintDevice::fontDescription(FontHandle font) const {
    const auto found = m_fonts.find(font.id);
    if (found == m_fonts.end()) {
        return std::nullopt;
    }
    return found->second->description;
}

// Without a selected font the metrics are all default values.
TextMetrics QtPrintDevice::textMetrics() const {
    const DeviceFont* font = selected();
    return font != nullptr ? font->metrics : TextMetrics{};
}

// Positions given to visit are byte offsets into text, which is also how advances is indexed by
// the callers. In Windows-1252 each byte indexes the font's own tables, so only the font's main
// face is used. In UTF-8, bytes below 0x80 still use those tables, while any other sequence is
// decoded and looked up through choiceFor, which may pick a fallback face.
template <typename Visit>
void QtPrintDevice::forEachCharacter(const DeviceFont& font, std::string_view text,
                                     Visit&& visit) const {
    if (m_encoding == TextEncoding::Windows1252) {
        for (std::size_t k = 0; k < text.size(); ++k) {
            const auto byte = static_cast<unsigned char>(text[k]);
            const GlyphChoice choice{0, static_cast<std::uint16_t>(font.glyphs[byte]),
                                     font.widths[byte]};
            visit(k, std::size_t{1}, choice, font.characters[byte]);
        }
        return;
    }
    for (std::size_t k = 0; k < text.size();) {
        const auto byte = static_cast<unsigned char>(text[k]);
        if (byte < 0x80) {
            // ASCII, most of any source: the font's own table, as in Windows-1252.
            const GlyphChoice choice{0, static_cast<std::uint16_t>(font.glyphs[byte]),
                                     font.widths[byte]};
            visit(k, std::size_t{1}, choice, font.characters[byte]);
            ++k;
            continue;
        }
        // The decoded length moves k past the whole sequence, so the next visit starts at the
        // following character.
        const Utf8Character character = nextUtf8Character(text.substr(k));
        visit(k, character.length, font.choiceFor(character.code), extractedAs(character.code));
        k += character.length;
    }
}

// Sums the glyph widths of the selected font; for example, widths 7 and 8 for "Ab" give 15.
// Without a font the result is 0. Windows-1252 reads the width table directly instead of going
// through the visitor.
int QtPrintDevice::textExtent(std::string_view text) const {
    const DeviceFont* font = selected();
    if (font == nullptr) {
        return 0;
    }
    int width = 0;
    if (m_encoding == TextEncoding::Windows1252) {
        for (const char byte : text) {
            width += font->widths[static_cast<unsigned char>(byte)];
        }
        return width;
    }
    forEachCharacter(*font, text,
                     [&width](std::size_t, std::size_t, const GlyphChoice& choice, char32_t) {
                         width += choice.width;
                     });
    return width;
}

// Without a font the table is zero-filled, so no stale widths are left in it.
void QtPrintDevice::charWidths(CharWidthTable& widths) const {
    const DeviceFont* font = selected();
    if (font != nullptr) {
        widths = font->widths;
    } else {
        widths.fill(0);
    }
}

// The width comes from whichever face choiceFor picks, fallback faces included.
int QtPrintDevice::charWidth(char32_t code) const {
    const DeviceFont* font = selected();
    return font != nullptr ? font->choiceFor(code).width : 0;
}

// Returns the encoding in effect before.
TextEncoding QtPrintDevice::setTextEncoding(TextEncoding encoding) {
    return std::exchange(m_encoding, encoding);
}

// Draws nothing when there is no page, no font, no text, an empty clip, or, on screen, no image
// being painted. Where advances has an entry it replaces the glyph width. The cell is tested
// against the clip vertically first, and glyphs are tested horizontally in placeGlyphs.
void QtPrintDevice::extTextOut(Point at, const Rect& clip, std::string_view text,
                               std::span<const std::int16_t> advances) {
    const DeviceFont* font = selected();
    if (m_state != State::InPage || font == nullptr || text.empty() || clip.right <= clip.left ||
        clip.bottom <= clip.top || (isScreen() && !m_painter.isActive())) {
        return;
    }
    int total = 0;
    forEachCharacter(*font, text,
                     [&](std::size_t k, std::size_t, const GlyphChoice& choice, char32_t) {
                         total += k < advances.size() ? advances[k] : choice.width;
                     });
    int x = at.x;
    // Centring moves the start left by half the total, rounded toward zero: a total of 101 moves
    // it by 50.
    if (m_align.horizontal == HorizontalAlign::Center) {
        x -= total / 2;
    } else if (m_align.horizontal == HorizontalAlign::Right) {
        x -= total;
    }
    const TextMetrics& metrics = font->metrics;
    // Top alignment puts the baseline one ascent below y; any other alignment takes y as the
    // cell's bottom. With ascent 40, descent 10 and Top at y 100, the baseline is 140 and the cell
    // runs from 100 to 150.
    const int baseline =
        m_align.vertical == VerticalAlign::Top ? at.y + metrics.ascent : at.y - metrics.descent;
    const int cellTop = baseline - metrics.ascent;
    const int cellBottom = baseline + metrics.descent;
    if (!intersects(cellTop, cellBottom, clip.top, clip.bottom)) {
        return;
    }

    // This starts from the vertical test; placeGlyphs adds any glyph that crosses the left or
    // right edge, and only then is a clip set.
    bool partlyOutside = cellTop < clip.top || cellBottom > clip.bottom;
    placeGlyphs(*font, x, clip, text, advances, partlyOutside);
    if (!m_placed.empty()) {
        drawPlacedGlyphs(*font, baseline, clip, partlyOutside);
    }
}

// x moves by each character's advance whether or not its glyph is kept, so skipped glyphs still
// take their space. A glyph of positive width is kept when its span overlaps the clip. A
// zero-width glyph is kept when its x lies in [left, right).
void QtPrintDevice::placeGlyphs(const DeviceFont& font, int x, const Rect& clip,
                                std::string_view text, std::span<const std::int16_t> advances,
                                bool& partlyOutside) {
    // Glyphs wholly outside the box are left out: a PDF would still carry
    // them, where text extraction finds them.
    m_placed.clear();
    m_placedFaces.clear();
    // A blank leaves no ink unless a line runs under or through it; the file
    // is smaller and faster to write without it, and readers still see the gap.
    const bool skipBlanks = !font.font.underline() && !font.font.strikeOut();
    forEachCharacter(
        font, text, [&](std::size_t k, std::size_t, const GlyphChoice& choice, char32_t character) {
            const int width = choice.width;
            const bool inside = width > 0 ? intersects(x, x + width, clip.left, clip.right)
                                          : x >= clip.left && x < clip.right;
            // The blank test reads the raw byte, so only an ASCII space is skipped.
            if (inside && !(skipBlanks && text[k] == ' ')) {
                partlyOutside = partlyOutside || x < clip.left || x + width > clip.right;
                m_placed.push_back({choice.glyph, x + choice.offset, choice.width, character});
                // Faces are kept from the first glyph of a fallback face on:
                // none kept, all are the font's own.
                if (choice.face != 0 || !m_placedFaces.empty()) {
                    // Earlier glyphs are filled in as face 0 once the first fallback glyph
                    // appears; for example, faces 0, 0, 2 give [0, 0, 2].
                    m_placedFaces.resize(m_placed.size() - 1, 0);
                    m_placedFaces.push_back(choice.face);
                }
            }
            x += k < advances.size() ? advances[k] : width;
        });
}

// Runs are consecutive glyphs with the same face, so faces [0, 0, 2, 0] give three runs: glyphs 0
// to 1, glyph 2, and glyph 3.
void QtPrintDevice::drawPlacedGlyphs(const DeviceFont& font, int baseline, const Rect& clip,
                                     bool partlyOutside) {
    const int origin = m_placed.front().x;  // underlines start at the first glyph drawn
    // The glyphs go out in runs of one face: the font's own and its fallbacks.
    auto forEachFaceRun = [this](auto&& draw) {
        if (m_placedFaces.empty()) {
            draw(std::size_t{0}, std::span<const PdfGlyphPlacement>(m_placed));
            return;
        }
        std::size_t start = 0;
        while (start < m_placed.size()) {
            std::size_t end = start + 1;
            while (end < m_placed.size() && m_placedFaces[end] == m_placedFaces[start]) {
                ++end;
            }
            draw(m_placedFaces[start], std::span(m_placed).subspan(start, end - start));
            start = end;
        }
    };
    if (m_pdfWriter) {
        if (partlyOutside) {
            m_pdfWriter->beginClip(clip.left, clip.top, clip.right, clip.bottom);
        }
        forEachFaceRun([&](std::size_t face, std::span<const PdfGlyphPlacement> run) {
            m_pdfWriter->showGlyphs(font.pdfOf(face), baseline, run);
        });
        // With the own writer, the underline and strike-out are filled rectangles from the first
        // drawn glyph to the end of the last, at least one unit thick; the strike-out sits a third
        // of the ascent above the baseline.
        const PdfGlyphPlacement& last = m_placed.back();
        const double length = last.x + last.width - origin;
        const double thickness = std::max(1.0, font.raw.lineThickness());
        if (font.font.underline()) {
            m_pdfWriter->fillRect(origin, baseline + font.raw.underlinePosition(), length,
                                  thickness);
        }
        if (font.font.strikeOut()) {
            m_pdfWriter->fillRect(origin, baseline - font.raw.ascent() / 3, length, thickness);
        }
        if (partlyOutside) {
            m_pdfWriter->endClip();
        }
        return;
    }
    if (partlyOutside) {
        m_painter.setClipRect(
            QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
    }
    forEachFaceRun([&](std::size_t face, std::span<const PdfGlyphPlacement> placed) {
        // Positions are relative to each run's first glyph, which is placed at the baseline;
        // QGlyphRun draws its own underline and strike-out.
        const int runOrigin = placed.front().x;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        glyphs.reserve(static_cast<qsizetype>(placed.size()));
        positions.reserve(static_cast<qsizetype>(placed.size()));
        for (const PdfGlyphPlacement& glyph : placed) {
            glyphs.append(glyph.glyph);
            positions.append(QPointF(glyph.x - runOrigin, 0));
        }
        QGlyphRun run;
        run.setRawFont(font.rawOf(face));
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        run.setUnderline(font.font.underline());
        run.setStrikeOut(font.font.strikeOut());
        m_painter.drawGlyphRun(QPointF(runOrigin, baseline), run);
    });
    // Clipping is switched off again so later text and lines are not clipped to this box.
    if (partlyOutside) {
        m_painter.setClipping(false);
    }
}

// A vertical rule moves right half a pixel, a horizontal one moves down half a pixel, and any
// other line or a single point moves both ways; for example, (10, 20) to (50, 20) is drawn along y
// 20.5, filling pixel row 20.
void QtPrintDevice::drawLine(Point from, Point to) {
    if (m_state != State::InPage || (isScreen() && !m_painter.isActive())) {
        return;
    }
    // A one-pixel pen is centred on its path: move the path to the middle of
    // the pixels the rule covers, as a printer driver fills them.
    const qreal dx = from.x == to.x ? 0.5 : (from.y == to.y ? 0.0 : 0.5);
    const qreal dy = from.y == to.y ? 0.5 : (from.x == to.x ? 0.0 : 0.5);
    if (m_pdfWriter) {
        m_pdfWriter->line(from.x + dx, from.y + dy, to.x + dx, to.y + dy);
        return;
    }
    m_painter.drawLine(QPointF(from.x + dx, from.y + dy), QPointF(to.x + dx, to.y + dy));
}

// A match in the cache is returned as a copy, so the caller owns it and the cache entry stays as
// it was. Up to eight descriptions are kept, and the oldest made is dropped first; a hit does not
// move its entry. Fonts are made at the vertical resolution.
std::unique_ptr<DeviceFont> QtPrintDevice::makeFont(const LogicalFont& description) {
    // The job makes its header font again for every page; a copy of the one
    // made before costs a fraction of asking the font system again.
    for (const auto& [known, font] : m_madeFonts) {
        if (known == description) {
            return std::make_unique<DeviceFont>(*font);
        }
    }
    auto made = makeDeviceFont(description, m_resolutionY);
    if (made && isPdf()) {
        // Only PDF devices get writer fonts; fallback faces get a writer font only when the main
        // face has one.
        made->pdf = sharedPdfFont(pdfFontOf(made->raw, made->font.bold(), made->font.italic()));
        if (made->pdf) {
            // The writer embeds fallback faces too: they must have TrueType outlines.
            made->pdfFace = [this](const QRawFont& raw) { return sharedPdfFont(pdfFontOf(raw)); };
        }
    }
    if (made) {
        constexpr std::size_t kFontsKept = 8;
        if (m_madeFonts.size() == kFontsKept) {
            m_madeFonts.erase(m_madeFonts.begin());
        }
        m_madeFonts.emplace_back(description, std::make_unique<const DeviceFont>(*made));
    }
    return made;
}

// Two fonts are the same when their program, name, size, bold and italic all match. The list is
// searched one by one and is kept for the device's lifetime; null stays null.
std::shared_ptr<const PdfFont> QtPrintDevice::sharedPdfFont(std::shared_ptr<const PdfFont> pdf) {
    if (!pdf) {
        return nullptr;
    }
    for (const auto& known : m_pdfFonts) {
        if (known->program == pdf->program && known->name == pdf->name &&
            known->size == pdf->size && known->bold == pdf->bold && known->italic == pdf->italic) {
            return known;
        }
    }
    m_pdfFonts.push_back(pdf);
    return pdf;
}

// With no fonts at all this is true, since all_of holds on an empty range.
bool QtPrintDevice::fontsEmbeddable() const {
    return std::all_of(m_fonts.begin(), m_fonts.end(),
                       [](const auto& entry) { return entry.second->pdf != nullptr; });
}

// The creation date is either the fixed one or the current local time, with its UTC offset, from
// pdfDate.
PdfDocumentInfo QtPrintDevice::documentInfo(const QString& title) const {
    PdfDocumentInfo info;
    info.title = title.toStdU16String();
    info.creator = "Corvena";
    info.compressInBackground = m_pdf.compressInBackground;
    info.creationDate = m_pdf.deterministic
                            ? std::string(kFixedCreationDate.data(),
                                          static_cast<std::size_t>(kFixedCreationDate.size()))
                            : pdfDate(QDateTime::currentDateTime());
    info.resolution = kPdfResolution;
    return info;
}

void QtPrintDevice::createInitialFont() {
    LogicalFont initial;
    // For example, 10 points at 600 dpi gives -qRound(83.33), which is -83.
    initial.Height = -qRound(kDefaultFontPoints * m_resolutionY / 72.0);
    initial.Weight = kNormalWeight;
    initial.PitchAndFamily = 0x31;  // fixed pitch, modern family
    initial.FaceName = "Courier New";
    // The device's own font is whatever the system has nearest to it.
    m_initialFont = addFont(makeFont(initial));
    m_selectedFont = m_initialFont;
}

// Null when nothing is selected or the selected id is no longer held.
const DeviceFont* QtPrintDevice::selected() const {
    const auto found = m_fonts.find(m_selectedFont.id);
    return found == m_fonts.end() ? nullptr : found->second.get();
}

// Each call makes a new QPdfWriter writing into m_output, and the old one is destroyed. The layout
// has no margins, so its pixels match the device measures set in the constructor.
void QtPrintDevice::configurePdfWriter(const QString& title) {
    m_writer = std::make_unique<QPdfWriter>(&m_output);
    m_writer->setResolution(kPdfResolution);
    m_writer->setPageLayout(QPageLayout(m_pdf.pageSize, m_pdf.orientation, QMarginsF()));
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("Corvena"));
    m_device = m_writer.get();
}

// The state becomes Idle first. In PDF mode the own writer is dropped before the painter ends, and
// the output is then discarded, so a partial file never replaces its target.
void QtPrintDevice::abandonDocument() {
    m_state = State::Idle;
    if (isScreen()) {
        if (m_painter.isActive()) {
            m_painter.end();
        }
        return;
    }
    if (isPdf()) {
        m_pdfWriter.reset();
        if (m_painter.isActive()) {
            m_painter.end();
        }
        m_output.discard();
        return;
    }
    // Qt's print engines cannot withdraw a spooled job (abort() does nothing
    // there); a file they write is removed at least.
    m_printer->abort();
    m_painter.end();
    const QFileInfo file(m_printer->outputFileName());
    // Only a regular file that is not a symbolic link is removed.
    if (!m_printer->outputFileName().isEmpty() && file.isFile() && !file.isSymLink()) {
        QFile::remove(file.filePath());
    }
}

// The page number grows even when there is no image, so page numbers match the pageDone calls.
void QtPrintDevice::beginScreenPage() {
    ++m_screenPage;
    QImage* image = m_screen.pageImage ? m_screen.pageImage(m_screenPage) : nullptr;
    if (image == nullptr || image->isNull() || m_physicalPage.x <= 0 || m_physicalPage.y <= 0) {
        return;
    }
    image->fill(Qt::white);
    if (!m_painter.begin(image)) {
        return;
    }
    m_painter.setRenderHint(QPainter::Antialiasing);
    m_painter.setRenderHint(QPainter::TextAntialiasing);
    // The whole sheet fills the image; device units start at the printable
    // area's corner.
    m_painter.scale(double(image->width()) / m_physicalPage.x,
                    double(image->height()) / m_physicalPage.y);
    // The translation is in device units after scaling, so device point (0, 0) lands on the
    // printable area's corner.
    m_painter.translate(m_printingOffset.x, m_printingOffset.y);
    m_painter.setPen(rulePen());
}

// Keeps the reason for lastError() and returns -1, the failure value of every call that uses it.
int QtPrintDevice::fail(std::string reason) {
    m_lastError = std::move(reason);
    return -1;
}

}  // namespace corvena
