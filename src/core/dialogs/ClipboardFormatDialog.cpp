/*
 * Runs the Clipboard Format dialog against a shared ClipboardState. init checks the stored
 * language button, or Generic when none is stored, and empties the description field. OK writes
 * back the first checked button and the description cut to its length limit; Cancel ends without
 * writing anything.
 */
#include "core/dialogs/ClipboardFormatDialog.h"

#include "core/base/HelpTopics.h"

namespace corvena {

void ClipboardFormatDialog::init(DialogControls& controls) {
    if (m_state.languageButton == 0) {
        m_state.languageButton = kGeneric;
    }
    for (int id = kFirstButton; id <= kLastButton; ++id) {
        controls.setChecked(id, id == m_state.languageButton);
    }
    controls.setText(kDescription, "");
}

void ClipboardFormatDialog::command(int id, DialogControls& controls) {
    switch (id) {
        case 1: {
            // 164 is no button, so languageForButton later turns it into Unknown.
            int chosen = kLastButton + 1;  // none checked: no language
            for (int button = kFirstButton; button <= kLastButton; ++button) {
                if (controls.isChecked(button)) {
                    chosen = button;
                    break;
                }
            }
            m_state.languageButton = chosen;
            // A description longer than 19 characters is cut; a shorter one is kept whole.
            m_state.description = controls.text(kDescription).substr(0, kDescriptionLength);
            controls.end(1);
            break;
        }
        case 2:
            controls.end(2);
            break;
        case kHelp:
            m_help.showTopic(topic::Clipboard);
            break;
        default:
            break;
    }
}

}  // namespace corvena
