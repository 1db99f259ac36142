#pragma once

#include "core/app/ProfileFile.h"
#include "core/dialogs/ContentWarningDialog.h"
#include "core/engine/ContentWarningPrompt.h"

namespace corvena {

/// Asks the content-warning question with the Warning dialog, which also
/// keeps the user's choice of when the warning shows again.
class WarningDialogPrompt : public ContentWarningPrompt {
public:
    WarningDialogPrompt(DialogHost& dialogs, HelpViewer& help, WarningModes& modes,
                        ProfileFile& config, ContentWarningHelpState& helpState)
        : m_dialogs(dialogs),
          m_help(help),
          m_modes(modes),
          m_config(config),
          m_helpState(helpState) {}

    bool continuePrinting(ContentWarningKind kind, std::uint32_t code,
                          std::string_view displayName) override;

private:
    DialogHost& m_dialogs;
    HelpViewer& m_help;
    WarningModes& m_modes;
    ProfileFile& m_config;
    ContentWarningHelpState& m_helpState;
};

}  // namespace corvena
