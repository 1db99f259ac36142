/*
 * Runs the main window over a FileList and the state of its clipboard entry. At start the list is
 * filled from the command-line names or from the saved Files section. Files are then added through
 * the selection dialog or by dropping, removed one at a time or all at once, and printed through
 * PrintBatch with services shared with previews. Commands enter through command(): built-in ids go
 * through its switch, then those registered by setCommand and setDialog, whose presence also
 * decides what updateCommands enables. Until init or command stores the controls, nothing is shown
 * or enabled.
 */
#include "core/program/MainWindow.h"

#include <cstdio>
#include <string>

#include "core/base/AsciiCase.h"
#include "core/base/HelpTopics.h"
#include "core/engine/PrintBatch.h"

namespace corvena {
namespace {

// Section names in the configuration file.
constexpr std::string_view kFiles = "Files";
constexpr std::string_view kPreferences = "Preferences";

// The shown names and the patterns of the file selection dialog. Names on
// this system keep their case, so each pattern is given in both cases.
constexpr std::pair<std::string_view, std::string_view> kFilters[] = {
    {"All files(*.*)", "*"},
    {"Assembler(*.asm)", "*.asm *.ASM"},
    {"Basic(*.bas)", "*.bas *.BAS"},
    {"C(*.c)", "*.c *.C"},
    {"Cobol(*.cbl)", "*.cbl *.CBL"},
    {"C++(*.cpp)", "*.cpp *.CPP"},
    {"Fortran(*.for)", "*.for *.FOR"},
    {"Include C,C++(*.h)", "*.h *.H"},
    {"Include Pascal(*.inc)", "*.inc *.INC"},
    {"Lisp(*.lsp)", "*.lsp *.LSP"},
    {"Pascal(*.pas)", "*.pas *.PAS"},
    {"POV(*.pov)", "*.pov *.POV"},
    {"PRG(*.prg)", "*.prg *.PRG"},
};

// Each letter of the extension in both cases: ".Txt" gives "*.txt *.TXT", while one without
// letters, such as ".123", gives a single "*.123".
std::string patternsOf(std::string_view extension) {
    std::string lower;
    std::string upper;
    for (const char c : extension) {
        lower += asciiLower(c);
        upper += asciiUpper(c);
    }
    return lower == upper ? "*" + lower : "*" + lower + " *" + upper;
}

// The part before the last slash: "/src/a.c" gives "/src", "/a.c" gives "/", and a name with no
// slash gives an empty string.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

}  // namespace

// Members initialise in declaration order, and these depend on it: m_modes before the prompt and
// warnings that take it, m_warningPrompt before m_policy, which points at it, and m_policy before
// m_warnings.
MainWindow::MainWindow(MainWindowServices services, std::vector<std::string> startupNames,
                       bool namesGiven, std::string currentDir)
    : m_s(services),
      m_currentDir(std::move(currentDir)),
      m_modes(WarningModes::fromSettings(services.configuration.settings)),
      m_warningPrompt(services.dialogs, services.help.viewer(), m_modes,
                      services.configuration.file(), services.help.warningState()),
      m_clipboardPrompt(services.dialogs, services.help.viewer()),
      m_policy(PresetAnswers{}, services.messages, &m_warningPrompt),
      m_warnings(m_modes, m_policy),
      m_startupNames(std::move(startupNames)),
      m_namesGiven(namesGiven) {
    // Get is registered only when there is a clipboard, so without one updateCommands keeps it
    // disabled.
    if (services.clipboard != nullptr) {
        m_capture = std::make_unique<ClipboardCapture>(*services.clipboard, m_clipboardPrompt,
                                                       services.messages, services.clock);
        m_commands[kGet] = [this] {
            if (m_capture->get(m_list, m_clipboard, settings())) {
                showList();
            }
        };
    }
}

void MainWindow::setDialog(int command, DialogFactory factory) {
    m_dialogs[command] = std::move(factory);
    updateCommands();
}

void MainWindow::enablePrintSetup(bool enabled) {
    m_printSetup = enabled;
    updateCommands();
}

void MainWindow::setCommand(int id, std::function<void()> command) {
    m_commands[id] = std::move(command);
    updateCommands();
}

// The controls are stored first because updateCommands, showOrientation and showList do nothing
// without them; the clipboard state is emptied before the list is restored.
void MainWindow::init(DialogControls& controls) {
    m_controls = &controls;
    const ProgramSettings& s = settings();
    m_s.window.setTopMost(s.TopMostMaximized == 1);
    updateCommands();
    showOrientation();
    m_clipboard = {};
    restoreList(m_startupNames, m_namesGiven);
}

void MainWindow::updateCommands() {
    if (m_controls == nullptr) {
        return;
    }
    // When ClearFileList is 1 every addition clears the list anyway, so Clear All is disabled.
    m_controls->setEnabled(kClearAll, settings().ClearFileList != 1);
    // Each of these is enabled only when a dialog is registered for it; Print Setup is also
    // enabled by enablePrintSetup.
    for (const int command : {kMenuPrintSetup, kMenuPreferences, kMenuUserDefinedComments,
                              kMenuFonts, kMenuHeaderFooter, kMenuMargins}) {
        m_controls->setEnabled(
            command, m_dialogs.count(command) != 0 || (command == kMenuPrintSetup && m_printSetup));
    }
    for (const int command : {kGet, kPreview}) {
        m_controls->setEnabled(command, m_commands.count(command) != 0);
    }
}

void MainWindow::restoreList(const std::vector<std::string>& startupNames, bool namesGiven) {
    // When namesGiven is true the saved list is not read, even if startupNames is empty; given
    // names are resolved against the current folder.
    if (namesGiven) {
        for (const std::string& name : startupNames) {
            m_list.addFile(name, m_currentDir);
        }
    } else {
        // Saved entries are taken as stored, without resolution; a missing Number reads as 0, and
        // empty entries are skipped.
        const int count = config().getInt(kFiles, "Number", 0);
        for (int i = 0; i < count; ++i) {
            std::string entry =
                config().getString(kFiles, "File" + std::to_string(i), "", std::string::npos);
            if (!entry.empty()) {
                m_list.addEntry(std::move(entry));
            }
        }
    }
    afterAddition();
}

void MainWindow::showList() {
    if (m_controls == nullptr) {
        return;
    }
    m_controls->setItems(kList, m_list.entries());
    m_controls->setSelectedIndex(kList, m_list.selection());
    m_controls->setText(kCount, std::to_string(m_list.size()));
}

void MainWindow::afterAddition() {
    // The first entry is highlighted after each addition, or nothing when the list is empty.
    m_list.select(m_list.empty() ? std::nullopt : std::optional<std::size_t>(0));
    showList();
}

void MainWindow::showOrientation() {
    if (m_controls != nullptr) {
        m_controls->setText(kOrientation, m_s.printer.orientation().text);
    }
}

void MainWindow::clearForAddition() {
    // With ClearFileList 1 each addition replaces the list, and the clipboard state goes with its
    // entry.
    if (settings().ClearFileList == 1) {
        m_list.clear();
        m_clipboard.description.clear();
        m_clipboard.entryText.clear();
    }
}

std::vector<std::pair<std::string, std::string>> MainWindow::fileFilters() const {
    std::vector<std::pair<std::string, std::string>> filters;
    for (const auto& [name, patterns] : kFilters) {
        filters.emplace_back(name, patterns);
    }
    const ProgramSettings& s = m_s.configuration.settings;
    // The User filter comes after the 13 fixed ones, so with CustomUse set it is filter 14,
    // counting from 1.
    if (s.CustomUse != 0) {
        filters.emplace_back("User(*" + s.CustomExtension + ")", patternsOf(s.CustomExtension));
    }
    return filters;
}

void MainWindow::selectFiles() {
    // Zero until the first selection; the StartupFilter setting then gives the filter to
    // preselect.
    if (m_filter == 0) {
        m_filter = settings().StartupFilter;
    }
    FileSelectionRequest request;
    request.caption = kSelectCaption;
    request.filters = fileFilters();
    request.filter = m_filter;
    request.helpTopic = topic::SelectingFiles;
    // Only the first selection of a run starts in LastSelectFileDir, and the flag is spent even
    // when that setting is empty; later selections leave the folder unset.
    if (std::exchange(m_folderPending, false) && !settings().LastSelectFileDir.empty()) {
        request.folder = settings().LastSelectFileDir;
    }
    const FileSelection chosen = m_s.window.selectFiles(request);
    if (chosen.accepted && !chosen.paths.empty()) {
        clearForAddition();
        for (const std::string& path : chosen.paths) {
            m_list.addFile(path, m_currentDir);
        }
        afterAddition();
        // The folder of the first chosen path, made absolute against the current folder.
        settings().LastSelectFileDir =
            directoryOf(absolutePath(chosen.paths.front(), m_currentDir));
        config().writeString(kFiles, "LastSelectFileDir", settings().LastSelectFileDir);
    }
    // The filter the dialog reports is kept and written even when nothing was accepted, so the
    // next start preselects it.
    m_filter = chosen.filter;
    settings().StartupFilter = static_cast<std::int16_t>(m_filter);
    config().writeString(kPreferences, "StartupFilter", std::to_string(m_filter));
    config().flush(nullptr);
}

void MainWindow::filesDropped(const std::vector<std::string>& paths) {
    if (paths.empty()) {
        return;
    }
    clearForAddition();
    for (const std::string& path : paths) {
        m_list.addFile(path, m_currentDir);
    }
    afterAddition();
    if (m_s.window.isMinimized()) {
        m_s.window.restore();
    }
}

void MainWindow::removeHighlighted() {
    const std::optional<std::size_t> highlighted = m_list.selection();
    if (!highlighted || *highlighted >= m_list.size()) {
        return;
    }
    // The clipboard's entry is recognised by its text; removing it also empties the clipboard
    // state.
    if (m_list.at(*highlighted) == m_clipboard.entryText) {
        m_clipboard.description.clear();
        m_clipboard.entryText.clear();
    }
    m_list.removeAt(*highlighted);
    // The highlight stays at the same index, moves to the new last entry, or clears: removing
    // index 2 of 3 entries highlights index 1.
    if (*highlighted < m_list.size()) {
        m_list.select(*highlighted);
    } else if (!m_list.empty()) {
        m_list.select(m_list.size() - 1);
    } else {
        m_list.select(std::nullopt);
    }
    showList();
}

void MainWindow::clearAll() {
    m_list.clear();
    m_clipboard.description.clear();
    m_clipboard.entryText.clear();
    showList();
}

std::optional<SourceEntry> MainWindow::highlightedSource() const {
    const std::optional<std::size_t> highlighted = m_list.selection();
    if (!highlighted || *highlighted >= m_list.size()) {
        return std::nullopt;
    }
    const std::string& text = m_list.at(*highlighted);
    return SourceEntry{text, text == m_clipboard.entryText};
}

PreviewServices MainWindow::previewServices() {
    return PreviewServices{settings(),    m_s.messages, m_policy,           m_warnings,
                           m_s.clipboard, m_clipboard,  &m_clipboardPrompt, m_s.clock};
}

void MainWindow::printSource(const SourceEntry& entry) {
    // The first entry with the same text is printed; when no entry has it, nothing is printed.
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        if (m_list.at(i) == entry.text) {
            print(i);
            return;
        }
    }
}

