#pragma once

#include <optional>

#include "core/base/HelpViewer.h"
#include "core/base/MessageHost.h"
#include "core/dialogs/ContentWarningDialog.h"
#include "core/engine/ContentWarningPrompt.h"

namespace corvena {

/// What the open menu has highlighted, as F1 in a menu needs to know it: a
/// command number, or one of these codes.
namespace menu {
inline constexpr int kNothing = 0x8003;  ///< nothing highlighted, or no menu open
inline constexpr int kFilePopup = 0x8004;
inline constexpr int kFormatPopup = 0x8005;
inline constexpr int kOptionsPopup = 0x8006;
inline constexpr int kHelpPopup = 0x8007;
}  // namespace menu

/// The topic F1 opens for a menu's highlighted item or popup; none for
/// menu::kNothing.
std::optional<int> topicForMenu(int menuSelection);

/// The topic F1 opens for the control with the keyboard focus, by its id,
/// whatever dialog it is in. The Warning dialog's buttons and choices take
/// the topic of the warning it shows.
int topicForControl(int controlId, std::optional<ContentWarningKind> shownWarning);

/// The program-wide help state: the topic of the message box on screen, the
/// highlighted menu item, and which content warning is up. F1 anywhere in
/// the program comes here.
class HelpRequests {
public:
    explicit HelpRequests(HelpViewer& viewer) : m_viewer(viewer) {}

    /// F1 was pressed in a menu (inMenu) or in a window, dialog or message
    /// box whose focused control has the id; opens the topic that belongs to
    /// it. The topic of a message box opens once; a second F1 in the same
    /// box falls to its focused button.
    void f1(bool inMenu, int focusedControlId);

    void setMenuSelection(int selection) { m_menuSelection = selection; }
    int menuSelection() const { return m_menuSelection; }
    void setMessageTopic(int topic) { m_messageTopic = topic; }
    int messageTopic() const { return m_messageTopic; }
    /// Which content warning is up; the Warning dialog's prompt keeps it.
    ContentWarningHelpState& warningState() { return m_warningState; }

    void showTopic(int topic) { m_viewer.showTopic(topic); }
    HelpViewer& viewer() { return m_viewer; }

private:
    HelpViewer& m_viewer;
    int m_messageTopic = 0;
    int m_menuSelection = menu::kNothing;
    ContentWarningHelpState m_warningState;
};

/// Message boxes of the help convention: while a box with a topic is up, F1
/// opens that topic.
class HelpConventionMessages : public MessageHost {
public:
    HelpConventionMessages(MessageHost& boxes, HelpRequests& help) : m_boxes(boxes), m_help(help) {}
    MessageAnswer showMessage(const Message& message) override;

private:
    MessageHost& m_boxes;
    HelpRequests& m_help;
};

}  // namespace corvena
