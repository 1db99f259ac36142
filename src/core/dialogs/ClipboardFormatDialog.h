#pragma once

#include "core/app/ClipboardAccess.h"
#include "core/dialogs/DialogBehaviour.h"

namespace corvena {

/// The Clipboard Format dialog: the language of the clipboard text (one of
/// the buttons 150..163) and a short description that stands where a file
/// name would. OK ends with 1, Cancel with 2.
class ClipboardFormatDialog : public DialogBehaviour {
public:
    static constexpr int kFirstButton = 150;
    static constexpr int kLastButton = 163;
    static constexpr int kGeneric = 163;
    static constexpr int kDescription = 171;
    static constexpr int kHelp = kHelpButton;
    static constexpr std::size_t kDescriptionLength = 19;

    ClipboardFormatDialog(ClipboardState& state, HelpViewer& help) : m_state(state), m_help(help) {}

    std::string_view templateName() const override { return "Clipboard"; }
    void init(DialogControls& controls) override;
    void command(int id, DialogControls& controls) override;

private:
    ClipboardState& m_state;
    HelpViewer& m_help;
};

}  // namespace corvena
