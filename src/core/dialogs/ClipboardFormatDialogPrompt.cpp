/*
 * Runs the Clipboard Format dialog modally over the given state and reports true only when it ends
 * with OK.
 */
#include "core/dialogs/ClipboardFormatDialogPrompt.h"

#include "core/dialogs/ClipboardFormatDialog.h"

namespace corvena {

bool ClipboardFormatDialogPrompt::describe(ClipboardState& state) {
    ClipboardFormatDialog dialog(state, m_help);
    return m_dialogs.runModal(dialog) == kOkButton;
}

}  // namespace corvena
