#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "core/app/FontSpec.h"
#include "core/app/ProfileFile.h"
#include "core/app/ProgramSettings.h"
#include "core/base/FontRole.h"
#include "core/base/MessageHost.h"
#include "core/dialogs/DialogBehaviour.h"
#include "core/engine/FontCatalogue.h"
#include "core/engine/PrinterStore.h"

namespace corvena {

/// The Font Summary (template "Fonts"): the code font and the comment font
/// with their Change buttons, the fixed-pitch preference and the two spacing
/// factors. A font chosen in the chooser is in the settings at once; OK
/// checks and saves everything (1), Cancel takes the fonts back as they were
/// on opening (2).
class FontSummaryDialog : public OkCancelHelpDialog {
public:
    static constexpr int kNormalName = 600;
    static constexpr int kNormalPoints = 601;
    static constexpr int kNormalWeight = 602;
    static constexpr int kNormalStyle = 603;
    static constexpr int kChangeNormal = 604;
    static constexpr int kCommentName = 605;
    static constexpr int kCommentPoints = 606;
    static constexpr int kCommentWeight = 607;
    static constexpr int kCommentStyle = 608;
    static constexpr int kChangeComment = 609;
    static constexpr int kFixedPitchOnly = 610;
    static constexpr int kLineSpacing = 611;
    static constexpr int kCharSpacing = 612;
    static constexpr int kHelp = kHelpButton;

    /// Characters read from a spacing entry.
    static constexpr std::size_t kSpacingLength = 8;

    FontSummaryDialog(ProgramSettings& settings, ProfileFile& config, PrinterStore& printer,
                      FontCatalogue& fonts, DialogHost& dialogs, MessageHost& messages,
                      HelpViewer& help);

    std::string_view templateName() const override { return "Fonts"; }
    void init(DialogControls& controls) override;
    void otherCommand(int id, DialogControls& controls) override;
    void cancel(DialogControls& controls) override;

    /// The four summary texts of a font: name, points, weight, style.
    static std::array<std::string, 4> summaryTexts(const FontSpec& font, int points);

private:
    /// What the dialog keeps of one font while it is open.
    struct FontState {
        FontSpec opening;
        bool changed = false;  ///< a choice was made in the chooser
        int chosenPoints = 0;  ///< its size, whole points
    };

    FontSpec& font(FontRole role);
    FontState& state(FontRole role) { return m_states[role == FontRole::Normal ? 0 : 1]; }
    void showSummary(DialogControls& controls, FontRole role);
    void change(FontRole role, DialogControls& controls);
    void accept(DialogControls& controls) override;
    /// Reads a spacing entry; false, the user sent back to it, when refused.
    bool readSpacing(DialogControls& controls, int id, int topic, std::string_view belowZero,
                     std::string& text, double& value);
    /// Both fonts as they were on opening.
    void restoreFonts();
    /// Both fonts back, and the dialog ends with 2.
    void failFontSystem(DialogControls& controls, std::string_view message, int topic);

    ProgramSettings& m_settings;
    ProfileFile& m_config;
    PrinterStore& m_printer;
    FontCatalogue& m_fonts;
    DialogHost& m_dialogs;
    MessageHost& m_messages;
    std::array<FontState, 2> m_states;
    /// The fixed-pitch box when a Change button was last pressed: the
    /// chooser offers fixed-pitch fonts only when it was checked.
    bool m_fixedPitchAtChange = false;
};

}  // namespace corvena
