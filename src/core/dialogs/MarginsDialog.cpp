/*
 * Shows the four page margins and the tab stop in the current display unit beside the printer's
 * smallest margins, converts every shown value when the unit button is pressed, and on OK checks
 * and saves them. Both init and accept ask the printer store for a device; without one, the dialog
 * ends with the Cancel result. The settings hold margins in inches, so accept divides entries by
 * the millimetres-per-inch factor whenever Units is not 1. A unit switch writes Units into the
 * settings at once, which is why cancel puts back the value noted in init.
 */
#include "core/dialogs/MarginsDialog.h"

#include <algorithm>
#include <array>
#include <limits>
#include <memory>

#include "core/app/DecimalText.h"
#include "core/base/HelpTopics.h"
#include "core/dialogs/RejectEntry.h"
#include "core/engine/MarginCheck.h"

namespace corvena {
namespace {

constexpr std::string_view kPageLayout = "PageLayout";
constexpr std::string_view kPreferences = "Preferences";
// A fractional part at or above this rounds the tab stop up; a smaller fraction rounds it down.
constexpr double kRoundingThreshold = 0.5;
/// The largest tab stop the settings hold.
constexpr long long kMaxTabStop = std::numeric_limits<std::int16_t>::max();

/// A margin edit, the key its text is saved under, its minimum label, and
/// the message of a margin below that minimum.
struct MarginField {
    int edit;
    int minimum;
    std::string_view key;
    std::string_view belowMinimum;
};

// Besides its field, each entry carries the key its text is saved under and its below-minimum
// message.
constexpr MarginField kLeftField{MarginsDialog::kLeft, MarginsDialog::kMinimumLeft, "LeftMargin",
                                 "Left margin is less than minimum allowed by printer driver."};
constexpr MarginField kRightField{MarginsDialog::kRight, MarginsDialog::kMinimumRight,
                                  "RightMargin",
                                  "Right margin is less than minimum allowed by printer driver."};
constexpr MarginField kTopField{MarginsDialog::kTop, MarginsDialog::kMinimumTop, "TopMargin",
                                "Top margin is less than minimum allowed by printer driver."};
constexpr MarginField kBottomField{MarginsDialog::kBottom, MarginsDialog::kMinimumBottom,
                                   "BottomMargin",
                                   "Bottom margin is less than minimum allowed by printer driver."};

/// The text of an entry as the dialog reads it: at most kEntryLength
/// characters.
std::string entryText(const DialogControls& controls, int id) {
    // Text past kEntryLength characters is ignored, so the numeric check, the parsed value and the
    // text saved to the file all see only the first 14 characters.
    return controls.text(id).substr(0, MarginsDialog::kEntryLength);
}

/// The whole number at the start of the text as atoi reads it (blanks, an
/// optional sign, digits), held without overflow: very long numbers stop
/// growing at a value far beyond any tab stop.
long long leadingInteger(std::string_view text) {
    // Example: "  -12.7" skips the blanks, notes the minus, reads 1 then 12, stops at the dot and
    // returns -12.
    std::size_t pos = text.find_first_not_of(" \t\n\v\f\r");
    // An empty or all-blank text reads as 0.
    if (pos == std::string_view::npos) {
        return 0;
    }
    bool negative = false;
    // A sign is taken only directly after the blanks; a second sign or any other non-digit ends
    // the number, so "+-3" gives 0.
    if (text[pos] == '+' || text[pos] == '-') {
        negative = text[pos] == '-';
        ++pos;
    }
    constexpr long long kCeiling = 1'000'000'000'000'000LL;
    long long value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = std::min(kCeiling, value * 10 + (text[pos] - '0'));
    }
    return negative ? -value : value;
}

}  // namespace

// The orientation text is only displayed by init and is never read back.
MarginsDialog::MarginsDialog(ProgramSettings& settings, ProfileFile& config, PrinterStore& printer,
                             std::string orientation, MessageHost& messages, HelpViewer& help)
    : OkCancelHelpDialog(help, topic::Margins),
      m_settings(settings),
      m_config(config),
      m_printer(printer),
      m_orientation(std::move(orientation)),
      m_messages(messages) {}

