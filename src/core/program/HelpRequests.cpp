/*
 * Turns an F1 press into a help topic. Dialog controls and menu items are looked up in tables of
 * inclusive id ranges, with Contents for an id in none of them. HelpRequests::f1 takes the menu
 * selection when in a menu, otherwise the topic of a message box on screen, otherwise the focused
 * control. HelpConventionMessages sets that message topic for the span of each box.
 */
#include "core/program/HelpRequests.h"

#include "core/base/HelpTopics.h"

namespace corvena {
namespace {

// Both bounds are inclusive; a single id has first == last.
struct Range {
    int first;
    int last;
    int topic;
};

// Controls by id, in every dialog of the program. The Warning dialog's Yes
// button and choices are handled apart.
constexpr Range kControlTopics[] = {
    {111, 111, topic::PrintPreview},
    {150, 150, topic::AssemblerLanguage},
    {151, 151, topic::BasicLanguage},
    {152, 152, topic::CLanguage},
    {153, 153, topic::CobolLanguage},
    {154, 154, topic::CppLanguage},
    {155, 155, topic::FortranLanguage},
    {156, 156, topic::CHeaderLanguage},
    {157, 157, topic::PascalHeaderLanguage},
    {158, 158, topic::LispLanguage},
    {159, 159, topic::PascalLanguage},
    {160, 160, topic::PovRayLanguage},
    {161, 161, topic::ClipperLanguage},
    {162, 163, topic::UnknownLanguage},
    {170, 171, topic::Clipboard},
    {201, 201, topic::FileList},
    {202, 202, topic::SelectingFiles},
    {203, 203, topic::Exit},
    {204, 204, topic::Printing},
    {206, 207, topic::ClearingFiles},
    {300, 303, topic::Margins},
    {304, 304, topic::TabStops},
    {310, 310, topic::Units},
    {400, 421, topic::HeadersFooters},
    {501, 505, topic::UserDefinedComments},
    {604, 604, topic::Fonts},
    {609, 609, topic::Fonts},
    {610, 610, topic::FixedPitchFonts},
    {611, 611, topic::LineSpacing},
    {612, 612, topic::CharSpacing},
    {700, 701, topic::Preferences},
    {704, 704, topic::ClearingFiles},
    {705, 706, topic::Preferences},
};

// Popups are matched by the menu codes, items by their command numbers; no two ranges here
// overlap, so their order does not matter.
constexpr Range kMenuTopics[] = {
    {100, 100, topic::SelectingFiles},
    {menu::kFilePopup, menu::kFilePopup, topic::SelectingFiles},
    {101, 101, topic::PrinterSetup},
    {203, 203, topic::Exit},
    {menu::kFormatPopup, menu::kFormatPopup, topic::FormatMenu},
    {106, 106, topic::Fonts},
    {107, 107, topic::HeadersFooters},
    {108, 108, topic::Margins},
    {menu::kOptionsPopup, menu::kOptionsPopup, topic::Contents},
    {102, 102, topic::Preferences},
    {105, 105, topic::UserDefinedComments},
    {menu::kHelpPopup, menu::kHelpPopup, topic::HelpMenu},
    {110, 110, topic::Introduction},
    {109, 109, topic::QuickStart},
    {103, 103, topic::Contents},
    {104, 104, topic::About},
    {111, 111, topic::PrintPreview},
};

// Linear scan in which the first containing range wins: control 302 falls in 300–303 and gives
// Margins, while 205 matches nothing and gives the fallback.
int lookUp(const auto& table, int id, int fallback) {
    for (const Range& range : table) {
        if (id >= range.first && id <= range.last) {
            return range.topic;
        }
    }
    return fallback;
}

}  // namespace

std::optional<int> topicForMenu(int menuSelection) {
    // No topic, so F1 with nothing highlighted opens nothing.
    if (menuSelection == menu::kNothing) {
        return std::nullopt;
    }
    return lookUp(kMenuTopics, menuSelection, topic::Contents);
}

int topicForControl(int controlId, std::optional<ContentWarningKind> shownWarning) {
    // These ids are matched before the table: their topic follows the warning on screen, and is
    // Contents when none is recorded.
    const bool warningChoice = controlId == 6 || (controlId >= 750 && controlId <= 753);
    if (warningChoice) {
        return shownWarning ? contentWarningTopic(*shownWarning) : topic::Contents;
    }
    return lookUp(kControlTopics, controlId, topic::Contents);
}

void HelpRequests::f1(bool inMenu, int focusedControlId) {
    // A press in a menu never uses or clears the message topic.
    if (inMenu) {
        if (auto found = topicForMenu(m_menuSelection)) {
            m_viewer.showTopic(*found);
        }
        return;
    }
    // Zero means no topic, so a box whose message has helpTopic 0 falls straight to the focused
    // control.
    if (m_messageTopic != 0) {
        m_viewer.showTopic(m_messageTopic);
        m_messageTopic = 0;
        return;
    }
    m_viewer.showTopic(topicForControl(focusedControlId, m_warningState.shown));
}

MessageAnswer HelpConventionMessages::showMessage(const Message& message) {
    // Set before the box blocks and reset to 0, not to the earlier value, once it returns, so F1
    // after the box closes does not reopen its topic.
    m_help.setMessageTopic(message.helpTopic);
    const MessageAnswer answer = m_boxes.showMessage(message);
    m_help.setMessageTopic(0);
    return answer;
}

}  // namespace corvena