void MainWindow::print(std::optional<std::size_t> only) {
    PrintServices services{settings(),  m_s.messages,       m_policy,   m_s.printer,  m_s.clipboard,
                           m_clipboard, &m_clipboardPrompt, m_warnings, m_s.progress, m_s.clock};
    // The batch may ask for the Margins dialog; the answer is true only when one is registered and
    // it closes with OK.
    PrintBatch batch(services, m_list, [this] {
        auto found = m_dialogs.find(kMenuMargins);
        return found != m_dialogs.end() && m_s.dialogs.runModal(*found->second()) == kOkButton;
    });
    batch.run(only);
    showList();
}

void MainWindow::command(int id, DialogControls& controls) {
    m_controls = &controls;
    // Built-in ids are handled before the registered maps, so a command or dialog registered under
    // one of them is never reached.
    switch (id) {
        case kMenuSelect:
        case kSelect:
            selectFiles();
            return;
        case kPrint:
            print();
            return;
        case kExit:
            m_s.window.close();
            return;
        case kClearAll:
            clearAll();
            return;
        case kClearHighlighted:
            removeHighlighted();
            return;
        case kMenuContents:
        case kHelp:
            m_s.help.showTopic(topic::Contents);
            return;
        case kMenuQuickStart:
            m_s.help.showTopic(topic::QuickStart);
            return;
        case kMenuIntroduction:
            m_s.help.showTopic(topic::Introduction);
            return;
        case kMenuPrintSetup:
            // The orientation is shown again unless the printer settings fell back to the default
            // after the dialog failed.
            if (m_printSetup && m_s.printer.getPrinterSettings(PrinterSettingsMode::Dialog) !=
                                    PrinterSettingsResult::DefaultAfterFailedDialog) {
                showOrientation();
            }
            return;
        default:
            break;
    }
    // A registered command wins over a dialog with the same id.
    if (auto found = m_commands.find(id); found != m_commands.end()) {
        found->second();
        return;
    }
    if (auto found = m_dialogs.find(id); found != m_dialogs.end()) {
        std::unique_ptr<DialogBehaviour> dialog = found->second();
        m_s.dialogs.runModal(*dialog);
        // The dialog's result is ignored; updateCommands re-reads the settings, so Clear All
        // follows any change made in the dialog.
        updateCommands();
    }
}

