#include "devices/qt/QtPrintDevice.h"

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
#include <utility>

#include "devices/qt/Windows1252.h"

namespace corvena {
namespace {

// The creation date of deterministic files; no longer than any date Qt
// writes, so it can take that date's place.
constexpr QByteArrayView kFixedCreationDate = "D:20000101000000Z";

constexpr int kDefaultPoints = 12;
constexpr int kNormalWeight = 400;
constexpr int kMaxHeight = 32767;

QPen rulePen() {
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setCosmetic(true);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

bool intersects(int start, int end, int low, int high) {
    return start < high && end > low;
}

}  // namespace

QtPrintDevice::QtPrintDevice(PdfOptions options) : m_pdf(std::move(options)) {
    configurePdfWriter(QString());
    const QRect page =
        QPageLayout(m_pdf.pageSize, m_pdf.orientation, QMarginsF()).fullRectPixels(kPdfResolution);
    m_resolutionX = kPdfResolution;
    m_resolutionY = kPdfResolution;
    m_physicalPage = {page.width(), page.height()};
    m_printable = m_physicalPage;
    m_printingOffset = {0, 0};
    createInitialFont();
}

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    // Everything the printer can reach is printable; the program keeps its
    // own margins inside that area.
    m_printer->setFullPage(false);
    const QPageLayout layout = m_printer->pageLayout();
    m_printer->setPageMargins(layout.minimumMargins(), layout.units());
    m_device = m_printer.get();
    m_resolutionX = m_printer->logicalDpiX();
    m_resolutionY = m_printer->logicalDpiY();
    const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
    const QRectF printable = m_printer->pageRect(QPrinter::DevicePixel);
    m_physicalPage = {qRound(paper.width()), qRound(paper.height())};
    m_printingOffset = {qRound(printable.left() - paper.left()),
                        qRound(printable.top() - paper.top())};
    m_printable = {m_printer->width(), m_printer->height()};
    createInitialFont();
}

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

QString QtPrintDevice::resolvedFamily(FontHandle font) const {
    const auto found = m_fonts.find(font.id);
    return found == m_fonts.end() ? QString() : found->second->raw.familyName();
}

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

int QtPrintDevice::startDoc(std::string_view documentName) {
    if (m_state != State::Idle) {
        return fail("A document is already open on this device.");
    }
    const QString title = nameToQString(documentName);
    if (isPdf()) {
        const QString path =
            m_pdf.outputPathFor ? m_pdf.outputPathFor(documentName) : m_pdf.outputPath;
        if (path.isEmpty()) {
            return fail("No file was given for the document.");
        }
        if (!m_output.start(path)) {
            return fail(m_output.error().toStdString());
        }
        configurePdfWriter(title);
        if (m_pdf.deterministic) {
            // The header carries the creation date; fix it before it is written.
            m_output.hold();
        }
    } else {
        m_printer->setDocName(title);
        m_printer->setCreator(QStringLiteral("Corvena"));
    }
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
        fixPdfCreationDate(m_output.held(), kFixedCreationDate);
        m_output.releaseHeld();
    }
    m_painter.setPen(rulePen());
    m_state = State::InDocument;
    m_firstPage = true;
    return 1;
}

int QtPrintDevice::startPage() {
    if (m_state != State::InDocument) {
        return fail(m_state == State::Idle ? "No document is open." : "A page is already started.");
    }
    // Beginning the painter made the first page.
    if (!std::exchange(m_firstPage, false) && !m_device->newPage()) {
        return fail("A new page could not be started.");
    }
    m_state = State::InPage;
    return 1;
}

int QtPrintDevice::endPage() {
    if (m_state != State::InPage) {
        return fail(m_state == State::Idle ? "No document is open." : "No page is started.");
    }
    m_state = State::InDocument;
    if (m_abortProc) {
        const AbortProc proc = m_abortProc;  // the procedure may replace itself
        if (!proc()) {
            abandonDocument();
            return fail("Printing was cancelled.");
        }
    }
    // Qt writes a page when the next one starts, so a write error shows here
    // one page late; the document is then left to be abandoned.
    if (isPdf() && m_output.failed()) {
        return fail(m_output.error().toStdString());
    }
    if (!isPdf() && m_printer->printerState() == QPrinter::Error) {
        return fail("The printer reported an error.");
    }
    return 1;
}

int QtPrintDevice::endDoc() {
    if (m_state == State::Idle) {
        return fail("No document is open.");
    }
    m_state = State::Idle;
    const bool ended = m_painter.end();
    if (isPdf()) {
        if (!m_output.commit()) {
            return fail(m_output.error().toStdString());
        }
        return 1;
    }
    if (!ended || m_printer->printerState() == QPrinter::Error) {
        return fail("The printer could not complete the document.");
    }
    return 1;
}

