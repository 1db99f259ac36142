/*
 * Tests the help lookups. topicForMenu maps a highlighted menu item or popup to a topic.
 * topicForControl maps a focused control, together with the content warning on screen if any, to a
 * topic. HelpRequests routes F1 presses to a fake viewer: inside a menu it uses the stored menu
 * selection and ignores the focused control, and outside a menu it uses the control and the
 * warning state. HelpConventionMessages gives a message box its topic while the box is up, so the
 * first F1 opens that topic and later presses fall back to the control's topic.
 */
#include "core/program/HelpRequests.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/FakeDialogs.h"
#include "support/FakeMessageHost.h"

namespace corvena {
namespace {

// One table row holds a name for the test, a menu or control id, and the topic that id must map
// to.
struct TopicCase {
    const char* name;
    int id;
    int topic;
};

void PrintTo(const TopicCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuTopics : public testing::TestWithParam<TopicCase> {};

TEST_P(MenuTopics, FollowTheHighlightedItem) {
    EXPECT_EQ(topicForMenu(GetParam().id), GetParam().topic);
}

// A popup maps like its first item, so FilePopup shares Select's 20. An unknown id such as 4711
// falls back to 145, the same topic as Contents.
INSTANTIATE_TEST_SUITE_P(
    Table, MenuTopics,
    testing::Values(TopicCase{"Select", 100, 20}, TopicCase{"FilePopup", menu::kFilePopup, 20},
                    TopicCase{"PrintSetup", 101, 75}, TopicCase{"Exit", 203, 275},
                    TopicCase{"FormatPopup", menu::kFormatPopup, 165}, TopicCase{"Fonts", 106, 170},
                    TopicCase{"HeaderFooter", 107, 95}, TopicCase{"Margins", 108, 45},
                    TopicCase{"OptionsPopup", menu::kOptionsPopup, 145},
                    TopicCase{"Preferences", 102, 70}, TopicCase{"UserDefined", 105, 85},
                    TopicCase{"HelpPopup", menu::kHelpPopup, 210},
                    TopicCase{"Introduction", 110, 5}, TopicCase{"QuickStart", 109, 10},
                    TopicCase{"Contents", 103, 145}, TopicCase{"About", 104, 220},
                    TopicCase{"Preview", 111, 300}, TopicCase{"Unknown", 4711, 145}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the nothing-highlighted marker yields no topic at all; an unknown id still gets 145.
TEST(MenuTopicsNothing, NothingHighlightedOpensNothing) {
    EXPECT_EQ(topicForMenu(menu::kNothing), std::nullopt);
}

class ControlTopics : public testing::TestWithParam<TopicCase> {};

TEST_P(ControlTopics, FollowTheFocusedControl) {
    EXPECT_EQ(topicForControl(GetParam().id, std::nullopt), GetParam().topic);
}

// Both ends of 400 to 421 and of 501 to 505 map to the same topic. Ids outside the listed ones,
// such as 500, labels, plain buttons and 0, fall back to 145.
INSTANTIATE_TEST_SUITE_P(
    Table, ControlTopics,
    testing::Values(
        TopicCase{"Ok", 1, 145}, TopicCase{"Cancel", 2, 145}, TopicCase{"Help", 998, 145},
        TopicCase{"YesOfAMessageBox", 6, 145}, TopicCase{"Assembler", 150, 235},
        TopicCase{"Basic", 151, 130}, TopicCase{"C", 152, 110}, TopicCase{"Cobol", 153, 245},
        TopicCase{"Cpp", 154, 115}, TopicCase{"Fortran", 155, 250}, TopicCase{"CHeader", 156, 120},
        TopicCase{"PascalHeader", 157, 157}, TopicCase{"Lisp", 158, 255},
        TopicCase{"Pascal", 159, 140}, TopicCase{"PovRay", 160, 135},
        TopicCase{"Clipper", 161, 230}, TopicCase{"UserDefined", 162, 105},
        TopicCase{"Generic", 163, 105}, TopicCase{"Description", 171, 160},
        TopicCase{"Get", 170, 160}, TopicCase{"FileList", 201, 150}, TopicCase{"Select", 202, 20},
        TopicCase{"Exit", 203, 275}, TopicCase{"Print", 204, 55}, TopicCase{"ClearAll", 206, 215},
        TopicCase{"ClearHighlighted", 207, 215}, TopicCase{"LeftMargin", 300, 45},
        TopicCase{"BottomMargin", 303, 45}, TopicCase{"TabStops", 304, 50},
        TopicCase{"Units", 310, 205}, TopicCase{"FirstHeaderControl", 400, 95},
        TopicCase{"LastHeaderControl", 421, 95}, TopicCase{"CustomFirst", 501, 85},
        TopicCase{"CustomLast", 505, 85}, TopicCase{"ChangeNormal", 604, 170},
        TopicCase{"ChangeComment", 609, 170}, TopicCase{"FixedPitch", 610, 175},
        TopicCase{"LineSpacing", 611, 180}, TopicCase{"CharSpacing", 612, 185},
        TopicCase{"TopMostMinimized", 700, 70}, TopicCase{"TopMostMaximized", 701, 70},
        TopicCase{"ClearFileList", 704, 215}, TopicCase{"NeverWarnBinary", 705, 70},
        TopicCase{"NeverWarnPageBreaks", 706, 70}, TopicCase{"Preview", 111, 300},
        TopicCase{"Label", 115, 145}, TopicCase{"Between", 500, 145},
        TopicCase{"NoControl", 0, 145}),
    [](const auto& info) { return std::string(info.param.name); });

// Ids 6 and 750 through 753 take the topic of the warning on screen: one topic for binary, another
// for form feeds, and 145 when none is shown. Id 7 ignores the warning.
TEST(ControlTopicsOfTheWarning, FollowTheWarningShown) {
    for (const int id : {6, 750, 751, 752, 753}) {
        EXPECT_EQ(topicForControl(id, ContentWarningKind::Binary), 505) << id;
        EXPECT_EQ(topicForControl(id, ContentWarningKind::FormFeed), 270) << id;
        EXPECT_EQ(topicForControl(id, std::nullopt), 145) << id;
    }
    EXPECT_EQ(topicForControl(7, ContentWarningKind::Binary), 145);
}

TEST(HelpRequests, AMessageBoxTopicOpensOnceThenItsButtonsTopic) {
    test::FakeHelpViewer viewer;
    HelpRequests help(viewer);
    test::FakeMessageHost boxes;
    HelpConventionMessages messages(boxes, help);
    // F1 pressed twice while the box is up: its topic, then OK's.
    boxes.onShow = [&](const Message&) {
        EXPECT_EQ(help.messageTopic(), 160);
        help.f1(false, 1);
        help.f1(false, 1);
    };
    messages.showMessage(
        helpMessage("There is no text in the clipboard that Corvena can print.", 160));
    // The second press opens 145, control 1's own topic, so the box's topic is used only once.
    // After the box closes, the message topic is back to 0.
    EXPECT_EQ(viewer.topics, (std::vector<int>{160, 145}));
    EXPECT_EQ(help.messageTopic(), 0);
}

TEST(HelpRequests, F1InAMenuFollowsItsSelection) {
    test::FakeHelpViewer viewer;
    HelpRequests help(viewer);
    help.f1(true, 0);  // no menu open: nothing
    help.setMenuSelection(menu::kFormatPopup);
    help.f1(true, 0);
    help.setMenuSelection(106);
    help.f1(true, 0);
    help.setMenuSelection(menu::kOptionsPopup);
    help.f1(true, 201);  // the focused control does not count in a menu
    // The first press came before any selection was set and opened nothing, so only three topics
    // were recorded.
    EXPECT_EQ(viewer.topics, (std::vector<int>{165, 170, 145}));
}

TEST(HelpRequests, F1OnAControlWhileTheWarningIsUp) {
    test::FakeHelpViewer viewer;
    HelpRequests help(viewer);
    help.f1(false, 201);
    // The warning state is read at the moment of the press, so setting and resetting shown changes
    // what control 752 gets.
    help.warningState().shown = ContentWarningKind::FormFeed;
    help.f1(false, 752);
    help.warningState().shown.reset();
    help.f1(false, 204);
    // The three topics match the control table for the list, the form-feed warning and Print.
    EXPECT_EQ(viewer.topics, (std::vector<int>{150, 270, 55}));
}

}  // namespace
}  // namespace corvena
