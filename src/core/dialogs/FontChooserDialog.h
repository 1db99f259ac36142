#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/base/FontRole.h"
#include "core/base/MessageHost.h"
#include "core/dialogs/DialogBehaviour.h"
#include "core/engine/FontCatalogue.h"
#include "core/engine/PrintDevice.h"

namespace corvena {

/// The font chooser of the Font Summary (template "BWCCChooseFont"): the
/// families a printer can print, the styles and sizes of the one selected,
/// Underline, and a sample line drawn in the font as it stands. OK ends with
/// 1 and the choice as a logical font and a size in tenths of a point;
/// Cancel ends with 2.
class FontChooserDialog : public OkCancelHelpDialog {
public:
    static constexpr int kFamily = 1136;
    static constexpr int kStyle = 1137;
    static constexpr int kSize = 1138;
    static constexpr int kUnderline = 1041;
    static constexpr int kSample = 999;
    static constexpr int kHelp = kHelpButton;
    /// The common chooser's controls that this program does not use: its own
    /// help button, the Effects frame, Strikeout, the colour label and list,
    /// the Sample frame, its two sample texts and Apply.
    static constexpr std::array<int, 9> kUnused{1038, 1072, 1040, 1091, 1139,
                                                1073, 1092, 1093, 1026};

    /// Longest face name a logical font holds.
    static constexpr std::size_t kFaceNameLength = 31;
    /// The sizes offered, in points; others may be typed.
    static constexpr std::array<int, 16> kSizes{8,  9,  10, 11, 12, 14, 16, 18,
                                                20, 22, 24, 26, 28, 36, 48, 72};
    /// The sizes that can be chosen, in points: a font of the largest still
    /// fits a device's 16-bit heights at 1200 dots per inch.
    static constexpr int kSmallestSize = 1;
    static constexpr int kLargestSize = 1638;
    /// Pitch and family of a chosen font: fixed pitch in the modern family,
    /// or variable pitch of no particular family.
    static constexpr std::uint8_t kFixedPitchFamily = 0x31;
    static constexpr std::uint8_t kVariablePitchFamily = 0x02;

    /// font: the font to start from, its height in pixels of the screen.
    /// families: what the printer can print; only fixed-pitch families are
    /// offered when fixedPitchOnly is set. substitute: the family the face
    /// prints in when it is not listed itself.
    FontChooserDialog(FontRole role, const LogicalFont& font, std::vector<FontFamilyInfo> families,
                      bool fixedPitchOnly, std::string substitute, int screenResolution,
                      MessageHost& messages, HelpViewer& help);

    /// False when there is no font to offer: the chooser cannot be used.
    bool hasFonts() const { return !m_families.empty(); }
    /// The families offered, in their order, each style once.
    const std::vector<FontFamilyInfo>& families() const { return m_families; }

    std::string_view templateName() const override { return "BWCCChooseFont"; }
    void init(DialogControls& controls) override;
    void otherCommand(int id, DialogControls& controls) override;
    void edited(int id, DialogControls& controls) override;
    void selectionChanged(int id, DialogControls& controls) override;

    /// After OK: the chosen font, its height in pixels of the screen.
    const LogicalFont& chosen() const { return m_chosen; }
    /// After OK: the chosen size in tenths of a point.
    int pointSizeTenths() const { return m_pointSizeTenths; }

private:
    const FontFamilyInfo* selectedFamily(const DialogControls& controls) const;
    /// The selected item of the style list, of the family it shows.
    const FontStyleInfo* selectedStyle(const DialogControls& controls) const;
    /// Fills the style list with the selected family's styles and selects the
    /// one nearest to the weight and slant asked for.
    void showStyles(DialogControls& controls, int weight, bool italic);
    /// The typed size in tenths of a point; none when it is not a size.
    std::optional<int> typedSize(const DialogControls& controls) const;
    /// The font the controls describe at the given size.
    LogicalFont described(const DialogControls& controls, int tenths) const;
    /// Draws the sample in the font the controls describe.
    void refreshSample(DialogControls& controls);
    void accept(DialogControls& controls) override;

    FontRole m_role;
    LogicalFont m_start;
    std::vector<FontFamilyInfo> m_families;
    std::string m_substitute;
    int m_screenResolution;
    MessageHost& m_messages;
    /// The family whose styles the style list shows.
    std::optional<std::size_t> m_shownFamily;
    int m_sampleTenths = 100;  ///< the last valid size typed or chosen
    LogicalFont m_chosen;
    int m_pointSizeTenths = 0;
};

}  // namespace corvena
