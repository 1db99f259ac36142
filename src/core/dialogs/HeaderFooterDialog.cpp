/*
 * Fills the Headers and Footers dialog from the program settings and, on OK, reads every box and
 * radio group back into those settings and writes the twelve values to the HeaderFooter section of
 * the configuration file. Radio groups are handled by place: a stored value of 1 checks the first
 * button of its group, 2 the second, and reading back returns that place. The init and accept
 * methods share only the settings object. Nothing is checked, so accept has no early return and
 * always ends with the OK result.
 */
#include "core/dialogs/HeaderFooterDialog.h"

#include <initializer_list>
#include <string>

#include "core/base/HelpTopics.h"

namespace corvena {
namespace {

constexpr std::string_view kSection = "HeaderFooter";

/// Checks the button whose place in the group equals the value (1 the first)
/// and clears the others; a value outside the group clears them all.
void showChoice(DialogControls& controls, std::initializer_list<int> group, std::int16_t value) {
    // For the group {Left, Center, Right} and a value of 2, place runs 1, 2, 3, so only Center is
    // checked; a stored 0 or 4 leaves all three clear.
    int place = 1;
    for (const int id : group) {
        controls.setChecked(id, place == value);
        ++place;
    }
}

/// The place of the first checked button of the group (1 the first); the
/// old value when none is checked.
std::int16_t readChoice(const DialogControls& controls, std::initializer_list<int> group,
                        std::int16_t old) {
    // The first checked button decides the place. With none checked, the old value is returned so
    // the setting stays as it was instead of taking a place outside the group.
    std::int16_t place = 1;
    for (const int id : group) {
        if (controls.isChecked(id)) {
            return place;
        }
        ++place;
    }
    return old;
}

// Boxes are stored as 1 or 0, which is the form init tests with == 1.
std::int16_t readBox(const DialogControls& controls, int id) {
    return controls.isChecked(id) ? 1 : 0;
}

}  // namespace

void HeaderFooterDialog::init(DialogControls& controls) {
    const ProgramSettings& s = m_settings;
    controls.setCaption(kCaption);
    controls.setChecked(kHeaderSep, s.WantHeaderSep == 1);
    controls.setChecked(kFooterSep, s.WantFooterSep == 1);
    controls.setChecked(kWantTitle, s.WantTitle == 1);
    controls.setChecked(kWantPageNum, s.WantPageNum == 1);
    controls.setChecked(kWantDate, s.WantDate == 1);
    showChoice(controls, {kPageNumLeft, kPageNumCenter, kPageNumRight}, s.PageNumHorz);
    showChoice(controls, {kPageNumTop, kPageNumBottom}, s.PageNumVert);
    showChoice(controls, {kTitleLeft, kTitleCenter, kTitleRight}, s.TitleHorz);
    showChoice(controls, {kTitleTop, kTitleBottom}, s.TitleVert);
    showChoice(controls, {kDateLeft, kDateCenter, kDateRight}, s.DateHorz);
    showChoice(controls, {kDateTop, kDateBottom}, s.DateVert);
    // Both date buttons are filled from the one setting: any value but 1 selects the file date, so
    // exactly one of the two starts checked.
    controls.setChecked(kTodaysDate, s.UseTodaysDate == 1);
    controls.setChecked(kFileDate, s.UseTodaysDate != 1);
}

void HeaderFooterDialog::accept(DialogControls& controls) {
    ProgramSettings& s = m_settings;
    s.WantPageNum = readBox(controls, kWantPageNum);
    s.PageNumHorz =
        readChoice(controls, {kPageNumLeft, kPageNumCenter, kPageNumRight}, s.PageNumHorz);
    s.PageNumVert = readChoice(controls, {kPageNumTop, kPageNumBottom}, s.PageNumVert);
    s.WantTitle = readBox(controls, kWantTitle);
    s.TitleHorz = readChoice(controls, {kTitleLeft, kTitleCenter, kTitleRight}, s.TitleHorz);
    s.TitleVert = readChoice(controls, {kTitleTop, kTitleBottom}, s.TitleVert);
    s.WantDate = readBox(controls, kWantDate);
    s.DateHorz = readChoice(controls, {kDateLeft, kDateCenter, kDateRight}, s.DateHorz);
    s.DateVert = readChoice(controls, {kDateTop, kDateBottom}, s.DateVert);
    s.WantHeaderSep = readBox(controls, kHeaderSep);
    s.WantFooterSep = readBox(controls, kFooterSep);
    // The file-date button is not read; a clear Today's Date box stores 0.
    s.UseTodaysDate = readBox(controls, kTodaysDate);

    // The pairs are built after all the reads above, so the file receives exactly what the
    // settings now hold, each value as decimal text under its own key.
    const std::pair<std::string_view, std::int16_t> keys[] = {
        {"WantTitle", s.WantTitle},         {"WantPageNum", s.WantPageNum},
        {"WantDate", s.WantDate},           {"TitleHorz", s.TitleHorz},
        {"TitleVert", s.TitleVert},         {"PageNumHorz", s.PageNumHorz},
        {"PageNumVert", s.PageNumVert},     {"DateHorz", s.DateHorz},
        {"DateVert", s.DateVert},           {"WantHeaderSep", s.WantHeaderSep},
        {"WantFooterSep", s.WantFooterSep}, {"UseTodaysDate", s.UseTodaysDate},
    };
    for (const auto& [key, value] : keys) {
        m_config.writeString(kSection, key, std::to_string(value));
    }
    // The writes are flushed before the dialog closes with the OK result.
    m_config.flush(nullptr);
    controls.end(kOkButton);
}

}  // namespace corvena
