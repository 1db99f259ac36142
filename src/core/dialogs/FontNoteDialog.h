#pragma once

#include <string_view>

#include "core/app/ProfileFile.h"
#include "core/app/ProgramSettings.h"
#include "core/dialogs/DialogBehaviour.h"

namespace corvena {

/// The font note (template "FontWarnDlg"): points the user at the help topic
/// about fonts that some printers fail on, and may be turned off for good.
class FontNoteDialog : public DialogBehaviour {
public:
    static constexpr int kText = 1001;
    static constexpr int kShowTopic = 1002;
    static constexpr int kDontShowAgain = 1003;

    /// String 1000 of the program's strings.
    static constexpr std::string_view kNoteText =
        "Please read the short help topic regarding an un-resolved problem that may cause some "
        "combinations of fonts and printers to result in a printer error.";

    FontNoteDialog(ProgramSettings& settings, ProfileFile& config, HelpViewer& help)
        : m_settings(settings), m_config(config), m_help(help) {}

    std::string_view templateName() const override { return "FontWarnDlg"; }
    void init(DialogControls& controls) override;
    void command(int id, DialogControls& controls) override;

private:
    ProgramSettings& m_settings;
    ProfileFile& m_config;
    HelpViewer& m_help;
};

}  // namespace corvena
