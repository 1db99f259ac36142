/*
 * Fills the Preferences dialog from the settings and the current warning modes. On OK, it reads
 * the five boxes back, runs the window callback, sets both warning modes and writes the five
 * values as "1" or "0" to the Preferences section. A warning box starts checked only when its mode
 * is NeverWarn, and any other mode shows it clear. The callback runs after the three window
 * settings are stored, so it sees the new values.
 */
#include "core/dialogs/PreferencesDialog.h"

#include "core/base/HelpTopics.h"

namespace corvena {
namespace {

constexpr std::string_view kSection = "Preferences";

// Booleans are written as "1" or "0", the form init tests with == 1.
std::string_view flagText(bool on) {
    return on ? "1" : "0";
}

}  // namespace

void PreferencesDialog::init(DialogControls& controls) {
    controls.setCaption(kCaption);
    controls.setChecked(kTopMostMinimized, m_settings.TopMostMinimized == 1);
    controls.setChecked(kTopMostMaximized, m_settings.TopMostMaximized == 1);
    controls.setChecked(kClearFileList, m_settings.ClearFileList == 1);
    controls.setChecked(kNeverWarnBinary, m_modes.binary == WarningMode::NeverWarn);
    controls.setChecked(kNeverWarnPageBreaks, m_modes.formFeed == WarningMode::NeverWarn);
}

void PreferencesDialog::accept(DialogControls& controls) {
    ProgramSettings& s = m_settings;
    s.TopMostMinimized = controls.isChecked(kTopMostMinimized) ? 1 : 0;
    s.TopMostMaximized = controls.isChecked(kTopMostMaximized) ? 1 : 0;
    s.ClearFileList = controls.isChecked(kClearFileList) ? 1 : 0;
    // An empty callback is skipped.
    if (m_applyToWindow) {
        m_applyToWindow();
    }

    // A box left clear returns a quiet mode (for the batch or the session)
    // to warning per file.
    const bool neverBinary = controls.isChecked(kNeverWarnBinary);
    const bool neverFormFeed = controls.isChecked(kNeverWarnPageBreaks);
    // The session modes and the stored flags are both set, so the choice takes effect through
    // m_modes and is also kept in the settings and the file.
    m_modes.binary = neverBinary ? WarningMode::NeverWarn : WarningMode::WarnPerFile;
    m_modes.formFeed = neverFormFeed ? WarningMode::NeverWarn : WarningMode::WarnPerFile;
    s.NeverWarnBinary = neverBinary ? 1 : 0;
    s.NeverWarnPageBreaks = neverFormFeed ? 1 : 0;

    m_config.writeString(kSection, "NeverWarnBinary", flagText(neverBinary));
    m_config.writeString(kSection, "NeverWarnPageBreaks", flagText(neverFormFeed));
    m_config.writeString(kSection, "TopMostMinimized", flagText(s.TopMostMinimized == 1));
    m_config.writeString(kSection, "TopMostMaximized", flagText(s.TopMostMaximized == 1));
    m_config.writeString(kSection, "ClearFileList", flagText(s.ClearFileList == 1));
    m_config.flush(nullptr);
    controls.end(kOkButton);
}

}  // namespace corvena
