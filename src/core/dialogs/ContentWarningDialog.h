#pragma once

#include <optional>
#include <string>

#include "core/app/ProfileFile.h"
#include "core/dialogs/DialogBehaviour.h"
#include "core/engine/ContentWarningPrompt.h"
#include "core/engine/WarningMode.h"

namespace corvena {

/// Which content warning is on screen, for the F1 handling; none when the
/// Warning dialog is closed.
struct ContentWarningHelpState {
    std::optional<ContentWarningKind> shown;
};

/// The Warning dialog: tells what was found in a source, asks whether to go
/// on, and lets the user choose when the warning may show again. Yes ends
/// with 6, No with 7; either way the chosen mode is kept and its key written.
class ContentWarningDialog : public DialogBehaviour {
public:
    static constexpr int kYes = 6;
    static constexpr int kNo = 7;
    static constexpr int kHelp = kHelpButton;
    static constexpr int kMessage = 754;
    static constexpr int kNeverWarn = 750;
    static constexpr int kQuietForBatch = 751;
    static constexpr int kQuietForSession = 752;
    static constexpr int kWarnPerFile = 753;

    ContentWarningDialog(ContentWarningKind kind, std::uint32_t code, std::string displayName,
                         WarningModes& modes, ProfileFile& config, HelpViewer& help);

    std::string_view templateName() const override { return "Warning"; }
    void init(DialogControls& controls) override;
    void command(int id, DialogControls& controls) override;

    ContentWarningKind kind() const { return m_kind; }
    /// The message the dialog shows.
    std::string message() const { return contentWarningText(m_kind, m_code); }
    /// Help topic of the kind: 505 binary, 270 form feed.
    int helpTopic() const { return contentWarningTopic(m_kind); }

private:
    ContentWarningKind m_kind;
    std::uint32_t m_code;
    std::string m_displayName;
    WarningModes& m_modes;
    ProfileFile& m_config;
    HelpViewer& m_help;
};

}  // namespace corvena
