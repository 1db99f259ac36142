/*
 * Runs the Warning dialog for a binary or form-feed finding. init shows the message and caption,
 * and ticks only the per-file option. command opens help without closing the dialog. On Yes or No
 * it turns the checked option into a warning mode, stores it in the shared modes for this kind,
 * writes the matching Preferences key, and ends the dialog with the pressed id.
 */
#include "core/dialogs/ContentWarningDialog.h"

namespace corvena {

ContentWarningDialog::ContentWarningDialog(ContentWarningKind kind, std::uint32_t code,
                                           std::string displayName, WarningModes& modes,
                                           ProfileFile& config, HelpViewer& help)
    : m_kind(kind),
      m_code(code),
      m_displayName(std::move(displayName)),
      m_modes(modes),
      m_config(config),
      m_help(help) {}

void ContentWarningDialog::init(DialogControls& controls) {
    controls.setText(kMessage, message());
    controls.setChecked(kWarnPerFile, true);
    controls.setChecked(kQuietForBatch, false);
    controls.setChecked(kQuietForSession, false);
    controls.setChecked(kNeverWarn, false);
    controls.setCaption(m_displayName);
}

void ContentWarningDialog::command(int id, DialogControls& controls) {
    if (id == kHelp) {
        m_help.showTopic(helpTopic());
        return;
    }
    // Any other id, such as a click on one of the option buttons, changes nothing and leaves the
    // dialog open.
    if (id != kYes && id != kNo) {
        return;
    }
    // NeverWarn is the fallback when none of the other three options is checked. The checks are
    // read in this order, so if several are checked the first one wins.
    WarningMode mode = WarningMode::NeverWarn;
    if (controls.isChecked(kWarnPerFile)) {
        mode = WarningMode::WarnPerFile;
    } else if (controls.isChecked(kQuietForBatch)) {
        mode = WarningMode::QuietForBatch;
    } else if (controls.isChecked(kQuietForSession)) {
        mode = WarningMode::QuietForSession;
    }
    // Only the Binary kind goes to the binary mode and key; every other kind goes to form feed.
    // The key is "1" only for NeverWarn, so QuietForBatch and QuietForSession write "0", just as
    // WarnPerFile does.
    const bool binary = m_kind == ContentWarningKind::Binary;
    (binary ? m_modes.binary : m_modes.formFeed) = mode;
    m_config.writeString("Preferences", binary ? "NeverWarnBinary" : "NeverWarnPageBreaks",
                         mode == WarningMode::NeverWarn ? "1" : "0");
    // Flushed on Yes and on No alike, before the dialog ends.
    m_config.flush(nullptr);
    controls.end(id);
}

}  // namespace corvena