int QtPrintDevice::abortDoc() {
    if (m_state == State::Idle) {
        return fail("No document is open.");
    }
    abandonDocument();
    return 1;
}

FontHandle QtPrintDevice::createFont(const LogicalFont& font) {
    auto made = makeFont(font);
    if (!made) {
        return {};
    }
    const int id = m_nextFontId++;
    m_fonts.emplace(id, std::move(made));
    return FontHandle{id};
}

FontHandle QtPrintDevice::selectFont(FontHandle font) {
    if (!font || m_fonts.find(font.id) == m_fonts.end()) {
        return {};
    }
    return std::exchange(m_selectedFont, font);
}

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

TextMetrics QtPrintDevice::textMetrics() const {
    const Font* font = selected();
    return font != nullptr ? font->metrics : TextMetrics{};
}

int QtPrintDevice::textExtent(std::string_view text) const {
    const Font* font = selected();
    if (font == nullptr) {
        return 0;
    }
    int width = 0;
    for (const char byte : text) {
        width += font->widths[static_cast<unsigned char>(byte)];
    }
    return width;
}

void QtPrintDevice::charWidths(CharWidthTable& widths) const {
    const Font* font = selected();
    if (font != nullptr) {
        widths = font->widths;
    } else {
        widths.fill(0);
    }
}

void QtPrintDevice::extTextOut(Point at, const Rect& clip, std::string_view text,
                               std::span<const std::int16_t> advances) {
    const Font* font = selected();
    if (m_state != State::InPage || font == nullptr || text.empty() || clip.right <= clip.left ||
        clip.bottom <= clip.top) {
        return;
    }
    const std::size_t count = text.size();
    auto advanceOf = [&](std::size_t k) -> int {
        return k < advances.size() ? advances[k]
                                   : font->widths[static_cast<unsigned char>(text[k])];
    };
    int total = 0;
    for (std::size_t k = 0; k < count; ++k) {
        total += advanceOf(k);
    }
    int x = at.x;
    if (m_align.horizontal == HorizontalAlign::Center) {
        x -= total / 2;
    } else if (m_align.horizontal == HorizontalAlign::Right) {
        x -= total;
    }
    const TextMetrics& metrics = font->metrics;
    const int baseline =
        m_align.vertical == VerticalAlign::Top ? at.y + metrics.ascent : at.y - metrics.descent;
    const int cellTop = baseline - metrics.ascent;
    const int cellBottom = baseline + metrics.descent;
    if (!intersects(cellTop, cellBottom, clip.top, clip.bottom)) {
        return;
    }

    // Qt would write clipped glyphs into the file, where text extraction
    // finds them: glyphs wholly outside the box are left out here.
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(static_cast<qsizetype>(count));
    positions.reserve(static_cast<qsizetype>(count));
    bool partlyOutside = cellTop < clip.top || cellBottom > clip.bottom;
    int origin = 0;  // of the first glyph drawn; underlines start there
    // A blank leaves no ink unless a line runs under or through it; the file
    // is smaller and faster to write without it, and readers still see the gap.
    const bool skipBlanks = !font->font.underline() && !font->font.strikeOut();
    for (std::size_t k = 0; k < count; ++k) {
        const auto byte = static_cast<unsigned char>(text[k]);
        const int width = font->widths[byte];
        const bool inside = width > 0 ? intersects(x, x + width, clip.left, clip.right)
                                      : x >= clip.left && x < clip.right;
        if (inside && !(skipBlanks && byte == ' ')) {
            partlyOutside = partlyOutside || x < clip.left || x + width > clip.right;
            if (glyphs.isEmpty()) {
                origin = x;
            }
            glyphs.append(font->glyphs[byte]);
            positions.append(QPointF(x - origin, 0));
        }
        x += advanceOf(k);
    }
    if (glyphs.isEmpty()) {
        return;
    }
    QGlyphRun run;
    run.setRawFont(font->raw);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    run.setUnderline(font->font.underline());
    run.setStrikeOut(font->font.strikeOut());
    if (partlyOutside) {
        m_painter.setClipRect(
            QRect(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top));
    }
    m_painter.drawGlyphRun(QPointF(origin, baseline), run);
    if (partlyOutside) {
        m_painter.setClipping(false);
    }
}

