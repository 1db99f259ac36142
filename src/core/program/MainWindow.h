#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app/ClipboardAccess.h"
#include "core/app/Clock.h"
#include "core/app/Configuration.h"
#include "core/app/FileList.h"
#include "core/dialogs/ClipboardFormatDialogPrompt.h"
#include "core/dialogs/DialogBehaviour.h"
#include "core/dialogs/WarningDialogPrompt.h"
#include "core/engine/ContentWarnings.h"
#include "core/engine/PrintPolicy.h"
#include "core/engine/PrintProgress.h"
#include "core/engine/StoredPrinter.h"
#include "core/program/ClipboardCapture.h"
#include "core/program/HelpRequests.h"
#include "core/program/MainWindowPlatform.h"
#include "core/program/PrintPreview.h"

namespace corvena {

/// The run-long objects the main window works with; they outlive it.
struct MainWindowServices {
    Configuration& configuration;
    StoredPrinter& printer;
    HelpRequests& help;
    MessageHost& messages;  ///< boxes of the help convention
    DialogHost& dialogs;
    MainWindowPlatform& window;
    PrintProgress& progress;
    ClipboardAccess* clipboard;  ///< none where there is no clipboard
    const Clock& clock;
};

/// The main window: the list of sources with its count, the printer's
/// orientation, and every command of its buttons and menu. Its controls are
/// those of the template "PAGELAYOUTDIALOG" and its menu.
class MainWindow : public DialogBehaviour {
public:
    // Controls
    static constexpr int kCount = 200;
    static constexpr int kList = 201;
    static constexpr int kSelect = 202;
    static constexpr int kExit = 203;
    static constexpr int kPrint = 204;
    static constexpr int kOrientation = 205;
    static constexpr int kClearAll = 206;
    static constexpr int kClearHighlighted = 207;
    static constexpr int kGet = 170;
    static constexpr int kPreview = 111;  ///< the button and the menu command
    static constexpr int kHelp = kHelpButton;
    // Menu commands
    static constexpr int kMenuSelect = 100;
    static constexpr int kMenuPrintSetup = 101;
    static constexpr int kMenuPreferences = 102;
    static constexpr int kMenuContents = 103;
    static constexpr int kMenuAbout = 104;
    static constexpr int kMenuUserDefinedComments = 105;
    static constexpr int kMenuFonts = 106;
    static constexpr int kMenuHeaderFooter = 107;
    static constexpr int kMenuMargins = 108;
    static constexpr int kMenuQuickStart = 109;
    static constexpr int kMenuIntroduction = 110;

    /// The caption of the file selection dialog.
    static constexpr std::string_view kSelectCaption = "Select Source Code File";

    /// Makes a dialog that a command opens (its result is not used).
    using DialogFactory = std::function<std::unique_ptr<DialogBehaviour>()>;

    /// startupNames: the names given on the command line; when accepted, the
    /// saved list is not restored.
    MainWindow(MainWindowServices services, std::vector<std::string> startupNames, bool namesGiven,
               std::string currentDir);

    std::string_view templateName() const override { return "PAGELAYOUTDIALOG"; }
    void init(DialogControls& controls) override;
    void command(int id, DialogControls& controls) override;
    void selectionChanged(int id, DialogControls& controls) override;

    /// The dialog a menu command opens; commands without one are disabled.
    void setDialog(int command, DialogFactory factory);
    /// Lets the Printer dialog be opened ("PrintSetup..."); disabled until then.
    void enablePrintSetup(bool enabled);
    /// A command carried out elsewhere (Get, Preview); disabled until given.
    void setCommand(int id, std::function<void()> command);

    /// Files dropped on the window, in the order given.
    void filesDropped(const std::vector<std::string>& paths);
    /// The window was minimized (true) or shown normally again (false).
    void minimizedChanged(bool minimized);
    /// The window closes: the list is saved without the clipboard's entry.
    void closing();
    /// The desktop session ends: the list is saved as at closing.
    void sessionEnding();

    /// The settings changed the window's rules (Preferences): "Clear All
    /// Files" and the top-most state follow them at once.
    void applySettings();
    /// The content warnings' modes, which live as long as the window.
    WarningModes& warningModes() { return m_modes; }

    /// The highlighted entry, as the print job takes it; none when nothing is
    /// highlighted.
    std::optional<SourceEntry> highlightedSource() const;
    /// What a preview needs to run the print job as printing runs it.
    PreviewServices previewServices();
    /// Prints one entry of the list as the Print command prints them all
    /// (the preview's Print); the entry is found again by its text.
    void printSource(const SourceEntry& entry);

    const FileList& list() const { return m_list; }
    const ClipboardState& clipboard() const { return m_clipboard; }
    /// The filters of the file selection dialog, in order.
    std::vector<std::pair<std::string, std::string>> fileFilters() const;

private:
    ProgramSettings& settings() { return m_s.configuration.settings; }
    ProfileFile& config() { return m_s.configuration.file(); }
    void restoreList(const std::vector<std::string>& startupNames, bool namesGiven);
    void showList();
    void showOrientation();
    void afterAddition();
    void clearForAddition();
    void selectFiles();
    void removeHighlighted();
    void clearAll();
    void print(std::optional<std::size_t> only = std::nullopt);
    void saveFileList();
    void updateCommands();

    MainWindowServices m_s;
    std::string m_currentDir;
    DialogControls* m_controls = nullptr;
    FileList m_list;
    ClipboardState m_clipboard;
    int m_filter = 0;             ///< 0 until the first file selection
    bool m_folderPending = true;  ///< the first selection starts in LastSelectFileDir
    WarningModes m_modes;
    WarningDialogPrompt m_warningPrompt;
    ClipboardFormatDialogPrompt m_clipboardPrompt;
    PrintPolicy m_policy;
    ContentWarnings m_warnings;
    std::unique_ptr<ClipboardCapture> m_capture;
    std::map<int, DialogFactory> m_dialogs;
    bool m_printSetup = false;
    std::map<int, std::function<void()>> m_commands;
    std::vector<std::string> m_startupNames;
    bool m_namesGiven;
};

}  // namespace corvena