void MarginsDialog::init(DialogControls& controls) {
    {
        // The device is kept only inside this block, where it is needed just to read the printer's
        // minimum margins.
        const std::unique_ptr<PrintDevice> device = m_printer.createPrinterDC();
        if (!device) {
            m_messages.showMessage(
                helpMessage(std::string(kNoPrinterInfoText), topic::PrinterProblems));
            // The dialog ends before m_openingUnits is set and before any field is filled; no
            // setting has been changed yet.
            controls.end(kCancelButton);
            return;
        }
        showMinimumMargins(*device, controls);
    }
    // Noted so cancel can undo a unit switch, because switchUnits writes Units into the settings
    // immediately.
    m_openingUnits = m_settings.Units;
    const int units = m_settings.Units;
    controls.setText(kLeft, formatMargin(m_settings.LeftMargin, units));
    controls.setText(kTop, formatMargin(m_settings.TopMargin, units));
    controls.setText(kRight, formatMargin(m_settings.RightMargin, units));
    controls.setText(kBottom, formatMargin(m_settings.BottomMargin, units));
    controls.setText(kTabStops, std::to_string(m_settings.TabStop));
    // Units 1 shows inches and any other value shows millimetres, matching the way accept reads
    // the entries.
    controls.setText(kUnits, units == 1 ? kInches : kMillimeters);
    controls.setText(kOrientation, m_orientation);
}

void MarginsDialog::showMinimumMargins(const PrintDevice& device, DialogControls& controls) const {
    const PrinterMargins minimum = minimumMargins(device);
    const int units = m_settings.Units;
    // The minimums are formatted in the current unit, like the margins, so switchUnits can convert
    // all eight fields the same way.
    controls.setText(kMinimumTop, formatMargin(minimum.top, units));
    controls.setText(kMinimumLeft, formatMargin(minimum.left, units));
    controls.setText(kMinimumRight, formatMargin(minimum.right, units));
    controls.setText(kMinimumBottom, formatMargin(minimum.bottom, units));
}

void MarginsDialog::otherCommand(int id, DialogControls& controls) {
    // Only the unit button has its own command; any other id is ignored.
    if (id == kUnits) {
        switchUnits(controls);
    }
}

void MarginsDialog::cancel(DialogControls& controls) {
    m_settings.Units = m_openingUnits;
    controls.end(kCancelButton);
}

void MarginsDialog::switchUnits(DialogControls& controls) {
    // Every margin entry must be numeric before any is converted. The first bad one is refused and
    // the unit stays as it was.
    for (const int id : {kLeft, kTop, kRight, kBottom}) {
        std::string text = entryText(controls, id);
        if (checkNumericEntry(text)) {
            rejectEntry(controls, id, m_messages, 0);
            return;
        }
    }
    // The button's caption, not the setting, decides the direction: "inches" switches to
    // millimetres, and anything else switches to inches.
    const bool toMillimetres = controls.text(kUnits).substr(0, kUnitsLength) == kInches;
    controls.setText(kUnits, toMillimetres ? kMillimeters : kInches);
    m_settings.Units = toMillimetres ? 2 : 1;
    // Each field converts the text it shows, so a round trip may change the
    // last digit.
    for (const int id :
         {kLeft, kTop, kRight, kBottom, kMinimumLeft, kMinimumTop, kMinimumRight, kMinimumBottom}) {
        const double shown = parseLeadingDecimal(entryText(controls, id));
        controls.setText(id, toMillimetres ? formatMargin(shown, 2)
                                           : formatMargin(shown / kMillimetresPerInch, 1));
    }
}