void QtPrintDevice::drawLine(Point from, Point to) {
    if (m_state != State::InPage) {
        return;
    }
    // A one-pixel pen is centred on its path: move the path to the middle of
    // the pixels the rule covers, as a printer driver fills them.
    const qreal dx = from.x == to.x ? 0.5 : (from.y == to.y ? 0.0 : 0.5);
    const qreal dy = from.y == to.y ? 0.5 : (from.x == to.x ? 0.0 : 0.5);
    m_painter.drawLine(QPointF(from.x + dx, from.y + dy), QPointF(to.x + dx, to.y + dy));
}

std::unique_ptr<QtPrintDevice::Font> QtPrintDevice::makeFont(const LogicalFont& description) const {
    QFont font(QString::fromStdString(description.FaceName));
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    const int weight = description.Weight == 0 ? kNormalWeight : description.Weight;
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    font.setItalic(description.Italic != 0);
    font.setUnderline(description.Underline != 0);
    font.setStrikeOut(description.StrikeOut != 0);
    if (description.fixedPitch()) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::TypeWriter, QFont::PreferOutline);
    }

    // Heights of a 16-bit device context; beyond them no font is made.
    if (description.Height < -kMaxHeight || description.Height > kMaxHeight) {
        return nullptr;
    }
    int pixelSize = 0;
    if (description.Height < 0) {
        pixelSize = -description.Height;
    } else if (description.Height == 0) {
        pixelSize = qRound(kDefaultPoints * m_resolutionY / 72.0);
    } else {
        // A positive height is the cell height: scale the em to give it.
        font.setPixelSize(description.Height);
        const QRawFont probe = QRawFont::fromFont(font);
        const qreal cell = probe.ascent() + probe.descent();
        if (!probe.isValid() || cell <= 0) {
            return nullptr;
        }
        pixelSize = qRound(description.Height * qreal(description.Height) / cell);
    }
    if (pixelSize < 1) {
        return nullptr;
    }
    font.setPixelSize(pixelSize);

    auto made = std::make_unique<Font>();
    made->description = description;
    made->font = font;
    made->raw = QRawFont::fromFont(font);
    if (!made->raw.isValid()) {
        return nullptr;
    }
    QString codes;
    codes.reserve(256);
    for (int byte = 0; byte < 256; ++byte) {
        codes.append(QChar(windows1252ToUnicode(static_cast<unsigned char>(byte))));
    }
    const QList<quint32> glyphs = made->raw.glyphIndexesForString(codes);
    if (glyphs.size() != 256) {
        return nullptr;
    }
    const QList<QPointF> advances =
        made->raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
    for (int byte = 0; byte < 256; ++byte) {
        made->glyphs[byte] = glyphs[byte];
        made->widths[byte] = static_cast<std::int16_t>(qRound(advances[byte].x()));
    }
    made->metrics.ascent = qRound(made->raw.ascent());
    made->metrics.descent = qRound(made->raw.descent());
    made->metrics.height = made->metrics.ascent + made->metrics.descent;
    return made;
}

void QtPrintDevice::createInitialFont() {
    LogicalFont initial;
    initial.Height = -qRound(kDefaultPoints * m_resolutionY / 72.0);
    initial.Weight = kNormalWeight;
    initial.PitchAndFamily = 0x31;  // fixed pitch, modern family
    initial.FaceName = "Courier New";
    m_initialFont = createFont(initial);
    m_selectedFont = m_initialFont;
}

const QtPrintDevice::Font* QtPrintDevice::selected() const {
    const auto found = m_fonts.find(m_selectedFont.id);
    return found == m_fonts.end() ? nullptr : found->second.get();
}

void QtPrintDevice::configurePdfWriter(const QString& title) {
    m_writer = std::make_unique<QPdfWriter>(&m_output);
    m_writer->setResolution(kPdfResolution);
    m_writer->setPageLayout(QPageLayout(m_pdf.pageSize, m_pdf.orientation, QMarginsF()));
    m_writer->setTitle(title);
    m_writer->setCreator(QStringLiteral("Corvena"));
    m_device = m_writer.get();
}

void QtPrintDevice::abandonDocument() {
    m_state = State::Idle;
    if (isPdf()) {
        m_painter.end();
        m_output.discard();
        return;
    }
    // Qt's print engines cannot withdraw a spooled job (abort() does nothing
    // there); a file they write is removed at least.
    m_printer->abort();
    m_painter.end();
    const QFileInfo file(m_printer->outputFileName());
    if (!m_printer->outputFileName().isEmpty() && file.isFile() && !file.isSymLink()) {
        QFile::remove(file.filePath());
    }
}

int QtPrintDevice::fail(std::string reason) {
    m_lastError = std::move(reason);
    return -1;
}

}  // namespace corvena