void MainWindow::selectionChanged(int id, DialogControls& controls) {
    if (id == kList) {
        m_list.select(controls.selectedIndex(kList));
    }
}

void MainWindow::applySettings() {
    updateCommands();
    minimizedChanged(m_s.window.isMinimized());
}

void MainWindow::minimizedChanged(bool minimized) {
    const ProgramSettings& s = settings();
    // The top-most state follows TopMostMinimized or TopMostMaximized by the window's state; only
    // the value 1 turns it on.
    m_s.window.setTopMost((minimized ? s.TopMostMinimized : s.TopMostMaximized) == 1);
}

void MainWindow::saveFileList() {
    // One write of the whole file: a crash leaves the old list or the new one.
    config().writeString(kFiles, "Number", std::to_string(m_list.size()));
    // Entries past the new Number, left from a longer earlier list, stay in the file, but
    // restoreList reads only Number of them.
    for (std::size_t i = 0; i < m_list.size(); ++i) {
        config().writeString(kFiles, "File" + std::to_string(i), m_list.at(i));
    }
    config().writeString(kFiles, "LastSelectFileDir", settings().LastSelectFileDir);
    config().flush(nullptr);
}

void MainWindow::closing() {
    removeClipboardEntry(m_list, m_clipboard);
    saveFileList();
    m_s.help.viewer().close();
}

// As at closing, but the help viewer stays open and the list is shown again without the clipboard
// entry.
void MainWindow::sessionEnding() {
    removeClipboardEntry(m_list, m_clipboard);
    saveFileList();
    showList();
}

}  // namespace corvena
