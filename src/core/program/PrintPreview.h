#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/app/ClipboardAccess.h"
#include "core/app/Clock.h"
#include "core/app/ProgramSettings.h"
#include "core/engine/ClipboardFormatPrompt.h"
#include "core/engine/ContentWarnings.h"
#include "core/engine/PrintDevice.h"
#include "core/engine/PrintJob.h"
#include "core/engine/PrintPolicy.h"

namespace corvena {

/// Where the preview's pages are drawn: devices with the current printer's
/// measures that paint one page on screen.
class PreviewCanvas {
public:
    virtual ~PreviewCanvas() = default;
    /// A device for the stored printer that draws page `page` (from 1) and
    /// no other; none when there is no printer.
    virtual std::unique_ptr<PrintDevice> deviceFor(int page) = 0;
    /// The pages the last device ended.
    virtual int pagesEnded() const = 0;
};

/// What a preview uses of the program: its settings, the user's hosts and
/// the run-long print objects, as printing uses them.
struct PreviewServices {
    const ProgramSettings& settings;
    MessageHost& messages;
    PrintPolicy& policy;
    ContentWarnings& warnings;
    ClipboardAccess* clipboard;
    ClipboardState& clipboardState;
    ClipboardFormatPrompt* clipboardFormat;
    const Clock& clock;
};

/// One source shown as it will print: the print job itself, drawing on the
/// canvas instead of the printer. The first run asks what printing asks and
/// counts the pages; each page shown later is drawn by running the job
/// again up to that page, so nothing but the page on show is kept.
class PrintPreview {
public:
    PrintPreview(PreviewServices services, PreviewCanvas& canvas, SourceEntry entry);

    /// The first run: the job's questions as printing asks them, page 1
    /// drawn. False when the source did not print (a question answered No,
    /// a source that cannot be read): there is nothing to preview.
    bool open();
    /// Draws a page (1 to pageCount()) on the canvas; false when it could not
    /// be drawn (the source changed, the printer went).
    bool show(int page);
    /// Runs the first run again, with the settings as they are now.
    bool refresh() { return open(); }

    int pageCount() const { return m_pageCount; }
    const SourceEntry& entry() const { return m_entry; }

private:
    PrintJobResult run(int page, bool ask);

    PreviewServices m_s;
    PreviewCanvas& m_canvas;
    SourceEntry m_entry;
    int m_pageCount = 0;
    /// The clipboard's text as the first run took it: later pages show it.
    std::optional<std::string> m_clipboardText;
};

}  // namespace corvena
