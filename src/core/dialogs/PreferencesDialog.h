#pragma once

#include <functional>
#include <string_view>

#include "core/app/ProfileFile.h"
#include "core/app/ProgramSettings.h"
#include "core/base/HelpTopics.h"
#include "core/dialogs/DialogBehaviour.h"
#include "core/engine/WarningMode.h"

namespace corvena {

/// The Preferences dialog: whether the main window stays on top while
/// minimized and while open, whether every addition clears the list, and
/// whether the two content warnings are ever shown. OK stores the settings,
/// applies them to the main window at once, sets the warning modes, writes
/// the five keys and ends with 1; Cancel ends with 2 and changes nothing.
class PreferencesDialog : public OkCancelHelpDialog {
public:
    static constexpr std::string_view kCaption = "Preferences";

    static constexpr int kTopMostMinimized = 700;
    static constexpr int kTopMostMaximized = 701;
    static constexpr int kClearFileList = 704;
    static constexpr int kNeverWarnBinary = 705;
    static constexpr int kNeverWarnPageBreaks = 706;
    static constexpr int kHelp = kHelpButton;

    /// applyToWindow makes the main window follow the stored settings ("Clear
    /// All Files" and the top-most state); it runs before the dialog closes.
    PreferencesDialog(ProgramSettings& settings, WarningModes& modes, ProfileFile& config,
                      HelpViewer& help, std::function<void()> applyToWindow)
        : OkCancelHelpDialog(help, topic::Preferences),
          m_settings(settings),
          m_modes(modes),
          m_config(config),
          m_applyToWindow(std::move(applyToWindow)) {}

    std::string_view templateName() const override { return "Preferences"; }
    void init(DialogControls& controls) override;

private:
    void accept(DialogControls& controls) override;

    ProgramSettings& m_settings;
    WarningModes& m_modes;
    ProfileFile& m_config;
    std::function<void()> m_applyToWindow;
};

}  // namespace corvena
