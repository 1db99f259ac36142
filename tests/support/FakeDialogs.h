#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/dialogs/DialogBehaviour.h"

namespace corvena::test {

/// Controls held in maps; records how the dialog ended.
class FakeDialogControls : public DialogControls {
public:
    std::string text(int id) const override {
        auto it = texts.find(id);
        return it == texts.end() ? std::string() : it->second;
    }
    void setText(int id, std::string_view value) override { texts[id] = std::string(value); }
    bool isChecked(int id) const override {
        auto it = checks.find(id);
        return it != checks.end() && it->second;
    }
    void setChecked(int id, bool checked) override { checks[id] = checked; }
    void setEnabled(int id, bool enabled) override { this->enabled[id] = enabled; }
    void focusAndSelectAll(int id) override { focused = id; }
    void setCaption(std::string_view value) override { caption = std::string(value); }
    void end(int value) override { result = value; }

    /// Checks one radio button of a group and clears the others.
    void checkOnly(int id, std::initializer_list<int> group) {
        for (int other : group) {
            checks[other] = other == id;
        }
    }

    std::map<int, std::string> texts;
    std::map<int, bool> checks;
    std::map<int, bool> enabled;
    std::string caption;
    int focused = 0;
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
        lastControls.push_back(controls);
        if (turns.empty()) {
            dialog.command(2, controls);
        } else {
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
    std::vector<int> topics;
};

}  // namespace corvena::test
