/*
 * Shows the font note with its fixed text and the check box unticked. OK with the box ticked turns
 * the note off in both the configuration file and the live settings, then ends the dialog. Cancel
 * ends it with no change. The topic button opens help and leaves the note open.
 */
#include "core/dialogs/FontNoteDialog.h"

#include "core/base/HelpTopics.h"

namespace corvena {

void FontNoteDialog::init(DialogControls& controls) {
    controls.setText(kText, kNoteText);
    controls.setChecked(kDontShowAgain, false);
}

void FontNoteDialog::command(int id, DialogControls& controls) {
    switch (id) {
        case kOkButton:
            if (controls.isChecked(kDontShowAgain)) {
                m_config.writeString("Misc", "ShowFontWarning", "0");
                m_settings.ShowFontWarning = 0;
                m_config.flush(nullptr);
            }
            controls.end(kOkButton);
            break;
        case kCancelButton:
            controls.end(kCancelButton);
            break;
        case kShowTopic:
            m_help.showTopic(topic::FontNote);
            break;
        default:
            break;
    }
}

}  // namespace corvena
