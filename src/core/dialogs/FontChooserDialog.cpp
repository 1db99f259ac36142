/*
 * Builds and drives the font chooser. The constructor filters the printer's families, merges
 * entries that share a name, reduces each family to one style per weight and slant, and sorts the
 * result. init fills the family, style and size lists from the starting font. Selecting a family
 * refills the style list through showStyles, which records in m_shownFamily the family that list
 * belongs to; selectedStyle and described read styles from that family. Every change redraws the
 * sample through refreshSample, which keeps the last valid size. accept checks family, style and
 * size, then stores the chosen font and its size in tenths before ending with OK.
 */
#include "core/dialogs/FontChooserDialog.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <utility>

#include "core/app/DecimalText.h"
#include "core/base/AsciiCase.h"
#include "core/base/HelpTopics.h"
#include "core/dialogs/RejectEntry.h"
#include "core/engine/DeviceArithmetic.h"
#include "core/engine/MarginCheck.h"

namespace corvena {
namespace {

// Used when the starting font asks for no weight (0), and when no style was selected before a
// family change.
constexpr int kRegularWeight = 400;
/// Used when the screen does not tell its resolution.
constexpr int kDefaultScreenResolution = 96;

// Orders names ignoring ASCII case. Names that are equal that way fall back to byte order, so
// "arial" and "Arial" still get a fixed order and the ordering stays strict.
bool sortsBefore(const FontFamilyInfo& a, const FontFamilyInfo& b) {
    const int order = compareIgnoringAsciiCase(a.name, b.name);
    return order != 0 ? order < 0 : a.name < b.name;
}

/// A logical font can only ask for a weight and a slant, so one style of
/// each is offered: of several, the one with the shortest name ("Bold" rather
/// than "Condensed Bold"), which is the plainest. Ordered by weight, upright
/// before italic, as Regular, Italic, Bold, Bold Italic.
std::vector<FontStyleInfo> distinctStyles(const std::vector<FontStyleInfo>& styles) {
    // Keyed by weight and slant, so the map's order becomes the result's order: weight ascending,
    // and upright (false) before italic (true) at each weight.
    std::map<std::pair<int, bool>, FontStyleInfo> kept;
    for (const FontStyleInfo& style : styles) {
        const auto key = std::make_pair(style.weight, style.italic);
        const auto found = kept.find(key);
        // When two names have equal length, the style seen first stays.
        if (found == kept.end() || style.name.size() < found->second.name.size()) {
            kept[key] = style;
        }
    }
    std::vector<FontStyleInfo> result;
    result.reserve(kept.size());
    for (auto& [key, style] : kept) {
        result.push_back(std::move(style));
    }
    // A family with no styles still gets Regular, so its style list is never empty and accept can
    // find a selected style.
    if (result.empty()) {
        result.push_back(FontStyleInfo{"Regular", kRegularWeight, false});
    }
    return result;
}

/// The style nearest to a weight and a slant: the slant first, then the
/// weight.
std::size_t nearestStyle(const std::vector<FontStyleInfo>& styles, int weight, bool italic) {
    std::size_t best = 0;
    int bestScore = 0;
    for (std::size_t i = 0; i < styles.size(); ++i) {
        // A slant mismatch costs 10000, far more than the distance between the usual weights.
        // Example: asking for 700 italic among Regular (400, upright), Italic (400, italic) and
        // Bold (700, upright) scores 10300, 300 and 10000, so Italic is chosen.
        const int score =
            (styles[i].italic == italic ? 0 : 10000) + std::abs(styles[i].weight - weight);
        // i == 0 seeds the best; a later tie keeps the earlier style. An empty list returns 0.
        if (i == 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

std::optional<std::size_t> findFamily(const std::vector<FontFamilyInfo>& families,
                                      std::string_view name) {
    // An empty name never matches, so an empty face or substitute falls through to the next
    // choice.
    if (name.empty()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < families.size(); ++i) {
        if (equalsIgnoringAsciiCase(families[i].name, name)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

FontChooserDialog::FontChooserDialog(FontRole role, const LogicalFont& font,
                                     std::vector<FontFamilyInfo> families, bool fixedPitchOnly,
                                     std::string substitute, int screenResolution,
                                     MessageHost& messages, HelpViewer& help)
    : OkCancelHelpDialog(help, topic::Fonts),
      m_role(role),
      m_start(font),
      m_substitute(std::move(substitute)),
      m_screenResolution(screenResolution > 0 ? screenResolution : kDefaultScreenResolution),
      m_messages(messages) {
    for (FontFamilyInfo& family : families) {
        // A name the settings cannot hold whole would name another font, or
        // none, when it is read back.
        if ((fixedPitchOnly && !family.fixedPitch) || family.name.empty() ||
            family.name.size() > kFaceNameLength) {
            continue;
        }
        // Entries that repeat a name (ignoring ASCII case) are merged into the one kept first.
        // Their styles are pooled, and the later entry's pitch is not used.
        if (const auto known = findFamily(m_families, family.name)) {
            auto& styles = m_families[*known].styles;
            styles.insert(styles.end(), family.styles.begin(), family.styles.end());
        } else {
            m_families.push_back(std::move(family));
        }
    }
    // Styles are thinned only after merging, so duplicates coming from different entries also
    // collapse.
    for (FontFamilyInfo& family : m_families) {
        family.styles = distinctStyles(family.styles);
    }
    std::sort(m_families.begin(), m_families.end(), sortsBefore);
}

void FontChooserDialog::init(DialogControls& controls) {
    // Hidden so that only the controls this dialog drives are visible.
    for (const int id : kUnused) {
        controls.setVisible(id, false);
    }
    if (m_role == FontRole::Normal) {
        controls.setText(kSample, "Un-commented Code 123");
        controls.setCaption("Change Font - Un-Commented Code");
    } else {
        controls.setText(kSample, "Commented Code 123");
        controls.setCaption("Change Font - Commented Code");
    }

    std::vector<std::string> names;
    names.reserve(m_families.size());
    for (const FontFamilyInfo& family : m_families) {
        names.push_back(family.name);
    }
    controls.setItems(kFamily, names);
    // The family is picked in this order: the starting face, then the family it is substituted by,
    // then the first listed. None is selected only when no family is offered.
    std::optional<std::size_t> family = findFamily(m_families, m_start.FaceName);
    if (!family) {
        family = findFamily(m_families, m_substitute);
    }
    if (!family && !m_families.empty()) {
        family = 0;
    }
    controls.setSelectedIndex(kFamily, family);
    // showStyles reads the family selection just made, so it must come after setSelectedIndex.
    showStyles(controls, m_start.Weight == 0 ? kRegularWeight : m_start.Weight,
               m_start.Italic != 0);

    std::vector<std::string> sizes;
    for (const int size : kSizes) {
        sizes.push_back(std::to_string(size));
    }
    controls.setItems(kSize, sizes);
    // The height is in screen pixels; its magnitude converts to points at 72 per inch, clamped to
    // the allowed range. Example: -16 at 96 dpi gives 16 × 72 / 96 = 12 points, which is listed
    // and gets selected.
    if (m_start.Height != 0) {
        const int points =
            std::clamp(roundHalfUp(std::abs(m_start.Height) * 72.0 / m_screenResolution),
                       kSmallestSize, kLargestSize);
        const auto listed = std::find(kSizes.begin(), kSizes.end(), points);
        // A size that is not in the list is still shown in the edit and used for the sample, with
        // no list item selected.
        if (listed != kSizes.end()) {
            controls.setSelectedIndex(kSize, static_cast<std::size_t>(listed - kSizes.begin()));
        }
        controls.setText(kSize, std::to_string(points));
        m_sampleTenths = points * 10;
    } else {
        // A height of 0 leaves the edit empty, and the sample keeps the default of 100 tenths.
        controls.setText(kSize, "");
    }
    controls.setChecked(kUnderline, m_start.Underline != 0);
    refreshSample(controls);
}

const FontFamilyInfo* FontChooserDialog::selectedFamily(const DialogControls& controls) const {
    const std::optional<std::size_t> index = controls.selectedIndex(kFamily);
    // No selection, or an index beyond the families, gives null.
    return index && *index < m_families.size() ? &m_families[*index] : nullptr;
}

const FontStyleInfo* FontChooserDialog::selectedStyle(const DialogControls& controls) const {
    const std::optional<std::size_t> index = controls.selectedIndex(kStyle);
    // Styles are read from the family the list was filled for, not from the family now selected,
    // so the index points into the list it came from.
    if (!m_shownFamily || !index) {
        return nullptr;
    }
    const std::vector<FontStyleInfo>& styles = m_families[*m_shownFamily].styles;
    return *index < styles.size() ? &styles[*index] : nullptr;
}

void FontChooserDialog::showStyles(DialogControls& controls, int weight, bool italic) {
    const FontFamilyInfo* family = selectedFamily(controls);
    // The pointer difference gives the family's index in m_families. It is recorded so that later
    // reads of the style list use this family.
    m_shownFamily =
        family != nullptr
            ? std::optional<std::size_t>(static_cast<std::size_t>(family - m_families.data()))
            : std::nullopt;
    std::vector<std::string> names;
    if (family != nullptr) {
        for (const FontStyleInfo& style : family->styles) {
            names.push_back(style.name);
        }
    }
    controls.setItems(kStyle, names);
    if (family != nullptr) {
        // setItems has cleared the selection, so with no family the style list stays empty with
        // nothing selected.
        controls.setSelectedIndex(kStyle, nearestStyle(family->styles, weight, italic));
    }
}

std::optional<int> FontChooserDialog::typedSize(const DialogControls& controls) const {
    std::string text = controls.text(kSize);
    // Text that checkNumericEntry flags is not a size.
    if (checkNumericEntry(text)) {
        return std::nullopt;
    }
    const double points = parseLeadingDecimal(text);
    if (points < kSmallestSize || points > kLargestSize) {
        return std::nullopt;
    }
    // Example: 10.5 points gives 105 tenths, while 0.5 is below the smallest size and gives none.
    return roundHalfUp(points * 10);
}

LogicalFont FontChooserDialog::described(const DialogControls& controls, int tenths) const {
    // Starting from m_start keeps the fields the dialog does not show, such as the character set,
    // from the starting font.
    LogicalFont font = m_start;
    if (m_shownFamily) {
        const FontFamilyInfo& family = m_families[*m_shownFamily];
        font.FaceName = family.name;
        font.PitchAndFamily = family.fixedPitch ? kFixedPitchFamily : kVariablePitchFamily;
    }
    if (const FontStyleInfo* style = selectedStyle(controls)) {
        font.Weight = style->weight;
        font.Italic = style->italic ? 1 : 0;
    }
    font.Underline = controls.isChecked(kUnderline) ? 1 : 0;
    font.Width = 0;
    // The height is stored negative: mulDiv gives resolution × tenths / 720. Example: 96 dpi and
    // 120 tenths give -16 pixels.
    font.Height = -mulDiv(m_screenResolution, tenths, 720);
    return font;
}

void FontChooserDialog::refreshSample(DialogControls& controls) {
    // An invalid size leaves the sample at the last valid size instead of failing.
    if (const std::optional<int> tenths = typedSize(controls)) {
        m_sampleTenths = *tenths;
    }
    controls.setFont(kSample, described(controls, m_sampleTenths));
}

void FontChooserDialog::otherCommand(int id, DialogControls& controls) {
    // Only the Underline check box needs the sample redrawn.
    if (id == kUnderline) {
        refreshSample(controls);
    }
}

void FontChooserDialog::edited(int id, DialogControls& controls) {
    if (id == kSize) {
        refreshSample(controls);
    }
}

void FontChooserDialog::selectionChanged(int id, DialogControls& controls) {
    switch (id) {
        case kFamily: {
            // The new family's style nearest to the one chosen so far.
            const FontStyleInfo* before = selectedStyle(controls);
            showStyles(controls, before != nullptr ? before->weight : kRegularWeight,
                       before != nullptr && before->italic);
            break;
        }
        case kSize:
            // The size's edit takes the chosen item, as a combo box's does.
            if (const std::optional<std::size_t> index = controls.selectedIndex(kSize)) {
                const std::vector<std::string> sizes = controls.items(kSize);
                if (*index < sizes.size()) {
                    controls.setText(kSize, sizes[*index]);
                }
            }
            break;
        // A new style only needs the sample redrawn.
        case kStyle:
            break;
        default:
            // Notifications from any other control return without redrawing.
            return;
    }
    refreshSample(controls);
}

void FontChooserDialog::accept(DialogControls& controls) {
    // Both are needed: a family selected, and a style list that was filled for a family.
    if (selectedFamily(controls) == nullptr || !m_shownFamily) {
        controls.focusAndSelectAll(kFamily);
        return;
    }
    if (selectedStyle(controls) == nullptr) {
        controls.focusAndSelectAll(kStyle);
        return;
    }
    // The size is checked again here because the sample skips invalid text silently; here it is
    // rejected with a message.
    std::string text = controls.text(kSize);
    if (checkNumericEntry(text)) {
        rejectEntry(controls, kSize, m_messages, topic::Fonts);
        return;
    }
    const double points = parseLeadingDecimal(text);
    if (points < kSmallestSize || points > kLargestSize) {
        m_messages.showMessage(helpMessage("Size must be between " + std::to_string(kSmallestSize) +
                                               " and " + std::to_string(kLargestSize) + " points.",
                                           topic::Fonts));
        controls.focusAndSelectAll(kSize);
        return;
    }
    // Example: 12.25 typed gives 122.5, which rounds half up to 123 tenths.
    m_pointSizeTenths = roundHalfUp(points * 10);
    m_chosen = described(controls, m_pointSizeTenths);
    controls.end(kOkButton);
}

}  // namespace corvena
