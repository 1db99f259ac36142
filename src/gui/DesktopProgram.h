#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>

#include "core/app/Clock.h"
#include "core/app/Configuration.h"
#include "core/engine/StoredPrinter.h"
#include "core/program/HelpRequests.h"
#include "core/program/MainWindow.h"
#include "devices/qt/QtFontCatalogue.h"
#include "gui/DialogHost.h"
#include "gui/HelpWindow.h"
#include "gui/KeyFilter.h"
#include "gui/MainWindowWidget.h"
#include "gui/MessageBoxes.h"
#include "gui/PreviewWindow.h"
#include "gui/ProgressWindow.h"
#include "gui/QtClipboard.h"
#include "qt/PdfPrinterStore.h"
#include "qt/QtPrinterSystem.h"

namespace corvena {

/// The desktop program once Qt runs: its configuration, printers, help,
/// message boxes, dialogs and main window, wired together. Tests build one
/// with a configuration of their own and drive its window.
class DesktopProgram {
public:
    struct Options {
        std::optional<std::string> configPath;  ///< none: found as usual
        std::vector<std::string> names;         ///< the sources given at start
        bool namesGiven = false;
        std::string currentDir;
        std::string version;
    };

    explicit DesktopProgram(Options options);

    /// The options of the command line's arguments: "--config FILE" and the
    /// names, refused whole (with the message shown) when they break the
    /// start-up rules, so that the saved list comes back instead.
    static Options optionsFor(std::span<const std::string> arguments, std::string currentDir,
                              std::string version, MessageHost& messages);
    ~DesktopProgram();

    /// False when the main window could not be made.
    bool ready() const { return m_window.built(); }
    void show();

    MainWindowWidget& window() { return m_window; }
    MainWindow& mainWindow() { return *m_mainWindow; }
    HelpWindow& helpWindow() { return m_helpWindow; }
    HelpRequests& help() { return m_help; }
    QtMessageHost& messageBoxes() { return m_boxes; }
    QtDialogHost& dialogs() { return m_dialogs; }
    ProgressWindow& progress() { return m_progress; }
    /// The preview on screen; none when it is closed.
    PreviewWindow* preview() {
        return m_preview && m_preview->isVisible() ? m_preview.get() : nullptr;
    }
    /// The Preview command: the highlighted entry as it will print.
    void openPreview();
    Configuration& configuration() { return *m_configuration; }
    StoredPrinter& printer() { return m_printer; }
    PdfPrinterStore& pdfPrinter() { return m_pdf; }

private:
    std::unique_ptr<Configuration> m_configuration;
    HelpWindow m_helpWindow;
    HelpRequests m_help;
    QtMessageHost m_boxes;
    HelpConventionMessages m_messages;
    PdfPrinterStore m_pdf;
    QtPrinterSystem m_printers;
    StoredPrinter m_printer;
    MainWindowWidget m_window;
    QtDialogHost m_dialogs;
    ProgressWindow m_progress;
    SystemClock m_clock;
    QtClipboard m_clipboard;
    QtFontCatalogue m_fonts;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<KeyFilter> m_keys;
    std::unique_ptr<PreviewWindow> m_preview;
};

/// corvena [FILE...]: the desktop program, from start-up to its end. The
/// names are the command line's arguments. Returns the exit status.
int runDesktopProgram(std::span<const std::string> names, std::string version);

}  // namespace corvena
