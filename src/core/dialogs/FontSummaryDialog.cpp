/*
 * Runs the Font Summary: two fonts, for un-commented and commented code, each shown as four texts,
 * plus the fixed-pitch option and two spacing factors. A Change button opens the font chooser
 * against a printer device and writes the choice straight into the settings. A per-role FontState
 * keeps the font as it was at opening, whether it changed, and the chosen size in whole points.
 * Cancel or a font-system failure puts both opening fonts back. OK checks the entries, may show
 * the font note, then writes the spacings, the option and only the changed fonts.
 */
#include "core/dialogs/FontSummaryDialog.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

#include "core/app/DecimalText.h"
#include "core/base/HelpTopics.h"
#include "core/dialogs/FontChooserDialog.h"
#include "core/dialogs/FontNoteDialog.h"
#include "core/dialogs/RejectEntry.h"
#include "core/engine/MarginCheck.h"
#include "core/engine/PrintFonts.h"

namespace corvena {
namespace {

// Weights at or above this show as Bold in the summary.
constexpr int kBoldWeight = 700;
// The low bit of PitchAndFamily marks fixed pitch: the chooser's 0x31 has it, and 0x02 does not.
constexpr std::uint8_t kFixedPitchBit = 1;

struct SummaryIds {
    int name;
    int points;
    int weight;
    int style;
};

// The four summary fields of each role, in the order summaryTexts returns its texts.
SummaryIds idsOf(FontRole role) {
    if (role == FontRole::Normal) {
        return {FontSummaryDialog::kNormalName, FontSummaryDialog::kNormalPoints,
                FontSummaryDialog::kNormalWeight, FontSummaryDialog::kNormalStyle};
    }
    return {FontSummaryDialog::kCommentName, FontSummaryDialog::kCommentPoints,
            FontSummaryDialog::kCommentWeight, FontSummaryDialog::kCommentStyle};
}

std::string formatFactor(double factor) {
    char text[64];
    // Width five with two decimals, so 1.5 shows as " 1.50".
    std::snprintf(text, sizeof text, "%5.2f", factor);
    return text;
}

// Out-of-range values are clamped rather than wrapped: 40000 becomes 32767.
std::int16_t toInt16(int value) {
    return static_cast<std::int16_t>(std::clamp<int>(
        value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}

/// The chooser's choice taken into a stored font; its size is kept apart.
void takeLogicalFont(FontSpec& font, const LogicalFont& chosen) {
    // The height is not copied; on OK, Points is set from the state's chosen size instead.
    font.Width = toInt16(chosen.Width);
    font.Escapement = toInt16(chosen.Escapement);
    font.Orientation = toInt16(chosen.Orientation);
    font.Weight = toInt16(chosen.Weight);
    font.Italic = chosen.Italic;
    font.Underline = chosen.Underline;
    font.StrikeOut = chosen.StrikeOut;
    font.CharSet = chosen.CharSet;
    font.OutPrecision = chosen.OutPrecision;
    font.ClipPrecision = chosen.ClipPrecision;
    font.Quality = chosen.Quality;
    font.PitchAndFamily = chosen.PitchAndFamily;
    font.FaceName = chosen.FaceName;
}

/// A font's section, its keys in the order the configuration file has them.
void writeFont(ProfileFile& config, std::string_view section, const FontSpec& font) {
    const auto number = [](int value) { return std::to_string(value); };
    config.writeString(section, "Points", number(font.Points));
    config.writeString(section, "Width", number(font.Width));
    config.writeString(section, "Escapement", number(font.Escapement));
    config.writeString(section, "Orientation", number(font.Orientation));
    config.writeString(section, "Weight", number(font.Weight));
    config.writeString(section, "Italic", number(font.Italic));
    config.writeString(section, "Underline", number(font.Underline));
    config.writeString(section, "StrikeOut", number(font.StrikeOut));
    config.writeString(section, "CharSet", number(font.CharSet));
    config.writeString(section, "OutPrecision", number(font.OutPrecision));
    config.writeString(section, "ClipPrecision", number(font.ClipPrecision));
    config.writeString(section, "Quality", number(font.Quality));
    config.writeString(section, "PitchAndFamily", number(font.PitchAndFamily));
    config.writeString(section, "FaceName", font.FaceName);
}

}  // namespace

FontSummaryDialog::FontSummaryDialog(ProgramSettings& settings, ProfileFile& config,
                                     PrinterStore& printer, FontCatalogue& fonts,
                                     DialogHost& dialogs, MessageHost& messages, HelpViewer& help)
    : OkCancelHelpDialog(help, topic::Fonts),
      m_settings(settings),
      m_config(config),
      m_printer(printer),
      m_fonts(fonts),
      m_dialogs(dialogs),
      m_messages(messages) {}

std::array<std::string, 4> FontSummaryDialog::summaryTexts(const FontSpec& font, int points) {
    // With neither italic nor underline, the single space is followed by the pitch text.
    std::string style = " ";
    if (font.Italic != 0 && font.Underline != 0) {
        style = "Ital, UndrLn";
    } else if (font.Italic != 0) {
        style = "Ital";
    } else if (font.Underline != 0) {
        style = "UndrLn";
    }
    style += (font.PitchAndFamily & kFixedPitchBit) != 0 ? " (Fixed Pitch)" : " (Variable Pitch)";
    return {font.FaceName, std::to_string(points), font.Weight >= kBoldWeight ? "Bold" : "Normal",
            style};
}

FontSpec& FontSummaryDialog::font(FontRole role) {
    return role == FontRole::Normal ? m_settings.NormalFont : m_settings.BoldFont;
}

void FontSummaryDialog::showSummary(DialogControls& controls, FontRole role) {
    const FontState& kept = state(role);
    const FontSpec& shown = font(role);
    // After a change, the shown size is the chosen one in whole points; the font's Points is only
    // set on OK.
    const auto texts = summaryTexts(shown, kept.changed ? kept.chosenPoints : shown.Points);
    const SummaryIds ids = idsOf(role);
    controls.setText(ids.name, texts[0]);
    controls.setText(ids.points, texts[1]);
    controls.setText(ids.weight, texts[2]);
    controls.setText(ids.style, texts[3]);
}

void FontSummaryDialog::init(DialogControls& controls) {
    for (const FontRole role : {FontRole::Normal, FontRole::Comment}) {
        // Snapshot of each font as it stands at opening; cancel and failures restore from it.
        state(role) = FontState{font(role), false, 0};
        showSummary(controls, role);
    }
    // Only a stored value of exactly 1 counts as checked.
    m_fixedPitchAtChange = m_settings.FixedPitchOnly == 1;
    controls.setChecked(kFixedPitchOnly, m_fixedPitchAtChange);
    controls.setText(kLineSpacing, formatFactor(m_settings.LineSpacingFactor));
    controls.setText(kCharSpacing, formatFactor(m_settings.CharSpacingFactor));
}

void FontSummaryDialog::otherCommand(int id, DialogControls& controls) {
    if (id == kChangeNormal || id == kChangeComment) {
        change(id == kChangeNormal ? FontRole::Normal : FontRole::Comment, controls);
    }
}

void FontSummaryDialog::cancel(DialogControls& controls) {
    restoreFonts();
    controls.end(kCancelButton);
}

void FontSummaryDialog::restoreFonts() {
    for (const FontRole role : {FontRole::Normal, FontRole::Comment}) {
        font(role) = state(role).opening;
    }
}

void FontSummaryDialog::failFontSystem(DialogControls& controls, std::string_view message,
                                       int topic) {
    m_messages.showMessage(helpMessage(std::string(message), topic));
    restoreFonts();
    controls.end(kCancelButton);
}

void FontSummaryDialog::change(FontRole role, DialogControls& controls) {
    // The box as it stands now decides whether the chooser offers only fixed-pitch families.
    m_fixedPitchAtChange = controls.isChecked(kFixedPitchOnly);
    // Kept so that a cancelled or failed chooser leaves this font as it was before this change,
    // not as it was at opening.
    const FontSpec beforeChooser = font(role);
    std::unique_ptr<PrintDevice> printer = m_printer.createPrinterDC();
    if (!printer) {
        failFontSystem(controls, kNoPrinterInfoText, topic::PrinterProblems);
        return;
    }
    // The chooser starts from the saved size of this font, in screen pixels.
    const int screen = m_fonts.screenResolution();
    // The stored font is converted to screen pixels, and the substitute family is looked up by its
    // face name.
    FontChooserDialog chooser(role, logicalFontFor(font(role), screen), m_fonts.families(*printer),
                              m_fixedPitchAtChange, m_fonts.substituteFamily(font(role).FaceName),
                              screen, m_messages, help());
    // No font to offer, or a chooser that cannot be shown, is a failure of
    // the font system, as is a chooser that ends in any other way than OK or
    // Cancel.
    const int result = chooser.hasFonts() ? m_dialogs.runModal(chooser) : -1;
    // The printer device is released before the result is handled, including before any failure
    // message.
    printer.reset();
    if (result == kOkButton) {
        FontState& kept = state(role);
        kept.changed = true;
        // Tenths are truncated to whole points: 125 tenths keeps 12.
        kept.chosenPoints = chooser.pointSizeTenths() / 10;
        takeLogicalFont(font(role), chooser.chosen());
        showSummary(controls, role);
        return;
    }
    // A font chosen earlier in this dialog stays chosen, with its size: the
    // summary still shows it and OK saves it.
    font(role) = beforeChooser;
    // Cancel keeps the restored font silently. Any other result, including -1 when there are no
    // fonts, reports the failure and closes the whole summary with both opening fonts restored.
    if (result != kCancelButton) {
        failFontSystem(controls,
                       "A problem was encountered while accessing the Windows font system.",
                       topic::FontSystemProblem);
    }
}

bool FontSummaryDialog::readSpacing(DialogControls& controls, int id, int topic,
                                    std::string_view belowZero, std::string& text, double& value) {
    // Only the first kSpacingLength characters are read, and this cut text is also what OK writes.
    text = controls.text(id).substr(0, kSpacingLength);
    if (checkNumericEntry(text)) {
        rejectEntry(controls, id, m_messages, topic);
        return false;
    }
    value = parseLeadingDecimal(text);
    // Zero and negative values are refused with the given message, and the field is focused.
    if (value <= 0) {
        m_messages.showMessage(helpMessage(std::string(belowZero), topic));
        controls.focusAndSelectAll(id);
        return false;
    }
    return true;
}

void FontSummaryDialog::accept(DialogControls& controls) {
    const int fixedPitchOnly = controls.isChecked(kFixedPitchOnly) ? 1 : 0;
    // Each non-fixed-pitch font asks once. Any answer but OK leaves the dialog open with nothing
    // written.
    if (fixedPitchOnly == 1) {
        const std::pair<FontRole, const char*> questions[] = {
            {FontRole::Normal,
             "The 'Allow Fixed Pitch Only' button is checked, but the the font specified for "
             "un-commented code is not a fixed pitch font.  If you want to reselect the font, "
             "press Cancel.  Otherwise, press OK to continue"},
            {FontRole::Comment,
             "The 'Allow Fixed Pitch Only' button is checked, but the the font specified for "
             "commented code is not a fixed pitch font.  If you want to reselect the font, press "
             "Cancel.  Otherwise, press OK to continue"},
        };
        for (const auto& [role, question] : questions) {
            if ((font(role).PitchAndFamily & kFixedPitchBit) == 0 &&
                m_messages.showMessage(helpMessage(
                    question, topic::Fonts, MessageButtons::OkCancel)) != MessageAnswer::Ok) {
                return;
            }
        }
    }
    std::string lineText;
    double lineSpacing = 0;
    // Line spacing is checked first; if it fails, character spacing is not read.
    if (!readSpacing(controls, kLineSpacing, topic::LineSpacing,
                     "Line spacing factor must be greater than 0.", lineText, lineSpacing)) {
        return;
    }
    std::string charText;
    double charSpacing = 0;
    if (!readSpacing(controls, kCharSpacing, topic::CharSpacing,
                     "Character spacing factor must be greater than 0.", charText, charSpacing)) {
        return;
    }
    // The note runs before anything is written. Its result is ignored, so Cancel on the note does
    // not stop the save. The note may itself set ShowFontWarning to 0.
    if (m_settings.ShowFontWarning == 1) {
        FontNoteDialog note(m_settings, m_config, help());
        m_dialogs.runModal(note);
    }

    // The spacings are written as the typed text, not reformatted.
    m_config.writeString("Fonts", "LineSpacingFactor", lineText);
    m_settings.LineSpacingFactor = lineSpacing;
    m_config.writeString("Fonts", "CharSpacingFactor", charText);
    m_settings.CharSpacingFactor = charSpacing;
    m_settings.FixedPitchOnly = static_cast<std::int16_t>(fixedPitchOnly);
    m_config.writeString("Preferences", "FixedPitchOnly", std::to_string(fixedPitchOnly));
    m_config.flush(nullptr);
    const std::pair<FontRole, std::string_view> sections[] = {{FontRole::Normal, "NormalFont"},
                                                              {FontRole::Comment, "BoldFont"}};
    for (const auto& [role, section] : sections) {
        // Only fonts changed in this dialog are written. Their Points come from the chosen
        // whole-point size, clamped to 16 bits.
        if (state(role).changed) {
            font(role).Points = toInt16(state(role).chosenPoints);
            writeFont(m_config, section, font(role));
            m_config.flush(nullptr);
        }
    }
    controls.end(kOkButton);
}

}  // namespace corvena
