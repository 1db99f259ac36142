/*
 * Runs each DialogBehaviour against controls kept in maps. runModal calls init, then keeps a copy
 * of the controls. It then applies the next scripted Turn, or sends command 2 when none is left,
 * and returns the value that end() stored. A control that was never set reads as empty text,
 * unchecked, enabled, visible, with no items and no selection. The help viewer only records the
 * topics it was asked for and counts its closes.
 */
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/dialogs/DialogBehaviour.h"

namespace corvena::test {

/// Controls held in maps; records how the dialog ended.
class FakeDialogControls : public DialogControls {
public:
    std::string text(int id) const override {
        auto it = texts.find(id);
        // An id that was never set reads as an empty string.
        return it == texts.end() ? std::string() : it->second;
    }
    void setText(int id, std::string_view value) override { texts[id] = std::string(value); }
    bool isChecked(int id) const override {
        auto it = checks.find(id);
        return it != checks.end() && it->second;
    }
    void setChecked(int id, bool checked) override { checks[id] = checked; }
    // Missing ids default to enabled, and isVisible below defaults to visible the same way, unlike
    // isChecked, which defaults to false.
    bool isEnabled(int id) const override {
        auto it = enabled.find(id);
        return it == enabled.end() || it->second;
    }
    void setEnabled(int id, bool value) override { enabled[id] = value; }
    bool isVisible(int id) const override {
        auto it = visible.find(id);
        return it == visible.end() || it->second;
    }
    void setVisible(int id, bool value) override { visible[id] = value; }
    std::vector<std::string> items(int id) const override {
        auto it = lists.find(id);
        return it == lists.end() ? std::vector<std::string>{} : it->second;
    }
    void setItems(int id, const std::vector<std::string>& values) override {
        lists[id] = values;
        // Replacing the list drops the old selection, so a stale index cannot point past the new
        // items.
        selections.erase(id);
    }
    std::optional<std::size_t> selectedIndex(int id) const override {
        auto it = selections.find(id);
        return it == selections.end() ? std::nullopt : it->second;
    }
    void setSelectedIndex(int id, std::optional<std::size_t> index) override {
        const std::size_t count = items(id).size();
        // An index must be inside the current list. With 3 items, index 2 is kept, while index 3
        // or nullopt is stored as nullopt.
        selections[id] = index && *index < count ? index : std::nullopt;
    }
    void setFont(int id, const LogicalFont& font) override { fonts[id] = font; }
    void focusAndSelectAll(int id) override { focused = id; }
    void setCaption(std::string_view value) override { caption = std::string(value); }
    void end(int value) override { result = value; }

    /// Checks one radio button of a group and clears the others.
    void checkOnly(int id, std::span<const int> group) {
        for (int other : group) {
            // Every member of the group is written. For checkOnly(751, {750, 751, 752}), 750 and
            // 752 become false and 751 becomes true. An id outside the group is not checked.
            checks[other] = other == id;
        }
    }
    void checkOnly(int id, std::initializer_list<int> group) {
        // Lets callers pass a braced list; the span points into the list, which lives until this
        // call returns.
        checkOnly(id, std::span<const int>(group.begin(), group.size()));
    }

    std::map<int, std::string> texts;
    std::map<int, bool> checks;
    std::map<int, bool> enabled;
    std::map<int, bool> visible;
    std::map<int, std::vector<std::string>> lists;
    std::map<int, std::optional<std::size_t>> selections;
    std::map<int, LogicalFont> fonts;
    std::string caption;
    int focused = 0;
    // Stays 0 when the dialog never calls end.
    int result = 0;
};

/// Runs each dialog with fake controls: opens it, lets a scripted user act
/// on the controls (press buttons), and returns the result it ended with.
class FakeDialogHost : public DialogHost {
public:
    /// A user's turn: acts on the opened dialog's controls and presses buttons.
    using Turn = std::function<void(DialogBehaviour&, FakeDialogControls&)>;

    int runModal(DialogBehaviour& dialog) override {
        FakeDialogControls controls;
        dialog.init(controls);
        opened.push_back(std::string(dialog.templateName()));
        // The copy is taken after init and before the user's turn, so tests see the controls as
        // init left them.
        lastControls.push_back(controls);
        if (turns.empty()) {
            // With no scripted turn left, the dialog receives only command id 2.
            dialog.command(2, controls);
        } else {
            // Turns are used in order, one for each runModal call.
            Turn turn = std::move(turns.front());
            turns.pop_front();
            turn(dialog, controls);
        }
        return controls.result;
    }

    std::deque<Turn> turns;
    std::vector<std::string> opened;
    std::vector<FakeDialogControls> lastControls;  ///< each dialog as it opened
};

class FakeHelpViewer : public HelpViewer {
public:
    void showTopic(int topic) override { topics.push_back(topic); }
    void close() override { ++closes; }
    std::vector<int> topics;
    int closes = 0;
};

}  // namespace corvena::test
