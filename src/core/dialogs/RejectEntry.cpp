/*
 * Puts the focus back on a refused entry with its whole text selected, optionally after showing
 * the invalid-entry message under a help topic.
 */
#include "core/dialogs/RejectEntry.h"

#include <string>

namespace corvena {

void rejectEntry(DialogControls& controls, int control) {
    controls.focusAndSelectAll(control);
}

void rejectEntry(DialogControls& controls, int control, MessageHost& messages, int helpTopic) {
    messages.showMessage(Message{std::string(kInvalidEntryText), std::string(kErrorCaption),
                                 MessageButtons::Ok, helpTopic, true});
    rejectEntry(controls, control);
}

}  // namespace corvena
