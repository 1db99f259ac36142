#pragma once

#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QRawFont>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine/PrintDevice.h"
#include "core/engine/PrinterStore.h"
#include "devices/pdf/PdfWriter.h"
#include "devices/qt/DeviceFont.h"
#include "devices/qt/PdfOutput.h"

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

namespace corvena {

/// The printer device over Qt: system printers through a configured QPrinter,
/// PDF files through the program's own writer, which is many times faster
/// than Qt's (or through QPdfWriter when a font is not TrueType). Device units are the paint
/// device's pixels at its resolution, with the origin at the top left of the printable area. Fonts
/// need a QGuiApplication, which the caller provides.
class QtPrintDevice final : public PrintDevice {
public:
    /// The resolution of PDF files, in dots per inch.
    static constexpr int kPdfResolution = 600;

    struct PdfOptions {
        QPageSize pageSize{QPageSize::Letter};
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        /// The file the next document goes to; see setOutputPath().
        QString outputPath;
        /// When set, asked at every startDoc() for the document's file (it is
        /// given the document's name) instead of outputPath.
        std::function<QString(std::string_view documentName)> outputPathFor;
        /// Byte-identical files for identical input (fixed creation date).
        bool deterministic = false;
        /// Pages compressed on a core of their own while the next is drawn
        /// (where the process has one); off where every core prints already.
        bool compressInBackground = true;
    };

    /// The pages of a printer drawn on screen: the printer's measures, the
    /// pages painted on images the caller gives.
    struct ScreenOptions {
        int resolutionX = kPdfResolution;
        int resolutionY = kPdfResolution;
        Point physicalPage;
        Point printingOffset;
        Point printable;
        /// The image each page is painted on, the whole sheet scaled to its
        /// size; none leaves the page undrawn. Pages count from 1.
        std::function<QImage*(int page)> pageImage;
        /// Called when a page has ended, painted or not, with the document's
        /// name.
        std::function<void(std::string_view document, int page)> pageDone;
    };

    /// The measures of a printer's device, to draw its pages on screen; none
    /// when it gives no resolution.
    static std::optional<ScreenOptions> screenOptionsLike(const PrintDevice& printer);
    /// The same for the printer a store prints on, through a device made
    /// only to ask; none without a device.
    static std::optional<ScreenOptions> screenOptionsLike(PrinterStore& printer);

    /// A device writing PDF files; the whole page is printable.
    explicit QtPrintDevice(PdfOptions options);
    /// A device that paints the pages of a printer on images, as they will
    /// print: the same measures, fonts and positions.
    explicit QtPrintDevice(ScreenOptions options);
    /// A device printing through the given printer. Its margins are set to
    /// the printer's minimum, so the printable area is all the printer can
    /// reach.
    explicit QtPrintDevice(std::unique_ptr<QPrinter> printer);
    ~QtPrintDevice() override;
    QtPrintDevice(const QtPrintDevice&) = delete;
    QtPrintDevice& operator=(const QtPrintDevice&) = delete;

    /// PDF devices: the file the next startDoc() creates (unless outputPathFor
    /// is set). An existing file of that name is replaced only when the new
    /// document is complete.
    void setOutputPath(const QString& path);
    /// PDF devices: fixed metadata, so identical input gives identical bytes.
    void setDeterministic(bool deterministic);
    bool isPdf() const { return m_mode == Mode::Pdf; }
    bool isScreen() const { return m_mode == Mode::Screen; }
    /// The family of the font file a handle draws with; empty for none.
    QString resolvedFamily(FontHandle font) const;

    int deviceCaps(DeviceCap cap) const override;
    Point physicalPageSize() const override { return m_physicalPage; }
    Point printingOffset() const override { return m_printingOffset; }

    void setAbortProc(AbortProc proc) override;
    int startDoc(std::string_view documentName) override;
    int startPage() override;
    int endPage() override;
    int endDoc() override;
    int abortDoc() override;
    std::string lastError() const override { return m_lastError; }

