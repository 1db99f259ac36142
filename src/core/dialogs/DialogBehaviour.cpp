/*
 * Routes the standard buttons: OK and Cancel go to the overridable accept and cancel. Help shows
 * the fixed topic and does not end the dialog. Any other id goes to otherCommand, which by default
 * does nothing.
 */
#include "core/dialogs/DialogBehaviour.h"

namespace corvena {

void OkCancelHelpDialog::command(int id, DialogControls& controls) {
    switch (id) {
        case kOkButton:
            accept(controls);
            break;
        case kCancelButton:
            cancel(controls);
            break;
        case kHelpButton:
            m_help.showTopic(m_topic);
            break;
        default:
            otherCommand(id, controls);
            break;
    }
}

void OkCancelHelpDialog::cancel(DialogControls& controls) {
    controls.end(kCancelButton);
}

}  // namespace corvena
