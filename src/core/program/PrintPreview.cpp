#include "core/program/PrintPreview.h"

namespace corvena {
namespace {

/// Stops the job once the page asked for has been drawn: later pages are not
/// needed on screen.
class PageProgress : public PrintProgress {
public:
    PageProgress(const PreviewCanvas& canvas, int lastPage) : m_canvas(canvas), m_last(lastPage) {}
    void begin(std::string_view) override {}
    void setPercent(unsigned) override {}
    bool pumpCancelled() override { return m_last > 0 && m_canvas.pagesEnded() >= m_last; }
    void end() override {}

private:
    const PreviewCanvas& m_canvas;
    int m_last;
};

/// The store the job takes its device from.
class CanvasPrinter : public PrinterStore {
public:
    CanvasPrinter(PreviewCanvas& canvas, int page) : m_canvas(canvas), m_page(page) {}
    std::unique_ptr<PrintDevice> createPrinterDC() override { return m_canvas.deviceFor(m_page); }

private:
    PreviewCanvas& m_canvas;
    int m_page;
};

/// The clipboard as it was when the preview opened, whatever it holds now.
class KeptClipboard : public ClipboardAccess {
public:
    explicit KeptClipboard(std::string text) : m_text(std::move(text)) {}
    bool open() override { return true; }
    void close() override {}
    TextFormat availableText() const override { return TextFormat::Text; }
    std::optional<std::string> data(TextFormat) override { return m_text; }

private:
    std::string m_text;
};

/// Takes note of the clipboard's text as the job reads it.
class NotingClipboard : public ClipboardAccess {
public:
    NotingClipboard(ClipboardAccess& real, std::optional<std::string>& noted)
        : m_real(real), m_noted(noted) {}
    bool open() override { return m_real.open(); }
    void close() override { m_real.close(); }
    TextFormat availableText() const override { return m_real.availableText(); }
    std::optional<std::string> data(TextFormat format) override {
        m_noted = m_real.data(format);
        return m_noted;
    }

private:
    ClipboardAccess& m_real;
    std::optional<std::string>& m_noted;
};

/// Answers nothing: a later run meets no question the first run did not.
class QuietMessages : public MessageHost {
public:
    MessageAnswer showMessage(const Message& message) override {
        return message.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }
};

}  // namespace

PrintPreview::PrintPreview(PreviewServices services, PreviewCanvas& canvas, SourceEntry entry)
    : m_s(services), m_canvas(canvas), m_entry(std::move(entry)) {}

PrintJobResult PrintPreview::run(int page, bool ask) {
    CanvasPrinter printer(m_canvas, page);
    PageProgress progress(m_canvas, ask ? 0 : page);
    QuietMessages quiet;
    MessageHost& messages = ask ? m_s.messages : quiet;
    // Later runs print on whatever the first run met: its questions were
    // answered, its clipboard text was taken.
    PrintPolicy printAnyway(
        PresetAnswers{PresetAnswer::Yes, PresetAnswer::Yes, PresetAnswer::Yes, PresetAnswer::No},
        quiet);
    PrintPolicy& policy = ask ? m_s.policy : printAnyway;
    WarningModes modes;
    ContentWarnings unasked(modes, printAnyway);
    ContentWarnings& warnings = ask ? m_s.warnings : unasked;

    std::optional<NotingClipboard> noting;
    std::optional<KeptClipboard> kept;
    ClipboardAccess* clipboard = m_s.clipboard;
    ClipboardState state = m_s.clipboardState;
    if (m_entry.isClipboard && clipboard != nullptr) {
        if (ask) {
            clipboard = &noting.emplace(*m_s.clipboard, m_clipboardText);
        } else if (m_clipboardText) {
            clipboard = &kept.emplace(*m_clipboardText);
            state.checksum = clipboardChecksum(*m_clipboardText);
        }
    }
    ClipboardState& clipboardState = ask ? m_s.clipboardState : state;

    PrintServices services{
        m_s.settings,        messages, policy,   printer,  clipboard, clipboardState,
        m_s.clipboardFormat, warnings, progress, m_s.clock};
    warnings.armForSource();
    const PrintJobResult result = printSource(m_entry, services);
    if (ask) {
        warnings.endBatch();
    }
    return result;
}

bool PrintPreview::open() {
    m_pageCount = 0;
    const PrintJobResult result = run(1, true);
    if (result != PrintJobResult::Printed && result != PrintJobResult::PageFailed) {
        return false;
    }
    m_pageCount = m_canvas.pagesEnded();
    return m_pageCount > 0;
}

bool PrintPreview::show(int page) {
    if (page < 1 || page > m_pageCount) {
        return false;
    }
    const PrintJobResult result = run(page, false);
    // Stopped once the page was drawn: the job reports it cancelled.
    return (result == PrintJobResult::Printed || result == PrintJobResult::Cancelled) &&
           m_canvas.pagesEnded() >= page;
}

}  // namespace corvena
