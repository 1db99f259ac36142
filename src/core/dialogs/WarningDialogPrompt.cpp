/*
 * Shows the Warning dialog modally for one content warning, recording its kind in the shared help
 * state only while the dialog runs, and answers true only for the Yes result.
 */
#include "core/dialogs/WarningDialogPrompt.h"

#include <string>

namespace corvena {

bool WarningDialogPrompt::continuePrinting(ContentWarningKind kind, std::uint32_t code,
                                           std::string_view displayName) {
    ContentWarningDialog dialog(kind, code, std::string(displayName), m_modes, m_config, m_help);
    m_helpState.shown = kind;
    const int result = m_dialogs.runModal(dialog);
    m_helpState.shown.reset();
    return result == ContentWarningDialog::kYes;
}

}  // namespace corvena
