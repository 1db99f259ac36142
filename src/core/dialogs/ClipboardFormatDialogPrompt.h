#pragma once

#include "core/dialogs/DialogBehaviour.h"
#include "core/engine/ClipboardFormatPrompt.h"

namespace corvena {

/// Asks for the clipboard's language and description with the Clipboard
/// Format dialog.
class ClipboardFormatDialogPrompt : public ClipboardFormatPrompt {
public:
    ClipboardFormatDialogPrompt(DialogHost& dialogs, HelpViewer& help)
        : m_dialogs(dialogs), m_help(help) {}

    bool describe(ClipboardState& state) override;

private:
    DialogHost& m_dialogs;
    HelpViewer& m_help;
};

}  // namespace corvena
