#include "core/dialogs/ContentWarningDialog.h"

namespace corvena {

ContentWarningDialog::ContentWarningDialog(ContentWarningKind kind, unsigned char byte,
                                           std::string displayName, WarningModes& modes,
                                           ProfileFile& config, HelpViewer& help)
    : m_kind(kind),
      m_byte(byte),
      m_displayName(std::move(displayName)),
      m_modes(modes),
      m_config(config),
      m_help(help) {}

std::string ContentWarningDialog::message() const {
    if (m_kind == ContentWarningKind::Binary) {
        return "Source file might be binary (non-text).  Character found is ASCII " +
               std::to_string(static_cast<unsigned>(m_byte)) +
               ".  Unless you know that this character is printable, continuing is not "
               "recommended.  Do you wish to continue printing this file?";
    }
    return "Source file contains hard page breaks (ASCII 0x0C - form feed).  All form feeds are "
           "converted to single space characters.  Do you wish to continue printing this file?";
}

int ContentWarningDialog::helpTopic() const {
    return m_kind == ContentWarningKind::Binary ? 505 : 270;
}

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
    if (id != kYes && id != kNo) {
        return;
    }
    WarningMode mode = WarningMode::NeverWarn;
    if (controls.isChecked(kWarnPerFile)) {
        mode = WarningMode::WarnPerFile;
    } else if (controls.isChecked(kQuietForBatch)) {
        mode = WarningMode::QuietForBatch;
    } else if (controls.isChecked(kQuietForSession)) {
        mode = WarningMode::QuietForSession;
    }
    const bool binary = m_kind == ContentWarningKind::Binary;
    (binary ? m_modes.binary : m_modes.formFeed) = mode;
    m_config.writeString("Preferences", binary ? "NeverWarnBinary" : "NeverWarnPageBreaks",
                         mode == WarningMode::NeverWarn ? "1" : "0");
    m_config.flush(nullptr);
    controls.end(id);
}

}  // namespace corvena