void MarginsDialog::accept(DialogControls& controls) {
    PrinterMargins page;
    {
        const std::unique_ptr<PrintDevice> device = m_printer.createPrinterDC();
        if (!device) {
            m_messages.showMessage(
                helpMessage(std::string(kNoPrinterInfoText), topic::PrinterProblems));
            // Nothing is saved: the unit goes back as well, so that memory and
            // the configuration file agree.
            cancel(controls);
            return;
        }
        // Only the page width and height are used from this; the minimums compared below are read
        // back from the dialog's text.
        page = minimumMargins(*device);
    }
    // Any Units but 1 shows millimetres, so any but 1 reads them.
    const bool millimetres = m_settings.Units != 1;
    // Dividing by perInch turns millimetre entries into inches, and inch entries are divided by 1,
    // so margins are compared and stored in inches.
    const double perInch = millimetres ? kMillimetresPerInch : 1.0;

    // The entries, in the order Left, Right, Top, Bottom.
    const std::array<const MarginField*, 4> entries{&kLeftField, &kRightField, &kTopField,
                                                    &kBottomField};
    std::array<std::string, 4> texts;
    std::array<double, 4> margins{};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        texts[i] = entryText(controls, entries[i]->edit);
        // A non-numeric entry is refused, the remaining entries are not read, and nothing is
        // saved.
        if (checkNumericEntry(texts[i])) {
            rejectEntry(controls, entries[i]->edit, m_messages, topic::Margins);
            return;
        }
        margins[i] = parseLeadingDecimal(texts[i]) / perInch;
    }
    const double& left = margins[0];
    const double& right = margins[1];
    const double& top = margins[2];
    const double& bottom = margins[3];

    std::string tabText = entryText(controls, kTabStops);
    if (checkNumericEntry(tabText)) {
        rejectEntry(controls, kTabStops, m_messages, topic::TabStops);
        return;
    }
    // For "3.7", whole is 3 and fraction 0.7, which is at least 0.5, so the user is asked about
    // rounding up and 4 is used. "3.2" rounds down to 3, and "0.3" becomes 1. A negative or whole
    // value skips the question.
    long long whole = leadingInteger(tabText);
    const double value = parseLeadingDecimal(tabText);
    const double fraction = value - static_cast<double>(whole);
    if (value > 0 && fraction > 0) {
        const char* question = "Tab Stop will be rounded down to nearest integer.";
        long long rounded = whole;
        if (value < 1) {
            question = "Tab Stop will be rounded up to 1.";
            rounded = 1;
        } else if (fraction >= kRoundingThreshold) {
            question = "Tab Stop will be rounded up to nearest integer.";
            rounded = whole + 1;
        }
        // Any answer but OK sends the user back to the tab entry, and nothing is saved.
        if (m_messages.showMessage(helpMessage(question, topic::TabStops,
                                               MessageButtons::OkCancel)) != MessageAnswer::Ok) {
            rejectEntry(controls, kTabStops);
            return;
        }
        whole = rounded;
    }

    // The minimums as shown, which is what the user compares with.
    const double minimumLeft = parseLeadingDecimal(entryText(controls, kMinimumLeft)) / perInch;
    const double minimumRight = parseLeadingDecimal(entryText(controls, kMinimumRight)) / perInch;
    const double minimumTop = parseLeadingDecimal(entryText(controls, kMinimumTop)) / perInch;
    const double minimumBottom = parseLeadingDecimal(entryText(controls, kMinimumBottom)) / perInch;

    auto refuse = [&](std::string_view message, int edit) {
        m_messages.showMessage(helpMessage(std::string(message), topic::Margins));
        rejectEntry(controls, edit);
    };
    // Margins are checked left, top, right, bottom against the shown minimums, then the two sums
    // against the page. The first failure shows its message and stops, so later entries are not
    // checked.
    if (left < minimumLeft) {
        return refuse(kLeftField.belowMinimum, kLeft);
    }
    if (top < minimumTop) {
        return refuse(kTopField.belowMinimum, kTop);
    }
    if (right < minimumRight) {
        return refuse(kRightField.belowMinimum, kRight);
    }
    if (bottom < minimumBottom) {
        return refuse(kBottomField.belowMinimum, kBottom);
    }
    // A sum that is too wide is laid on the right entry, and a sum that is too tall on the bottom
    // entry.
    if (left + right > page.pageWidth) {
        return refuse("Left margin plus right margin is greater than page width.", kRight);
    }
    if (top + bottom > page.pageHeight) {
        return refuse("Top margin plus bottom margin is greater than page height.", kBottom);
    }
    // The tab stop is checked after the margins, so a tab stop below 1 is reported only when every
    // margin passes; "-2.5" reaches here as -2.
    if (whole <= 0) {
        m_messages.showMessage(
            helpMessage("Tab Stops must be greater than or equal to 1.", topic::TabStops));
        rejectEntry(controls, kTabStops);
        return;
    }
    // Large values are held at the int16 maximum rather than refused, so 100000 is stored as
    // 32767.
    const auto tabStop = static_cast<std::int16_t>(std::min(whole, kMaxTabStop));

    m_settings.LeftMargin = left;
    m_settings.RightMargin = right;
    m_settings.TopMargin = top;
    m_settings.BottomMargin = bottom;
    m_settings.TabStop = tabStop;
    // Units is folded to 1 or 2, the unit the entries were read in.
    m_settings.Units = millimetres ? 2 : 1;
    // The entry texts are written as typed in the display unit, not the inch values now in the
    // settings, with Units written beside them.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        m_config.writeString(kPageLayout, entries[i]->key, texts[i]);
    }
    m_config.writeString(kPageLayout, "TabStop", std::to_string(tabStop));
    m_config.writeString(kPreferences, "Units", std::to_string(m_settings.Units));
    m_config.flush(nullptr);
    controls.end(kOkButton);
}

}  // namespace corvena