    FontHandle createFont(const LogicalFont& font) override;
    FontHandle selectFont(FontHandle font) override;
    void deleteFont(FontHandle font) override;
    std::optional<LogicalFont> fontDescription(FontHandle font) const override;

    TextMetrics textMetrics() const override;
    int textExtent(std::string_view text) const override;
    void charWidths(CharWidthTable& widths) const override;
    int charWidth(char32_t code) const override;
    TextEncoding setTextEncoding(TextEncoding encoding) override;

    void setTextAlign(TextAlign align) override { m_align = align; }
    void extTextOut(Point at, const Rect& clip, std::string_view text,
                    std::span<const std::int16_t> advances) override;
    void drawLine(Point from, Point to) override;

private:
    enum class State { Idle, InDocument, InPage };
    enum class Mode { Pdf, Printer, Screen };

    std::unique_ptr<DeviceFont> makeFont(const LogicalFont& description);
    /// A handle for a font made; none for none.
    FontHandle addFont(std::unique_ptr<DeviceFont> made);
    void createInitialFont();
    /// The selected font; null only when no font could be made at all.
    const DeviceFont* selected() const;
    void configurePdfWriter(const QString& title);
    /// True when every font the device has can go through its own writer.
    bool fontsEmbeddable() const;
    /// One writer font for every face that draws alike, so a document
    /// embeds each font once however often it is made or falls back to.
    std::shared_ptr<const PdfFont> sharedPdfFont(std::shared_ptr<const PdfFont> pdf);
    /// Calls visit(position, length, choice, character) for every character
    /// of the text in the device's encoding; character 0 for a control.
    template <typename Visit>
    void forEachCharacter(const DeviceFont& font, std::string_view text, Visit&& visit) const;
    PdfDocumentInfo documentInfo(const QString& title) const;
    /// The glyphs of the text that fall in the clip box, from the first one.
    void placeGlyphs(const DeviceFont& font, int x, const Rect& clip, std::string_view text,
                     std::span<const std::int16_t> advances, bool& partlyOutside);
    void drawPlacedGlyphs(const DeviceFont& font, int baseline, const Rect& clip,
                          bool partlyOutside);
    /// Ends the painter and drops whatever the document produced.
    void abandonDocument();
    /// Screen devices: the next page, painted on its image when it has one.
    void beginScreenPage();
    int fail(std::string reason);

    // PDF devices
    PdfOptions m_pdf;
    PdfOutput m_output;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<PdfWriter> m_pdfWriter;  // the open document, when it is ours
    // printer devices
    std::unique_ptr<QPrinter> m_printer;
    // screen devices
    ScreenOptions m_screen;
    int m_screenPage = 0;
    std::string m_screenDocument;
    Mode m_mode = Mode::Pdf;

    QPagedPaintDevice* m_device = nullptr;
    QPainter m_painter;
    int m_resolutionX = 0;
    int m_resolutionY = 0;
    Point m_printable;
    Point m_physicalPage;
    Point m_printingOffset;

    State m_state = State::Idle;
    bool m_firstPage = false;
    AbortProc m_abortProc;
    std::string m_lastError;

    std::map<int, std::unique_ptr<DeviceFont>> m_fonts;
    int m_nextFontId = 1;
    FontHandle m_initialFont;
    FontHandle m_selectedFont;
    TextAlign m_align;
    TextEncoding m_encoding = TextEncoding::Windows1252;
    std::vector<PdfGlyphPlacement> m_placed;
    std::vector<std::uint16_t> m_placedFaces;  // the face of each placed glyph
    std::vector<std::shared_ptr<const PdfFont>> m_pdfFonts;
    /// The last fonts made, by their description, to copy from.
    std::vector<std::pair<LogicalFont, std::unique_ptr<const DeviceFont>>> m_madeFonts;
};

}  // namespace corvena
